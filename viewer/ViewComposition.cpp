// The artist's view's drawing within a frame: the current sprite zoomed (and moved) with its
// transparency applied, over the frame shown before it in the play order drawn faint when the onion
// skin is on (or both neighbours, tinted apart);
// and the help panel listing the view's keys in the overlay's font. The display screen does the
// pixel work; this decides what goes where.
#include "app/MainFrame.h"
#include "viewer/VantoView.h"
#include "viewer/ViewKeys.h"

namespace {

// The help panel: a dark box over the picture, a line per key, 23 of them within the 480 lines.
constexpr RECT kHelpPanel{24, 4, 616, 456};
constexpr LONG kHelpKeysX = 40;
constexpr LONG kHelpEffectX = 152;
constexpr LONG kHelpFirstLineY = 12;
constexpr LONG kHelpLineHeight = 16;  // the font's height: 27 lines fit above the hint
constexpr COLORREF kHelpPanelColor = RGB(0x20, 0x20, 0x40);

// The onion skin's neighbours told apart: the frame shown before reddish, the one shown next greenish.
constexpr COLORREF kShownBeforeTint = RGB(0xFF, 0x00, 0x00);
constexpr COLORREF kShownAfterTint = RGB(0x00, 0xFF, 0x00);

}  // namespace

void CVantoView::DrawGhost(CDisplayScreen& screen, const SpriteEntry* neighbour, COLORREF tint) {
  LPDIRECTDRAWSURFACE ghost = neighbour != nullptr ? neighbour->surface : nullptr;
  if (ghost == nullptr) return;
  const LONG width = m_loader.GetSurfaceWidth(ghost);
  const LONG height = m_loader.GetSurfaceHeight(ghost);
  DWORD transparency = CDisplayScreen::TransparencyFlags(ghost);
  if (tint != kUntinted) {
    ghost = m_tintedGhost.Tint(screen.GetDirectDraw(), ghost, tint);
    if (ghost == nullptr) return;
    transparency = DDBLT_ALPHASRC;
  }
  const POINT at = m_view.SpritePosition(width, height);
  DDBLTFX faint;
  faint.dwAlphaSrcConst = CViewSettings::kOnionOpacity;
  screen.BltZoomed(at.x, at.y, ghost, RECT{0, 0, width, height}, m_view.Zoom(),
                   transparency | DDBLT_ALPHASRCCONSTOVERRIDE, &faint);
}

void CVantoView::DrawSpriteView(CDisplayScreen& screen, LPDIRECTDRAWSURFACE sprite, LONG width, LONG height) {
  // The ghosts show only where the current frame lets them through.
  const bool transparent = m_view.m_background != Background::Black || m_view.m_onion != Onion::Off;
  if (m_view.m_onion == Onion::ShownBefore) DrawGhost(screen, SpriteShownBefore(), kUntinted);
  if (m_view.m_onion == Onion::BothNeighbours) {
    DrawGhost(screen, SpriteShownBefore(), kShownBeforeTint);
    DrawGhost(screen, SpriteShownAfter(), kShownAfterTint);
  }
  const POINT at = m_view.SpritePosition(width, height);
  screen.BltZoomed(at.x, at.y, sprite, RECT{0, 0, width, height}, m_view.Zoom(),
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
