// The checks within a frame: what they look at, read from the view (the play list's frames, the one
// shown before in the play order, where the picture shows the current frame and the picture pixel
// under the pointer), and the pointer followed over the view's window until it leaves.
#include "app/MainFrame.h"
#include "display/PictureSize.h"
#include "viewer/PixelReadout.h"
#include "viewer/VantoView.h"

void CVantoView::DrawChecks(CDisplayScreen& screen) {
  const SpriteEntry& current = CurrentSprite();
  if (m_checks.AnyOn() == 0 || m_loaded == 0 || current.surface == nullptr) {
    m_checks.DrawNothing();
    return;
  }
  CheckScene scene;
  scene.count = m_playList.count;
  for (LONG i = 0; i < scene.count; ++i) {
    const LONG row = m_playList.entries[i];
    scene.frames[i] = row >= 0 && row < kMaxSprites ? m_sprites[row].surface : nullptr;
  }
  scene.cursor = m_playList.cursor;
  scene.previous = m_playOrder.Before(scene.cursor, scene.count);
  scene.mode = m_playOrder.Mode();
  const LONG width = m_loader.GetSurfaceWidth(current.surface);
  const LONG height = m_loader.GetSurfaceHeight(current.surface);
  // As the frame was drawn: centred as it is, or the artist's view's way.
  scene.at = m_view.ShowsSpriteAsIs() == 1 ? POINT{kPictureCentre.x - width / 2, kPictureCentre.y - height / 2}
                                           : m_view.SpritePosition(width, height);
  scene.zoom = m_view.Zoom();
  scene.opaque = m_view.m_background == Background::Black && m_view.m_onion == Onion::Off ? 1 : 0;
  CMainFrame* frame = MainFrame();
  if (m_checks.PointerIn() == 1 && frame != nullptr) {
    RECT client{};
    frame->GetClientRect(&client);
    scene.pointer = PicturePointAt(m_checks.Pointer(), client.right, client.bottom, kPictureWidth, kPictureHeight,
                                   screen.WholeFactor());
    scene.pointerOn = scene.pointer.x >= 0 ? 1 : 0;
  }
  m_checks.Draw(screen, scene);
}

void CVantoView::NotePointer(POINT point) {
  if (m_checks.PointerIn() == 0) {
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    TrackMouseEvent(&track);
  }
  m_checks.PointerAt(point);
}

void CVantoView::OnMouseLeave() { m_checks.PointerLeft(); }
