// The artist's view's drawing within a frame: the current sprite zoomed (and moved) with its
// transparency applied, over the previous play-list entry drawn faint when the onion skin is on;
// and the help panel listing the view's keys in the overlay's font. The display screen does the
// pixel work; this decides what goes where.
#include "app/MainFrame.h"
#include "viewer/VantoView.h"
#include "viewer/ViewKeys.h"

namespace {

// The help panel: a dark box over the picture, a line per key.
constexpr RECT kHelpPanel{24, 52, 616, 344};
constexpr LONG kHelpKeysX = 40;
constexpr LONG kHelpEffectX = 152;
constexpr LONG kHelpFirstLineY = 64;
constexpr LONG kHelpLineHeight = 20;
constexpr COLORREF kHelpPanelColor = RGB(0x20, 0x20, 0x40);

}  // namespace

void CVantoView::DrawSpriteView(CDisplayScreen& screen, LPDIRECTDRAWSURFACE sprite, LONG width, LONG height) {
  const LONG zoom = m_view.Zoom();
  // The ghost shows only where the current frame lets it through.
  const bool transparent = m_view.m_background != Background::Black || m_view.m_onion == 1;
  if (m_view.m_onion == 1) {
    if (LPDIRECTDRAWSURFACE previous = PreviousSprite().surface) {
      const LONG previousWidth = m_loader.GetSurfaceWidth(previous);
      const LONG previousHeight = m_loader.GetSurfaceHeight(previous);
      const POINT at = m_view.SpritePosition(previousWidth, previousHeight);
      DDBLTFX ghost;
      ghost.dwAlphaSrcConst = CViewSettings::kOnionOpacity;
      screen.BltZoomed(at.x, at.y, previous, RECT{0, 0, previousWidth, previousHeight}, zoom,
                       CDisplayScreen::TransparencyFlags(previous) | DDBLT_ALPHASRCCONSTOVERRIDE, &ghost);
    }
  }
  const POINT at = m_view.SpritePosition(width, height);
  screen.BltZoomed(at.x, at.y, sprite, RECT{0, 0, width, height}, zoom,
                   transparent ? CDisplayScreen::TransparencyFlags(sprite) : 0, nullptr);
}

void CVantoView::DrawHelpPanel(CDisplayScreen& screen) {
  screen.FillArea(kHelpPanel, kHelpPanelColor);
  LPDIRECTDRAWSURFACE back = screen.GetBackSurface();
  HDC dc = nullptr;
  if (back == nullptr || FAILED(back->GetDC(&dc)) || dc == nullptr) return;
  LONG y = kHelpFirstLineY;
  for (const ViewKey& key : ViewKeyTable()) {
    if (key.keys[0] == '\0') continue;  // one more key of the line above
    m_font.PutText(dc, kHelpKeysX, y, key.keys, 0);
    m_font.PutText(dc, kHelpEffectX, y, key.effect, 0);
    y += kHelpLineHeight;
  }
  back->ReleaseDC(dc);
}
