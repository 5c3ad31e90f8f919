// The frame the viewer composes each tick, for the benchmarks that time it: the viewer's overlay
// texts filled with a playing set's values, and one frame composed from them (clear, the sprite
// centred on (320, 240), the texts, present).
#pragma once

#include <array>
#include <iterator>

#include "display/DisplayScreen.h"
#include "display/OverlayFont.h"
#include "viewer/OverlayLines.h"

namespace viewer_frame {

struct Text {
  LONG x, y;
  const char* text;  // null: not shown
};

// What the overlay shows of the set; every value as the viewer prints it. The set plays, on its 18th
// frame, at the default delay.
struct Shown {
  const char* name;
  const char* width;
  const char* height;
  const char* count;
  bool loaded;
};

constexpr const char* TextOf(const OverlayLine& line, const Shown& shown) {
  switch (line.value) {
    case OverlayValue::Label:
      return line.text;
    case OverlayValue::FileName:
      return shown.name;
    case OverlayValue::SpriteWidth:
      return shown.width;
    case OverlayValue::SpriteHeight:
      return shown.height;
    case OverlayValue::FileCount:
    case OverlayValue::SpriteCount:
      return shown.count;
    case OverlayValue::FrameNumber:
    case OverlayValue::SpriteNumber:
      return "17";
    case OverlayValue::FrameDelay:
      return "30";
    case OverlayValue::Fps:
      return "1234";
    case OverlayValue::AnimationHint:
      return kAnimationOnHint;
    case OverlayValue::NothingLoaded:
      return shown.loaded ? nullptr : line.text;
  }
  return nullptr;
}

using Texts = std::array<Text, std::size(kOverlayLines)>;

constexpr Texts OverlayTexts(const Shown& shown) {
  Texts texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = {kOverlayLines[i].x, kOverlayLines[i].y, TextOf(kOverlayLines[i], shown)};
  }
  return texts;
}

inline void ComposeFrame(CDisplayScreen& screen, LPDIRECTDRAWSURFACE sprite, LONG width, LONG height,
                         COverlayFont& font, const Texts& texts) {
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
