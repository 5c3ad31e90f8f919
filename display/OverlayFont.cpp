// The overlay's font: a bold fixed-width Korean face without antialiasing, in white unless a colour is
// set, and text drawn transparently with it, copied byte for byte into a bounded buffer first; an
// outline is the same text in another colour around it.
#include "display/OverlayFont.h"

namespace {

// "굴림체", the fixed-width form of the Korean Gulim face (8-bit text is UTF-8 here).
constexpr char kFaceName[] = "\xEA\xB5\xB4\xEB\xA6\xBC\xEC\xB2\xB4";

}  // namespace

LONG COverlayFont::CreateOverlayFont(LONG height, LONG width) {
  m_textColor = RGB(255, 255, 255);
  m_hFont = CreateFontA(height, width, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_DONTCARE, kFaceName);
  if (m_hFont == nullptr) return 0;
  SetFontColor(m_textColor);
  return 1;
}

void COverlayFont::DeleteOverlayFont() {
  if (m_hFont == nullptr) return;
  DeleteObject(m_hFont);
  m_hFont = nullptr;
}

LONG COverlayFont::PutText(HDC dc, LONG x, LONG y, LPCSTR text, UINT alignment) {
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, m_hFont);

  // Copied byte for byte, never read as a format: a per-cent sign stands for itself.
  char buffer[kTextBufferSize];
  int length = 0;
  if (text != nullptr) {
    while (length < kTextBufferSize - 1 && text[length] != '\0') {
      buffer[length] = text[length];
      ++length;
    }
  }
  buffer[length] = '\0';

  SetTextAlign(dc, alignment);
  SetTextColor(dc, m_textColor);
  TextOutA(dc, x, y, buffer, length);
  return 1;
}

LONG COverlayFont::PutOutlinedText(HDC dc, LONG x, LONG y, LPCSTR text, UINT alignment, COLORREF outline) {
  const COLORREF pen = m_textColor;
  m_textColor = outline;
  for (LONG dy = -1; dy <= 1; ++dy) {
    for (LONG dx = -1; dx <= 1; ++dx) {
      if (dx != 0 || dy != 0) PutText(dc, x + dx, y + dy, text, alignment);
    }
  }
  m_textColor = pen;
  return PutText(dc, x, y, text, alignment);
}

void COverlayFont::SetFontColor(COLORREF color) { m_textColor = color; }
