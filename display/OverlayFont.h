// COverlayFont: the pen of the information overlay. One bold, non-smoothed "굴림체" font and one text
// colour; draws a line of text literally, its top-left corner at a point, on a transparent background,
// plainly or outlined.
// The owner creates and deletes the font; destruction deletes nothing. A text is drawn through a fixed
// buffer of kTextBufferSize bytes, so a longer one is cut to its first 119 bytes.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win32/win32_types.h"

class COverlayFont {
 public:
  static constexpr int kTextBufferSize = 120;

  // 1 when the font exists (the colour is then white), 0 when it could not be made.
  LONG CreateOverlayFont(LONG height, LONG width);
  // Deletes the font if there is one; a second call does nothing.
  void DeleteOverlayFont();
  // Draws the text at (x, y) with the given alignment flags; always 1.
  LONG PutText(HDC dc, LONG x, LONG y, LPCSTR text, UINT alignment);
  // The same text in the pen's colour inside a one-pixel outline of `outline` all round (the text
  // drawn in that colour at the eight neighbouring places first), so that it reads on any background.
  LONG PutOutlinedText(HDC dc, LONG x, LONG y, LPCSTR text, UINT alignment, COLORREF outline);
  void SetFontColor(COLORREF color);

  HFONT m_hFont = nullptr;
  COLORREF m_textColor = RGB(0, 0, 0);
};
