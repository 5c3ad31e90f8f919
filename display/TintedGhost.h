// CTintedGhost: a sprite's picture tinted towards a colour, for the onion skin that shows both
// neighbours of the current frame apart: each colour mixed half-way to the tint, in premultiplied
// ARGB8888 whose alpha is the sprite's transparency (its alpha channel, or its colour key as fully
// transparent), so that one blend by alpha draws it whatever the sprite's own format.
// Holds one scratch surface, made again only for a larger sprite; the owner releases it explicitly.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/win32/win32_types.h"

class CTintedGhost {
 public:
  // The scratch surface with the tinted picture of `sprite` in its top-left corner, at the sprite's
  // size; null when the sprite can't be read (a format other than 16 or 32 bits) or no surface made.
  LPDIRECTDRAWSURFACE Tint(LPDIRECTDRAW directDraw, LPDIRECTDRAWSURFACE sprite, COLORREF tint);
  // The scratch surface released; a second call does nothing.
  void Release();

 private:
  LONG Reserve(LPDIRECTDRAW directDraw, LONG width, LONG height);

  LPDIRECTDRAWSURFACE m_surface = nullptr;
  LONG m_width = 0;
  LONG m_height = 0;
};
