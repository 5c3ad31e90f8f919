// The artist's view's key table and its mouse: zoom, pan, backgrounds, onion skin, play order, the
// speed keys, the overlay hidden, the pixel-exact and full-screen windows, the help panel, the names'
// order, Home, End and the wheel for stepping, S, which slices a one-picture set as a sprite sheet, T,
// which steps through an atlas's play lists, E, which exports what plays, and the open and exit commands. Every key reaches the
// animation keys and the framework's default handling as well (the view's OnKeyDown); only the names'
// order moves the play list's entries, with their frames, only T chooses them, and only S changes the
// set.
#include "viewer/ViewKeys.h"

#include <algorithm>

#include "app/MainFrame.h"
#include "display/PictureSize.h"
#include "platform/win32/user.h"
#include "res/resource.h"
#include "viewer/VantoView.h"

namespace {

constexpr ViewKey kViewKeys[] = {
    {"Space", "play or pause", 0, nullptr},
    {"Left, Right", "while paused: previous, next entry", 0, nullptr},
    {"Home, End", "while paused: first, last entry", VK_HOME, [](CVantoView& view) { view.StepTo(0); }},
    {"", "", VK_END, [](CVantoView& view) { view.StepTo(view.m_playList.count - 1); }},
    {"Wheel", "while paused: previous, next entry", 0, nullptr},
    {"+, -", "zoom 1x 2x 3x 4x 6x 8x (=, Ctrl+Wheel)", VK_OEM_PLUS, [](CVantoView& view) { view.ZoomBy(1); }},
    {"", "", VK_OEM_MINUS, [](CVantoView& view) { view.ZoomBy(-1); }},
    {"0", "zoom 1x, the sprite back in the centre", '0', [](CVantoView& view) { view.m_view.ResetZoom(); }},
    {"Left drag", "moves a zoomed sprite", 0, nullptr},
    {"1", "pixel-exact window on, off", '1', [](CVantoView& view) { view.TogglePixelExact(); }},
    {"B", "background: black checker grey white magenta", 'B', [](CVantoView& view) { view.CycleBackground(); }},
    {"O", "onion skin: the frame shown before faint below", 'O', [](CVantoView& view) { view.m_view.ToggleOnion(); }},
    {"Shift+O", "onion skin: before reddish, next greenish", 'O',
     [](CVantoView& view) { view.m_view.ToggleOnionNext(); }, kWithShift},
    {"P", "play: forward, ping-pong, backward", 'P', [](CVantoView& view) { view.m_playOrder.CycleMode(); }},
    {"S", "one picture: slice it as a sprite sheet", 'S', [](CVantoView& view) { view.SliceSheet(); }},
    {"T", "an atlas's play list: all frames, each tag", 'T', [](CVantoView& view) { view.StepAtlasTag(); }},
    {"E", "export: GIF, WebP, APNG, sheet, frames", 'E', [](CVantoView& view) { view.ExportWhatPlays(); }},
    {"[, ]", "frame delay halved, doubled (1 to 1000 ms)", VK_OEM_4,
     [](CVantoView& view) { view.HalveFrameDelay(); }},
    {"", "", VK_OEM_6, [](CVantoView& view) { view.DoubleFrameDelay(); }},
    {"H", "overlay hidden, shown", 'H',
     [](CVantoView& view) { view.m_view.m_overlayHidden = view.m_view.m_overlayHidden == 0 ? 1 : 0; }},
    {"I", "pixel readout under the pointer", 0, nullptr},
    {"G", "pixel grid at 4x and above", 0, nullptr},
    {"Shift+G", "grid every pixel, 8, 16 pixels", 0, nullptr},
    {"D", "difference from the frame shown before", 0, nullptr},
    {"A", "alignment: boxes and the anchor", 0, nullptr},
    {"N", "names in numeric order on, off", 'N', [](CVantoView& view) { view.ToggleNameOrder(); }},
    {"F11, Escape", "full screen on, off", VK_F11, [](CVantoView& view) { view.ToggleFullScreen(); }},
    {"", "", VK_ESCAPE, [](CVantoView& view) { view.LeaveFullScreen(); }},
    {"F10, Alt", "the menu, in full screen too", 0, nullptr},
    {"Ctrl+O, Q", "open files, exit", 'O', [](CVantoView& view) { view.RunCommand(ID_FILE_LOAD); }, kWithCtrl},
    {"", "", 'Q', [](CVantoView& view) { view.RunCommand(ID_FILE_QUIT); }, kWithCtrl},
    {"F1", "this help on, off", VK_F1, [](CVantoView& view) { view.m_view.m_help = view.m_view.m_help == 0 ? 1 : 0; }},
};

// The modifiers held with the key being handled, as the table names them.
UINT HeldModifiers() {
  return (GetKeyState(VK_SHIFT) < 0 ? kWithShift : kKeyAlone) | (GetKeyState(VK_CONTROL) < 0 ? kWithCtrl : kKeyAlone);
}

}  // namespace

std::span<const ViewKey> ViewKeyTable() { return kViewKeys; }

void CVantoView::ApplyViewKey(UINT key) {
  const UINT held = HeldModifiers();
  const bool named = std::ranges::any_of(kViewKeys, [&](const ViewKey& entry) {
    return entry.key == key && entry.modifiers == held;
  });
  const UINT modifiers = named ? held : kKeyAlone;
  for (const ViewKey& entry : kViewKeys) {
    if (entry.key == key && entry.modifiers == modifiers && entry.apply != nullptr) entry.apply(*this);
  }
}

void CVantoView::RunCommand(UINT command) {
  if (CMainFrame* frame = MainFrame()) frame->SendMessage(WM_COMMAND, command);
}

void CVantoView::ZoomBy(LONG steps) {
  if (steps > 0) m_view.ZoomIn();
  if (steps < 0) m_view.ZoomOut();
}

void CVantoView::CycleBackground() {
  m_view.CycleBackground();
  if (m_view.m_background == Background::Black) return;
  if (CMainFrame* frame = MainFrame()) {
    frame->m_screen.MakeBackdrop(m_view.BackgroundColor(), m_view.SquareColor(), m_view.SquareSize());
  }
}

void CVantoView::TogglePixelExact() {
  if (CMainFrame* frame = MainFrame()) frame->ShowPixelExact(frame->m_pixelExact == 0 ? TRUE : FALSE);
}

void CVantoView::ToggleFullScreen() {
  if (CMainFrame* frame = MainFrame()) frame->ShowFullScreen(frame->m_fullScreen == 0 ? TRUE : FALSE);
}

void CVantoView::LeaveFullScreen() {
  if (CMainFrame* frame = MainFrame(); frame != nullptr && frame->m_fullScreen == 1) frame->ShowFullScreen(FALSE);
}

// Picture pixels per window pixel, in thousandths, across and down: the whole factor the picture is
// shown at, or the client area's scale to 640 x 480, which differs between the two ways.
POINT CVantoView::PicturePerWindowPixel() const {
  CMainFrame* frame = MainFrame();
  if (frame == nullptr) return {1000, 1000};
  RECT client{};
  frame->GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0) return {1000, 1000};
  if (frame->m_screen.WholeFactor() == 1) {
    const LONG scale = 1000 / std::max<LONG>(1, std::min(client.right / kPictureWidth, client.bottom / kPictureHeight));
    return {scale, scale};
  }
  return {kPictureWidth * 1000 / client.right, kPictureHeight * 1000 / client.bottom};
}

void CVantoView::OnLButtonDown(UINT, POINT point) { m_view.BeginDrag(point); }

void CVantoView::OnLButtonUp(UINT, POINT) { m_view.EndDrag(); }

void CVantoView::OnMouseMove(UINT keys, POINT point) {
  NotePointer(point);
  if ((keys & MK_LBUTTON) == 0) {
    m_view.EndDrag();
    return;
  }
  const SpriteEntry& sprite = CurrentSprite();
  m_view.DragTo(point, PicturePerWindowPixel(), sprite.width, sprite.height);
}

BOOL CVantoView::OnMouseWheel(UINT keys, short delta, POINT) {
  // Away from the user: in, or one entry back, as the arrow keys step.
  if ((keys & MK_CONTROL) != 0) {
    ZoomBy(delta > 0 ? 1 : -1);
  } else {
    ApplyKey(delta > 0 ? VK_LEFT : VK_RIGHT);
  }
  return TRUE;
}
