// The frame the viewer composes each tick, for the benchmarks that time it: the viewer's overlay
// texts filled with a playing set's values, and one frame composed from them (clear, the sprite
// centred on (320, 240), the texts, present); and the frame of the artist's view, by the display
// screen's steps as the viewer takes them (backdrop, the neighbours faint, tinted apart, the current
// one keyed, all zoomed, and the texts outlined as off black); and the frame with the checks on, drawn
// by the viewer's own checks.
#pragma once

#include <array>
#include <iterator>
#include <utility>

#include "display/DisplayScreen.h"
#include "display/OverlayFont.h"
#include "display/TintedGhost.h"
#include "viewer/OverlayLines.h"
#include "viewer/ViewChecks.h"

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
    case OverlayValue::View:
      return nullptr;  // the default view
    case OverlayValue::OrderHint:
      return nullptr;  // names that sort alike both ways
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

inline void DrawTexts(CDisplayScreen& screen, COverlayFont& font, const Texts& texts, bool outlined = false) {
  HDC dc = nullptr;
  if (SUCCEEDED(screen.GetBackSurface()->GetDC(&dc))) {
    for (const Text& text : texts) {
      if (text.text == nullptr) continue;
      if (outlined) {
        font.PutOutlinedText(dc, text.x, text.y, text.text, 0, RGB(0, 0, 0));
      } else {
        font.PutText(dc, text.x, text.y, text.text, 0);
      }
    }
    screen.GetBackSurface()->ReleaseDC(dc);
  }
}

inline void ComposeFrame(CDisplayScreen& screen, LPDIRECTDRAWSURFACE sprite, LONG width, LONG height,
                         COverlayFont& font, const Texts& texts) {
  screen.ClearBackSurface();
  screen.BltClipped(320 - width / 2, 240 - height / 2, sprite, RECT{0, 0, width, height}, 0);
  DrawTexts(screen, font, texts);
  screen.Present();
}

// The artist's view over the backdrop the screen holds: `previous` tinted reddish and `next` greenish
// by `tinted`, each at the onion skin's opacity, then `sprite` with its colour key, all `zoom` times
// enlarged and centred on (320, 240); the texts outlined.
inline void ComposeViewFrame(CDisplayScreen& screen, LPDIRECTDRAWSURFACE sprite, LPDIRECTDRAWSURFACE previous,
                             LPDIRECTDRAWSURFACE next, CTintedGhost& tinted, LONG width, LONG height, LONG zoom,
                             DWORD onionOpacity, COverlayFont& font, const Texts& texts) {
  screen.DrawBackdrop();
  const RECT source{0, 0, width, height};
  const LONG x = 320 - width * zoom / 2;
  const LONG y = 240 - height * zoom / 2;
  DDBLTFX ghost;
  ghost.dwAlphaSrcConst = onionOpacity;
  for (const auto& [neighbour, tint] : {std::pair{previous, RGB(0xFF, 0, 0)}, std::pair{next, RGB(0, 0xFF, 0)}}) {
    LPDIRECTDRAWSURFACE faint = tinted.Tint(screen.GetDirectDraw(), neighbour, tint);
    screen.BltZoomed(x, y, faint, source, zoom, DDBLT_ALPHASRC | DDBLT_ALPHASRCCONSTOVERRIDE, &ghost);
  }
  screen.BltZoomed(x, y, sprite, source, zoom, DDBLT_KEYSRC, nullptr);
  DrawTexts(screen, font, texts, true);
  screen.Present();
}

// The scene's current frame `zoom` times enlarged on black, as the view draws it, the checks that
// are on over it, then the texts with the checks' lines.
inline void ComposeCheckedFrame(CDisplayScreen& screen, CViewChecks& checks, const CheckScene& scene, LONG width,
                                LONG height, COverlayFont& font, const Texts& texts) {
  screen.ClearBackSurface();
  screen.BltZoomed(scene.at.x, scene.at.y, scene.frames[scene.cursor], RECT{0, 0, width, height}, scene.zoom, 0,
                   nullptr);
  checks.Draw(screen, scene);
  HDC dc = nullptr;
  if (SUCCEEDED(screen.GetBackSurface()->GetDC(&dc))) {
    for (const Text& text : texts) {
      if (text.text != nullptr) font.PutText(dc, text.x, text.y, text.text, 0);
    }
    checks.DrawLines(font, dc);
    screen.GetBackSurface()->ReleaseDC(dc);
  }
  screen.Present();
}

}  // namespace viewer_frame
