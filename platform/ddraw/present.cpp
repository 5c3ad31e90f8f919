// The window side of DirectDraw: the desktop's size, switching the cooperative window to and from full
// screen, and presenting pixels into a window's client area.
// Presenting scales into the handle's `presented` image (re-created, black, whenever the client size
// changes), which the client area paints from when the window system exposes it, then copies the
// written rows into the window's backing store and flushes them, so the picture is on screen when the
// blit returns. No paint event is sent: a frame never reaches the widgets' paint code (the view's
// WM_PAINT is for exposure only). Where the window has no backing store image to write into (not shown
// yet, or a scaled or non-raster one) the client area is repainted instead. While the client size and
// the written part stay the same it allocates nothing.
// With VANTO_FRAME_DUMP naming a folder, every presented picture is also saved there as
// frame-NNNNNN.png, for looking at what a run without a screen showed.
#include <QBackingStore>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/ddraw/ddraw_internal.h"
#include "platform/win32/window_qt.h"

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

// The backing store's picture when rows of `presented` can be copied into it as they are: 32 bits a
// pixel at a device pixel ratio of 1. Opaque formats take the unused top byte as it is; the others
// want it set.
QImage* WindowImage(QBackingStore* store, bool& needsOpaque) {
  if (store == nullptr || store->paintDevice() == nullptr || store->paintDevice()->devType() != QInternal::Image) {
    return nullptr;
  }
  auto* image = static_cast<QImage*>(store->paintDevice());
  if (image->devicePixelRatio() != 1.0) return nullptr;
  switch (image->format()) {
    case QImage::Format_RGB32:
      needsOpaque = false;
      return image;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      needsOpaque = true;
      return image;
    default:
      return nullptr;
  }
}

// Puts the written part of `presented` into the window's backing store and flushes it to the screen.
// False when there is no backing store image to write into.
bool ShowInBackingStore(QWidget& client, const QImage& presented, const QRect& written) {
  QWidget* top = client.window();
  QBackingStore* store = top->backingStore();
  QWindow* native = top->windowHandle();
  if (store == nullptr || native == nullptr) return false;
  const QPoint offset = client.mapTo(top, QPoint(0, 0));
  // A store not yet resized to a changed window gets the part that fits; the window repaints the rest.
  const QRect area = written.translated(offset) & QRect(QPoint(0, 0), store->size());
  if (area.isEmpty()) return true;
  const QRegion region(area);
  store->beginPaint(region);
  bool needsOpaque = false;
  QImage* image = WindowImage(store, needsOpaque);
  if (image == nullptr || !image->rect().contains(area)) {
    store->endPaint();
    return false;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * 4;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const uchar* in = presented.constScanLine(y - offset.y()) + static_cast<std::ptrdiff_t>(area.left() - offset.x()) * 4;
    uchar* out = image->scanLine(y) + static_cast<std::ptrdiff_t>(area.left()) * 4;
    if (!needsOpaque) {
      std::memcpy(out, in, rowBytes);
      continue;
    }
    for (int x = 0; x < area.width(); ++x) {
      std::uint32_t pixel;
      std::memcpy(&pixel, in + x * 4, 4);
      pixel |= 0xFF000000u;
      std::memcpy(out + x * 4, &pixel, 4);
    }
  }
  store->endPaint();
  store->flush(region, native);
  return true;
}

// With VANTO_FRAME_DUMP naming a folder, saves the picture there as the next frame-NNNNNN.png.
void DumpFrame(const QImage& presented) {
  const char* folder = std::getenv("VANTO_FRAME_DUMP");
  if (folder == nullptr || *folder == '\0') return;
  static unsigned long frames = 0;
  const QString name = QStringLiteral("frame-%1.png").arg(frames++, 6, 10, QLatin1Char('0'));
  // The unused top byte stays as it was written; the saved picture is opaque.
  presented.convertToFormat(QImage::Format_RGB888).save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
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
                     PixelFormat::Xrgb8888};
  BlitPixels(from, source, to, dest, clip, key, scratch);
  const QRect written(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  if (!ShowInBackingStore(*client, presented, written)) {
    // A region made from a rectangle allocates; the same part as last time reuses the one made then.
    if (window->repainted.boundingRect() != written) window->repainted = QRegion(written);
    client->repaint(window->repainted);
  }
  DumpFrame(presented);
  return DD_OK;
}

}  // namespace platform::ddraw
