// The window side of DirectDraw: the desktop's size, switching the cooperative window to and from full
// screen, and presenting pixels into a window's client area.
// Presenting scales straight into the client's part of the window's backing store and flushes the
// written part, so the picture is on screen when the blit returns. The store keeps it: an exposure
// shows the store's pixels again, and the client area paints nothing over them (window_qt.cpp). No
// paint event is sent: a frame never reaches the widgets' paint code (the view's WM_PAINT is for
// exposure only). Where the window has no backing store picture to write into (not shown yet, resized
// but not yet repainted, scaled, translucent or not raster) the blit goes into the handle's
// `presented` picture instead, and the client area is repainted from it.
// On an X server that reads the store in place (MIT-SHM), a frame waits before writing only while
// the server has not yet taken the previous one (internal/display_server.h), instead of the round
// trip that beginning a painted region costs there. A presentation of 2 MiB or more without a key
// (full screen) goes to the X server from the handle's own two pictures instead, where it can
// (internal/server_pictures.h); what the window shows around it is then kept in `presented`, and
// once presentations go through the store again, the last picture sent is folded into it.
// With VANTO_FRAME_DUMP naming a folder, every presented picture is also saved there as
// frame-NNNNNN.png, for looking at what a run without a screen showed.
#include <QBackingStore>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/ddraw/internal/ddraw_internal.h"
#include "platform/ddraw/internal/display_server.h"
#include "platform/ddraw/internal/server_pictures.h"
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

// The backing store's picture when the blit can write into it as it is: 32 bits a pixel at a device
// pixel ratio of 1, the top byte unused. The window system shows an opaque window's pixels without
// their top byte whatever the picture's format says (Qt paints opaque windows in an alpha format for
// speed); a window with an alpha channel of its own would need the byte set.
QImage* WindowImage(const QWidget& top, const QWindow& native) {
  QImage* image = BackingStorePicture(top);
  if (image == nullptr || image->devicePixelRatio() != 1.0) return nullptr;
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

// Bytes written from which a presentation without a key goes to the server from the handle's own
// pictures: well past a core's own cache, and past the 638 x 460 of the standard window.
constexpr std::int64_t kServedBytes = std::int64_t{2} << 20;

// Puts the last picture sent from the handle's own pictures into `presented` and repaints the client
// area from it, so that the backing store holds what the window shows again. A window resized since
// shows black (window_qt.h), and keeps nothing of either.
void FoldServed(HWND__& window, QWidget& client) {
  if (window.served.isNull()) return;
  if (ServedShown(window)) {
    QPainter painter(&window.presented);
    painter.drawImage(window.servedAt, window.served);
  } else {
    window.presented = QImage();
  }
  window.served = QImage();
  client.repaint();
}

// Blits into the next of the handle's own pictures, past the caches, and sends it into the window:
// the picture covers exactly the written part. False, having written nothing, where that can't be.
bool PresentThroughServerPictures(HWND__& window, QWidget& client, const Blit& blit, const QRect& written) {
  if (blit.key != nullptr || std::int64_t{written.width()} * written.height() * 4 < kServedBytes) return false;
  auto* area = dynamic_cast<ClientArea*>(&client);
  QWidget* frame = client.window();
  QWindow* native = frame->windowHandle();
  if (area == nullptr || native == nullptr) return false;
  const std::int64_t left = std::int64_t{blit.dest.left} - written.left();
  const std::int64_t top = std::int64_t{blit.dest.top} - written.top();
  const std::int64_t right = std::int64_t{blit.dest.right} - written.left();
  const std::int64_t bottom = std::int64_t{blit.dest.bottom} - written.top();
  if (!FitsLong(left) || !FitsLong(top) || !FitsLong(right) || !FitsLong(bottom)) return false;
  // What the window shows around the picture is kept for exposures.
  const bool moved = !ServedShown(window) || QRect(window.servedAt, window.served.size()) != written;
  if (moved) FoldServed(window, client);
  if (window.server == nullptr) window.server = std::make_shared<ServerPictures>();
  std::uint8_t* bits = window.server->Next(*native, written.size());
  if (bits == nullptr) return false;
  bool fresh = false;
  if (moved) {
    window.presented = PresentedPicture(window);
    fresh = window.presented.size() != client.size();
    if (fresh) {
      window.presented = QImage(client.size(), QImage::Format_RGB32);
      if (window.presented.isNull()) return false;
      window.presented.fill(Qt::black);
    }
  }
  area->WatchExposures(*native);
  const RECT dest{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
  const RECT clip{0, 0, written.width(), written.height()};
  BlitPixels(blit.from, blit.source,
             PixelView{bits, written.width(), written.height(), written.width() * 4, PixelFormat::Xrgb8888, true},
             dest, clip, nullptr, blit.scratch);
  window.served = window.server->Send(client.mapTo(frame, written.topLeft()));
  window.servedAt = written.topLeft();
  window.stored = {};
  if (fresh) client.repaint();  // around the picture, the window shows black from here on
  return true;
}

// Scales straight into the client's part of the window's backing store and flushes the written part
// to the screen. The store holds what the client area shows (earlier presentations, or what the
// client area painted), so a keyed or partial blit lands where it should. False, having written
// nothing, when there is no backing store picture that takes the pixels as they are.
bool PresentThroughBackingStore(HWND__& window, QWidget& client, const Blit& blit, const QRect& written) {
  QWidget* top = client.window();
  QBackingStore* store = top->backingStore();
  QWindow* native = top->windowHandle();
  if (store == nullptr || native == nullptr) return false;
  const QPoint offset = client.mapTo(top, QPoint(0, 0));
  const QRect whole(offset, client.size());
  // A store not yet resized to a changed window is left alone: the window repaints once it is.
  if (!QRect(QPoint(0, 0), store->size()).contains(whole)) return false;
  QImage* image = WindowImage(*top, *native);
  if (image == nullptr || !image->rect().contains(whole)) return false;
  const uchar* const bits = image->constBits();
  const QSize size = image->size();
  // Where the server reads the picture in place, beginning a region that it still has to read costs
  // a round trip; the wait for the last picture's fence takes its place, so no region is begun. Memory
  // of our own is uploaded from the region begun; there the fence only keeps a slow server from
  // collecting frames.
  const QRegion region(written.translated(offset));
  const bool inPlace = ReadInPlaceByXServer(bits);
  WaitUntilPictureTaken();
  store->beginPaint(inPlace ? QRegion() : region);
  if (WindowImage(*top, *native) != image || image->constBits() != bits || image->size() != size) {
    store->endPaint();  // the store made itself a new picture: the window repaints
    return false;
  }
  const auto pitch = static_cast<int>(image->bytesPerLine());
  std::uint8_t* origin = image->bits() + static_cast<std::ptrdiff_t>(offset.y()) * pitch +
                         static_cast<std::ptrdiff_t>(offset.x()) * 4;
  blit.Into(origin, client.width(), client.height(), pitch);
  store->endPaint();
  store->flush(region, native);
  FencePictureSent();
  window.stored = {bits, size};
  window.presented = QImage();
  return true;
}

// Blits into the handle's own picture and repaints the written part of the client area from it; a
// picture made anew (black, client-sized) repaints the whole client area. False when it can't be had.
bool PresentByRepaint(HWND__& window, QWidget& client, const Blit& blit, const QRect& written) {
  QImage& presented = window.presented;
  const bool fresh = presented.size() != client.size();
  if (fresh) {
    presented = QImage(client.size(), QImage::Format_RGB32);
    if (presented.isNull()) return false;
    presented.fill(Qt::black);
  }
  window.stored = {};
  blit.Into(presented.bits(), presented.width(), presented.height(), static_cast<int>(presented.bytesPerLine()));
  const QRect repainted = fresh ? client.rect() : written;
  // A region made from a rectangle allocates; the same part as last time reuses the one made then.
  if (window.repainted.boundingRect() != repainted) window.repainted = QRegion(repainted);
  client.repaint(window.repainted);
  return true;
}

// With VANTO_FRAME_DUMP naming a folder, saves what the window shows there as the next frame-NNNNNN.png.
void DumpFrame(const HWND__& window) {
  const char* folder = std::getenv("VANTO_FRAME_DUMP");
  if (folder == nullptr || *folder == '\0') return;
  static unsigned long frames = 0;
  const QString name = QStringLiteral("frame-%1.png").arg(frames++, 6, 10, QLatin1Char('0'));
  // The unused top byte stays as it was written; the saved picture is opaque.
  PresentedPicture(window).convertToFormat(QImage::Format_RGB888).save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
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
  if (!PresentThroughServerPictures(*window, *client, blit, written)) {
    FoldServed(*window, *client);
    if (!PresentThroughBackingStore(*window, *client, blit, written) &&
        !PresentByRepaint(*window, *client, blit, written)) {
      return DDERR_OUTOFMEMORY;
    }
  }
  DumpFrame(*window);
  ++g_presented;
  return DD_OK;
}

}  // namespace platform::ddraw
