// One frame: reload the rows whose files changed, clear, advance, blit the current sprite centred on
// (320, 240), draw the information overlay into the back surface and present. The artist's view, when
// asked for, draws a backdrop instead of black, the sprite its own way (ViewComposition.cpp), one more
// overlay line, the texts outlined off black or all but that line hidden, and the help panel.
// Nothing here allocates unless a file changed: numbers go through fixed buffers. While the
// application is inactive, no frame and the watch over the set's files held.
#include <cstdio>

#include "app/MainFrame.h"
#include "display/PictureSize.h"
#include "viewer/OverlayLines.h"
#include "viewer/VantoView.h"

namespace {

constexpr LONG kFpsSlot = 99;
constexpr LONG kFpsRate = 1000;  // one second of the timer
// Around the overlay's text on every background but black, where white alone may not read.
constexpr COLORREF kTextOutline = RGB(0x00, 0x00, 0x00);

// Composition's own values, one each for the whole program.
LONG g_frameCounter = 0;
char g_fpsText[16] = "";
char g_valueText[12] = "";
char g_viewText[COverlayFont::kTextBufferSize] = "";

const char* Decimal(LONG value) {
  std::snprintf(g_valueText, sizeof(g_valueText), "%d", static_cast<int>(value));
  return g_valueText;
}

// The text of one overlay line, read from the view just before it is drawn (null when the line is
// not shown in this state).
const char* OverlayText(const CVantoView& view, const OverlayLine& line) {
  switch (line.value) {
    case OverlayValue::Label:
      return line.text;
    case OverlayValue::FileName:
      return view.CurrentSprite().name.c_str();
    case OverlayValue::SpriteWidth:
      return Decimal(view.CurrentSprite().width);
    case OverlayValue::SpriteHeight:
      return Decimal(view.CurrentSprite().height);
    case OverlayValue::FileCount:
      return Decimal(view.m_fileCount);
    case OverlayValue::FrameNumber:
      return Decimal(view.CurrentSprite().index);
    case OverlayValue::SpriteCount:
      return Decimal(view.m_playList.count);
    case OverlayValue::SpriteNumber:
      return Decimal(view.m_playList.cursor);
    case OverlayValue::FrameDelay:
      return Decimal(view.CurrentFrameDelay());
    case OverlayValue::Fps:
      return g_fpsText;
    case OverlayValue::AnimationHint:
      return view.m_animating == 0 ? kAnimationOffHint : kAnimationOnHint;
    case OverlayValue::NothingLoaded:
      return view.m_loaded == 0 ? line.text : nullptr;
    case OverlayValue::View:
      return view.m_view.Describe(view.m_playOrder, g_viewText, sizeof g_viewText, view.m_atlasSet.PlayingName());
    case OverlayValue::OrderHint:
      return view.m_showOrderHint == 1 && view.m_loaded == 1 ? line.text : nullptr;
  }
  return nullptr;
}

}  // namespace

LONG CVantoView::RenderFrame() {
  CMainFrame* frame = MainFrame();
  if (frame == nullptr) return 0;
  if (frame->m_appActive == 0) {
    m_reloads.Hold();
    return 0;
  }
  ComposeFrame();
  return 1;
}

void CVantoView::ComposeFrame() {
  CDisplayScreen& screen = MainFrame()->m_screen;
  m_reloads.Reload();

  if (m_view.m_background == Background::Black) {
    screen.ClearBackSurface();
  } else {
    screen.DrawBackdrop();
  }
  if (m_loaded == 1) {
    if (m_animating == 1) AdvanceAnimation();
    // A row whose file could not be loaded has no surface: it is not drawn.
    if (LPDIRECTDRAWSURFACE surface = CurrentSprite().surface) {
      const LONG height = m_loader.GetSurfaceHeight(surface);
      const LONG width = m_loader.GetSurfaceWidth(surface);
      const RECT source{0, 0, width, height};
      if (m_view.ShowsSpriteAsIs() == 1) {
        screen.BltClipped(kPictureCentre.x - width / 2, kPictureCentre.y - height / 2, surface, source, 0);
      } else {
        DrawSpriteView(screen, surface, width, height);
      }
    }
  }
  DrawChecks(screen);
  DrawOverlay();
  if (m_view.m_help == 1) DrawHelpPanel(screen);
  screen.Present();
}

void CVantoView::DrawOverlay() {
  ++g_frameCounter;
  if (m_timer.CheckGate(kFpsSlot, kFpsRate) == 1) {
    std::snprintf(g_fpsText, sizeof(g_fpsText), "%d", static_cast<int>(g_frameCounter));
    g_frameCounter = 0;
  }

  LPDIRECTDRAWSURFACE back = MainFrame()->m_screen.GetBackSurface();
  HDC dc = nullptr;
  // Without a device context there is nothing to draw the texts on this frame.
  if (back == nullptr || FAILED(back->GetDC(&dc)) || dc == nullptr) return;

  const bool outlined = m_view.m_background != Background::Black;
  for (const OverlayLine& line : kOverlayLines) {
    // Hidden, the overlay keeps only the line that says so.
    if (m_view.m_overlayHidden == 1 && line.value != OverlayValue::View) continue;
    const char* text = OverlayText(*this, line);
    if (text == nullptr) continue;
    if (outlined) {
      m_font.PutOutlinedText(dc, line.x, line.y, text, 0, kTextOutline);
    } else {
      m_font.PutText(dc, line.x, line.y, text, 0);
    }
  }
  m_checks.DrawLines(m_font, dc);
  back->ReleaseDC(dc);
}
