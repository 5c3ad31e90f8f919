// The window side of DirectDraw: the desktop's size, switching the cooperative window to and from full
// screen, and presenting pixels into a window's client area.
// Presenting writes into the handle's `presented` image (re-created, black, whenever the client size
// changes) and repaints the written part synchronously, so the picture is on screen when the blit
// returns. It never queues an update, and while the client size and the written part stay the same
// it allocates nothing itself; Qt's repaint still allocates a few small objects each time (the
// painter's state and pen, and the offscreen platform's flush).
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

#include "platform/ddraw/internal/ddraw_internal.h"
#include "platform/win32/internal/window_qt.h"

namespace platform::ddraw {

ScreenSize PrimaryScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QSize size = screen->geometry().size();
  return {size.width(), size.height()};
}

void ShowFullScreen(HWND window) {
  if (window != nullptr && window->window) window->window->showFullScreen();
}

void ShowNormal(HWND window) {
  if (window != nullptr && window->window) window->window->showNormal();
}

namespace {

bool FitsLong(std::int64_t value) {
  return value >= std::numeric_limits<LONG>::min() && value <= std::numeric_limits<LONG>::max();
}

}  // namespace

HRESULT PresentToWindow(HWND window, const PixelView& from, const RECT& source, const RECT* screenRect,
                        const DWORD* key, BlitScratch& scratch) {
  // A window that is gone or has no client area shows nothing: nothing of it is visible.
  QWidget* client = ClientWidget(window);
  if (client == nullptr) return DD_OK;
  const int width = client->width();
  const int height = client->height();
  if (width <= 0 || height <= 0) return DD_OK;

  RECT dest{0, 0, width, height};
  if (screenRect != nullptr) {
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    const std::int64_t left = static_cast<std::int64_t>(screenRect->left) - origin.x();
    const std::int64_t top = static_cast<std::int64_t>(screenRect->top) - origin.y();
    const std::int64_t right = static_cast<std::int64_t>(screenRect->right) - origin.x();
    const std::int64_t bottom = static_cast<std::int64_t>(screenRect->bottom) - origin.y();
    if (!FitsLong(left) || !FitsLong(top) || !FitsLong(right) || !FitsLong(bottom)) return DDERR_INVALIDRECT;
    dest = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
  }
  const RECT clip{std::max<LONG>(dest.left, 0), std::max<LONG>(dest.top, 0), std::min<LONG>(dest.right, width),
                  std::min<LONG>(dest.bottom, height)};
  if (clip.left >= clip.right || clip.top >= clip.bottom) return DD_OK;

  QImage& presented = window->presented;
  if (presented.width() != width || presented.height() != height) {
    presented = QImage(width, height, QImage::Format_RGB32);
    presented.fill(Qt::black);
  }
  const PixelView to{presented.bits(), width, height, static_cast<int>(presented.bytesPerLine()),
                     PixelFormat::Xrgb8888, true};
  BlitPixels(from, source, to, dest, clip, key, scratch);
  // A region made from a rectangle allocates; the same part as last time reuses the one made then.
  const QRect written(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  if (window->repainted.boundingRect() != written) window->repainted = QRegion(written);
  client->repaint(window->repainted);
  return DD_OK;
}

}  // namespace platform::ddraw
