// The window side of DirectDraw: the desktop's size, switching the cooperative window to and from full
// screen, and presenting pixels into a window's client area, which the window's presenter does
// (internal/presenter.h).
// With VANTO_FRAME_DUMP naming a folder, every presented picture is also saved there as
// frame-NNNNNN.png, for looking at what a run without a screen showed.
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "platform/ddraw/internal/ddraw_internal.h"
#include "platform/ddraw/internal/presenter.h"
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

// With VANTO_FRAME_DUMP naming a folder, saves what the window shows there as the next frame-NNNNNN.png.
void DumpFrame(const Presenter& presenter) {
  const char* folder = std::getenv("VANTO_FRAME_DUMP");
  if (folder == nullptr || *folder == '\0') return;
  static unsigned long frames = 0;
  const QString name = QStringLiteral("frame-%1.png").arg(frames++, 6, 10, QLatin1Char('0'));
  // The unused top byte stays as it was written; the saved picture is opaque.
  presenter.Picture().convertToFormat(QImage::Format_RGB888).save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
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

  const Blit blit{from, source, dest, clip, key, scratch};
  const QRect written(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  Presenter& presenter = Presenter::Of(*client);
  if (!presenter.Present(blit, written)) return DDERR_OUTOFMEMORY;
  DumpFrame(presenter);
  ++g_presented;
  return DD_OK;
}

}  // namespace platform::ddraw
