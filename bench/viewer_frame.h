// The frame the viewer composes each tick, for the benchmarks that time it: the overlay's 19 texts laid
// out as the viewer lays them out, filled with a playing set's values, and one frame composed from
// them (clear, the sprite centred on (320, 240), the texts, present).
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

inline void ComposeFrame(CDisplayScreen& screen, LPDIRECTDRAWSURFACE sprite, LONG width, LONG height,
                         COverlayFont& font, const std::array<Text, 19>& texts) {
  screen.ClearBackSurface();
  screen.BltClipped(320 - width / 2, 240 - height / 2, sprite, RECT{0, 0, width, height}, 0);
  HDC dc = nullptr;
  if (SUCCEEDED(screen.GetBackSurface()->GetDC(&dc))) {
    for (const Text& text : texts) {
      if (text.text != nullptr) font.PutText(dc, text.x, text.y, text.text, 0);
    }
    screen.GetBackSurface()->ReleaseDC(dc);
  }
  screen.Present();
}

}  // namespace viewer_frame
