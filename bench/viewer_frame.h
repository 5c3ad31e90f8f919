// The frame the viewer composes each tick, for the benchmarks that time it: the overlay's 19 texts laid
// out as the viewer lays them out, filled with a playing set's values, and one frame composed from
// them (clear, the sprite centred on (320, 240), the texts, present); and the frame of the artist's
// view, by the display screen's steps as the viewer takes them (backdrop, the previous sprite faint,
// the current one keyed, both zoomed).
#pragma once

#include <array>

#include "display/DisplayScreen.h"
#include "display/OverlayFont.h"

namespace viewer_frame {

struct Text {
  LONG x, y;
  const char* text;  // null: not shown
};

// What the overlay shows of the set; every value as the viewer prints it.
struct Shown {
  const char* name;
  const char* width;
  const char* height;
  const char* count;
  bool loaded;
};

constexpr std::array<Text, 19> OverlayTexts(const Shown& shown) {
  return {{
      {0, 0, "File Name"},
      {110, 0, shown.name},
      {0, 20, "Sprite Size                 x"},
      {110, 20, shown.width},
      {160, 20, shown.height},
      {0, 40, "File Count"},
      {110, 40, shown.count},
      {0, 60, "Frame Number"},
      {110, 60, "17"},
      {0, 80, "Sprite Count"},
      {110, 80, shown.count},
      {0, 100, "Sprite Number"},
      {110, 100, "17"},
      {0, 120, "Frame Delay"},
      {110, 120, "30"},
      {0, 140, "FPS"},
      {110, 140, "1234"},
      {0, 460, "'Space' Key : Animation On"},
      {260, 220, shown.loaded ? nullptr : "No Sprite Load..."},
  }};
}

inline void DrawTexts(CDisplayScreen& screen, COverlayFont& font, const std::array<Text, 19>& texts) {
  HDC dc = nullptr;
  if (SUCCEEDED(screen.GetBackSurface()->GetDC(&dc))) {
    for (const Text& text : texts) {
      if (text.text != nullptr) font.PutText(dc, text.x, text.y, text.text, 0);
    }
    screen.GetBackSurface()->ReleaseDC(dc);
  }
}

inline void ComposeFrame(CDisplayScreen& screen, LPDIRECTDRAWSURFACE sprite, LONG width, LONG height,
                         COverlayFont& font, const std::array<Text, 19>& texts) {
  screen.ClearBackSurface();
  screen.BltClipped(320 - width / 2, 240 - height / 2, sprite, RECT{0, 0, width, height}, 0);
  DrawTexts(screen, font, texts);
  screen.Present();
}

// The artist's view over the backdrop the screen holds: `previous` at the onion skin's opacity, then
// `sprite` with its colour key, both `zoom` times enlarged and centred on (320, 240).
inline void ComposeViewFrame(CDisplayScreen& screen, LPDIRECTDRAWSURFACE sprite, LPDIRECTDRAWSURFACE previous,
                             LONG width, LONG height, LONG zoom, DWORD onionOpacity, COverlayFont& font,
                             const std::array<Text, 19>& texts) {
  screen.DrawBackdrop();
  const RECT source{0, 0, width, height};
  const LONG x = 320 - width * zoom / 2;
  const LONG y = 240 - height * zoom / 2;
  DDBLTFX ghost;
  ghost.dwAlphaSrcConst = onionOpacity;
  screen.BltZoomed(x, y, previous, source, zoom, DDBLT_KEYSRC | DDBLT_ALPHASRCCONSTOVERRIDE, &ghost);
  screen.BltZoomed(x, y, sprite, source, zoom, DDBLT_KEYSRC, nullptr);
  DrawTexts(screen, font, texts);
  screen.Present();
}

}  // namespace viewer_frame
