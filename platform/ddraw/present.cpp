// The window side of DirectDraw: the desktop's size, switching the cooperative window to and from full
// screen, and presenting pixels into a window's client area.
// Presenting scales straight into the client's part of the window's backing store and flushes the
// written part, so the picture is on screen when the blit returns; the same rows are kept in the
// handle's `presented` image (re-created, black, whenever the client size changes), which the client
// area paints from when the window system exposes it. No paint event is sent: a frame never reaches
// the widgets' paint code (the view's WM_PAINT is for exposure only). Where the window has no backing
// store picture to write into (not shown yet, resized but not yet repainted, scaled, translucent or not
// raster) the blit goes into `presented` and the client area is repainted from it.
// With VANTO_FRAME_DUMP naming a folder, every presented picture is also saved there as
// frame-NNNNNN.png, for looking at what a run without a screen showed.
#include <QBackingStore>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// The backing store's picture when the blit can write into it as into `presented`: 32 bits a pixel at
// a device pixel ratio of 1, the top byte unused. The window system shows an opaque window's pixels
// without their top byte whatever the picture's format says (Qt paints opaque windows in an alpha
// format for speed); a window with an alpha channel of its own would need the byte set.
QImage* WindowImage(QBackingStore& store, const QWindow& native) {
  QPaintDevice* device = store.paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  if (image->devicePixelRatio() != 1.0) return nullptr;
  switch (image->format()) {
    case QImage::Format_RGB32:
      return image;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return native.format().hasAlpha() ? nullptr : image;
    default:
      return nullptr;
  }
}

// What one presentation blits, wherever it writes.
struct Blit {
  const PixelView& from;
  const RECT& source;
  const RECT& dest;
  const RECT& clip;
  const DWORD* key;
  BlitScratch& scratch;

  void Into(std::uint8_t* bits, int width, int height, int pitch) const {
    BlitPixels(from, source, PixelView{bits, width, height, pitch, PixelFormat::Xrgb8888}, dest, clip, key, scratch);
  }
};

// Scales straight into the client's part of the window's backing store and flushes the written part
// to the screen; then, while the window system copies it, keeps the same rows in `presented`. False,
// having written nothing, when there is no backing store picture that takes the pixels as they are.
bool PresentThroughBackingStore(QWidget& client, QImage& presented, const Blit& blit, const QRect& written) {
  QWidget* top = client.window();
  QBackingStore* store = top->backingStore();
  QWindow* native = top->windowHandle();
  if (store == nullptr || native == nullptr) return false;
  const QPoint offset = client.mapTo(top, QPoint(0, 0));
  const QRect whole(offset, client.size());
  // A store not yet resized to a changed window is left alone: the window repaints once it is.
  if (!QRect(QPoint(0, 0), store->size()).contains(whole)) return false;
  const QRegion region(written.translated(offset));
  store->beginPaint(region);
  QImage* image = WindowImage(*store, *native);
  if (image == nullptr || !image->rect().contains(whole)) {
    store->endPaint();
    return false;
  }
  const auto pitch = static_cast<int>(image->bytesPerLine());
  std::uint8_t* origin = image->bits() + static_cast<std::ptrdiff_t>(offset.y()) * pitch +
                         static_cast<std::ptrdiff_t>(offset.x()) * 4;
  blit.Into(origin, client.width(), client.height(), pitch);
  store->endPaint();
  store->flush(region, native);
  const std::size_t rowBytes = static_cast<std::size_t>(written.width()) * 4;
  for (int y = written.top(); y <= written.bottom(); ++y) {
    std::memcpy(presented.scanLine(y) + static_cast<std::ptrdiff_t>(written.left()) * 4,
                origin + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(written.left()) * 4,
                rowBytes);
  }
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
  const bool fresh = presented.width() != width || presented.height() != height;
  if (fresh) {
    presented = QImage(width, height, QImage::Format_RGB32);
    if (presented.isNull()) return DDERR_OUTOFMEMORY;
    presented.fill(Qt::black);
  }
  const Blit blit{from, source, dest, clip, key, scratch};
  const QRect written(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  // The backing store holds what `presented` holds, except when `presented` has just been made: then,
  // unless the blit writes every pixel, the whole client area is repainted from it, so that no part
  // the blit leaves (keyed pixels, the area around a picture that does not fill it) shows an earlier
  // size's picture.
  const bool leavesPixels = key != nullptr || written != presented.rect();
  if ((fresh && leavesPixels) || !PresentThroughBackingStore(*client, presented, blit, written)) {
    blit.Into(presented.bits(), width, height, static_cast<int>(presented.bytesPerLine()));
    const QRect repaint = fresh ? presented.rect() : written;
    // A region made from a rectangle allocates; the same part as last time reuses the one made then.
    if (window->repainted.boundingRect() != repaint) window->repainted = QRegion(repaint);
    client->repaint(window->repainted);
  }
  DumpFrame(presented);
  ++g_presented;
  return DD_OK;
}

}  // namespace platform::ddraw
