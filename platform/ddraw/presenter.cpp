// A window's presenter (internal/presenter.h): the ways a frame goes into the window's client area,
// and what the client area paints of it again.
// On a server that reads the store in place, a frame waits before writing only while the server has
// not yet taken the previous one (internal/display_server.h), instead of the round trip that
// beginning a painted region costs there.
#include "platform/ddraw/internal/presenter.h"

#include <QBackingStore>


namespace platform::ddraw {
namespace {

// The raster picture of the backing store of the widget's top-level window, or null.
QImage* BackingStorePicture(const QWidget& widget) {
  QBackingStore* store = widget.window()->backingStore();
  QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  return static_cast<QImage*>(device);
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

// Bytes written from which a presentation without a key goes to the server from the window's own
// pictures: well past a core's own cache, and past the 638 x 460 of the standard window.
constexpr std::int64_t kServedBytes = std::int64_t{2} << 20;

}  // namespace

Presenter& Presenter::Of(QWidget& client) {
  if (Presenter* presenter = Find(client)) return *presenter;
  return *new Presenter(client);  // the client widget's child, deleted with it
}

Presenter* Presenter::Find(const QWidget& client) {
  for (QObject* child : client.children()) {
    if (auto* presenter = dynamic_cast<Presenter*>(child)) return presenter;
  }
  return nullptr;
}

Presenter::Presenter(QWidget& client) : QObject(&client), m_client(client), m_server(CurrentDisplayServer()) {
  auto* area = dynamic_cast<ClientArea*>(&client);
  if (area != nullptr) area->Show(*this);
  m_paintsClientArea = area != nullptr;
}

bool Presenter::Present(const Blit& blit, const QRect& written) {
  if (PresentThroughServerPictures(blit, written)) return true;
  FoldServed();
  return PresentThroughBackingStore(blit, written) || PresentByRepaint(blit, written);
}

bool Presenter::ServedShown() const { return !m_served.isNull() && m_presented.size() == m_client.size(); }

// Puts the last picture sent from the window's own pictures into `m_presented` and repaints the client
// area from it, so that the backing store holds what the window shows again. A window resized since
// shows black, and keeps nothing of either.
void Presenter::FoldServed() {
  if (m_served.isNull()) return;
  if (ServedShown()) {
    QPainter painter(&m_presented);
    painter.drawImage(m_servedAt, m_served);
  } else {
    m_presented = QImage();
  }
  m_served = QImage();
  m_client.repaint();
}

void Presenter::WatchExposures(QWindow& window) {
  if (m_watched == &window) return;
  if (m_watched != nullptr) m_watched->removeEventFilter(this);
  window.installEventFilter(this);
  m_watched = &window;
}

bool Presenter::eventFilter(QObject* watched, QEvent* event) {
  // The store does not hold what the window shows while a picture sent from the window's own is
  // shown: the client area is marked for repainting before the window's own handling of the
  // exposure, which then paints it instead of showing the store's pixels as they are.
  if (event->type() == QEvent::Expose && !m_served.isNull()) m_client.update();
  return QObject::eventFilter(watched, event);
}

// Blits into the next of the window's own pictures, past the caches, and sends it into the window:
// the picture covers exactly the written part. False, having written nothing, where that can't be.
bool Presenter::PresentThroughServerPictures(const Blit& blit, const QRect& written) {
  if (blit.key != nullptr || std::int64_t{written.width()} * written.height() * 4 < kServedBytes) return false;
  QWidget* frame = m_client.window();
  QWindow* native = frame->windowHandle();
  if (!m_paintsClientArea || native == nullptr) return false;
  const std::int64_t left = std::int64_t{blit.dest.left} - written.left();
  const std::int64_t top = std::int64_t{blit.dest.top} - written.top();
  const std::int64_t right = std::int64_t{blit.dest.right} - written.left();
  const std::int64_t bottom = std::int64_t{blit.dest.bottom} - written.top();
  if (!FitsLong(left) || !FitsLong(top) || !FitsLong(right) || !FitsLong(bottom)) return false;
  // What the window shows around the picture is kept for exposures.
  const bool moved = !ServedShown() || QRect(m_servedAt, m_served.size()) != written;
  if (moved) FoldServed();
  if (m_pictures == nullptr) m_pictures = m_server.MakePictures();
  std::uint8_t* bits = m_pictures != nullptr ? m_pictures->Next(*native, written.size()) : nullptr;
  if (bits == nullptr) return false;
  bool fresh = false;
  if (moved) {
    m_presented = Picture();
    fresh = m_presented.size() != m_client.size();
    if (fresh) {
      m_presented = QImage(m_client.size(), QImage::Format_RGB32);
      if (m_presented.isNull()) return false;
      m_presented.fill(Qt::black);
    }
  }
  WatchExposures(*native);
  const RECT dest{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
  const RECT clip{0, 0, written.width(), written.height()};
  BlitPixels(blit.from, blit.source,
             PixelView{bits, written.width(), written.height(), written.width() * 4, PixelFormat::Xrgb8888, true},
             dest, clip, nullptr, blit.scratch);
  m_served = m_pictures->Send(m_client.mapTo(frame, written.topLeft()));
  m_servedAt = written.topLeft();
  m_stored = {};
  if (fresh) m_client.repaint();  // around the picture, the window shows black from here on
  return true;
}

// Scales straight into the client's part of the window's backing store and flushes the written part
// to the screen. The store holds what the client area shows (earlier presentations, or what the
// client area painted), so a keyed or partial blit lands where it should. False, having written
// nothing, when there is no backing store picture that takes the pixels as they are.
bool Presenter::PresentThroughBackingStore(const Blit& blit, const QRect& written) {
  QWidget* top = m_client.window();
  QBackingStore* store = top->backingStore();
  QWindow* native = top->windowHandle();
  if (store == nullptr || native == nullptr) return false;
  const QPoint offset = m_client.mapTo(top, QPoint(0, 0));
  const QRect whole(offset, m_client.size());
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
  const bool inPlace = m_server.ReadsInPlace(bits);
  m_server.WaitUntilPictureTaken();
  store->beginPaint(inPlace ? QRegion() : region);
  if (WindowImage(*top, *native) != image || image->constBits() != bits || image->size() != size) {
    store->endPaint();  // the store made itself a new picture: the window repaints
    return false;
  }
  const auto pitch = static_cast<int>(image->bytesPerLine());
  std::uint8_t* origin = image->bits() + static_cast<std::ptrdiff_t>(offset.y()) * pitch +
                         static_cast<std::ptrdiff_t>(offset.x()) * 4;
  blit.Into(origin, m_client.width(), m_client.height(), pitch);
  store->endPaint();
  store->flush(region, native);
  m_server.PictureSent();
  m_stored = {bits, size};
  m_presented = QImage();
  return true;
}

// Blits into the presenter's own picture and repaints the written part of the client area from it; a
// picture made anew (black, client-sized) repaints the whole client area. False when it can't be had.
bool Presenter::PresentByRepaint(const Blit& blit, const QRect& written) {
  const bool fresh = m_presented.size() != m_client.size();
  if (fresh) {
    m_presented = QImage(m_client.size(), QImage::Format_RGB32);
    if (m_presented.isNull()) return false;
    m_presented.fill(Qt::black);
  }
  m_stored = {};
  blit.Into(m_presented.bits(), m_presented.width(), m_presented.height(), static_cast<int>(m_presented.bytesPerLine()));
  const QRect repainted = fresh ? m_client.rect() : written;
  // A region made from a rectangle allocates; the same part as last time reuses the one made then.
  if (m_repainted.boundingRect() != repainted) m_repainted = QRegion(repainted);
  m_client.repaint(m_repainted);
  return true;
}

bool Presenter::HeldByStore() const {
  // The store is asked for its picture only once a presentation went into it: before its first paint
  // Qt's Wayland store has no picture, and asking for one crashes.
  if (m_stored.bits == nullptr) return false;
  const QImage* picture = BackingStorePicture(m_client);
  return picture != nullptr && picture->constBits() == m_stored.bits && picture->size() == m_stored.size;
}

QRect Presenter::Paint(QPainter& painter, const QRect& area) const {
  // What went out from the window's own pictures, and what lay around it, is not shown once the
  // window has been resized: black until the next presentation, as a store made anew shows.
  if (!m_served.isNull() && !ServedShown()) return QRect();
  const QRect shown = area & m_presented.rect();
  if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), m_presented, shown);
  const QRect served = area & QRect(m_servedAt, m_served.size());
  if (!served.isEmpty()) painter.drawImage(served.topLeft(), m_served, served.translated(-m_servedAt));
  return shown;
}

QImage Presenter::Picture(const QRect& area) const {
  if (!m_served.isNull()) {
    if (!ServedShown()) return QImage();
    const QRect whole = area.isNull() ? m_presented.rect() : area & m_presented.rect();
    QImage picture = m_presented.copy(whole);
    QPainter painter(&picture);
    painter.drawImage(m_servedAt - whole.topLeft(), m_served);
    return picture;
  }
  if (!HeldByStore()) return m_presented.copy(area);
  const QImage& store = *BackingStorePicture(m_client);
  // The store's picture read as it is written: 32 bits a pixel, the top byte unused.
  const QImage pixels(store.constBits(), store.width(), store.height(), store.bytesPerLine(), QImage::Format_RGB32);
  const QRect whole(m_client.mapTo(m_client.window(), QPoint(0, 0)), m_client.size());
  return pixels.copy(area.isNull() ? whole : area.translated(whole.topLeft()) & whole);
}

QImage PresentedPicture(HWND window, const QRect& area) {
  const QWidget* client = ClientWidget(window);
  const Presenter* presenter = client != nullptr ? Presenter::Find(*client) : nullptr;
  return presenter != nullptr ? presenter->Picture(area) : QImage();
}

}  // namespace platform::ddraw
