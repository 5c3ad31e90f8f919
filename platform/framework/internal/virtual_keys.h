// Inside the platform only: Qt keys as the window system's virtual-key codes, for WM_KEYDOWN.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QKeyEvent>
#include <optional>

#include "platform/win32/win32_types.h"

namespace platform {

// The virtual-key code of the key, or 0 for a key with no code here. Keys pressed with Alt, Alt
// itself and F10 belong to the menu bar and are system keys: they have no code either.
UINT VirtualKeyOf(const QKeyEvent& event);

// While it lives, GetKeyState answers for Shift and Ctrl as this key event had them: a key's handler
// sees the modifiers pressed with it, whatever the keyboard holds by the time it runs.
class KeyModifiersHeld {
 public:
  explicit KeyModifiersHeld(const QKeyEvent& event);
  ~KeyModifiersHeld();
  KeyModifiersHeld(const KeyModifiersHeld&) = delete;
  KeyModifiersHeld& operator=(const KeyModifiersHeld&) = delete;

 private:
  std::optional<Qt::KeyboardModifiers> m_outer;
};

// WM_KEYDOWN's second parameter: the repeat count, and bit 30 set for an auto-repeated key.
LPARAM KeyDownParam(const QKeyEvent& event);

}  // namespace platform
