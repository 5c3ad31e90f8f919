// The keys of the artist's view, beside the animation keys of the play list: what each one does and
// the short text the help panel shows for it. The table also names the animation keys and the mouse,
// which act elsewhere, so that the panel lists every key the view knows.
#pragma once

#include <span>

#include "platform/win32/win32_types.h"

class CVantoView;

// The modifiers a key of the table is pressed with. A key pressed with modifiers that no line of its
// key names acts as the key alone (Shift+= is +, Ctrl+B is B).
enum ViewKeyModifiers : UINT { kKeyAlone = 0, kWithShift = 1, kWithCtrl = 2 };

// One line of the help panel, or (with empty texts) one more key of the line above it.
struct ViewKey {
  const char* keys;    // as the help panel names them
  const char* effect;  // what they do, in the overlay's language
  UINT key;            // virtual-key code; 0 where the keys act elsewhere
  void (*apply)(CVantoView& view);
  UINT modifiers = kKeyAlone;
};

// In the help panel's order.
std::span<const ViewKey> ViewKeyTable();
