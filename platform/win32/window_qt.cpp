// The client area widget of a window handle, the lookup of a handle's client widget, and where the
// last presentation into a handle is found again.
// The client area paints only what was presented into its handle; everything else is black. It is
// opaque, so Qt never fills a background under it between frames, and where the backing store still
// holds the last presentation it paints nothing at all: an exposure or a repaint of the window then
// shows the store's pixels as they are, with nothing composed and nothing copied.
#include "platform/win32/internal/window_qt.h"

#include <QBackingStore>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace platform {

ClientArea::ClientArea(HWND__* handle, QWidget* parent) : QWidget(parent), m_handle(handle) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

void ClientArea::WatchExposures(QWindow& window) {
  if (m_watched == &window) return;
  if (m_watched != nullptr) m_watched->removeEventFilter(this);
  window.installEventFilter(this);
  m_watched = &window;
}

bool ClientArea::eventFilter(QObject* watched, QEvent* event) {
  // Marked for repainting before the window's own handling of the exposure, which then paints it
  // instead of showing the store's pixels as they are.
  if (event->type() == QEvent::Expose && !m_handle->served.isNull()) update();
  return QWidget::eventFilter(watched, event);
}

void ClientArea::paintEvent(QPaintEvent* event) {
  if (StoreHoldsPresentation(*m_handle)) return;
  if (!m_painter.begin(this)) return;
  const QImage& presented = m_handle->presented;
  // What went out from the handle's own pictures, and what lay around it, is not shown once the
  // window has been resized: black until the next presentation, as a store made anew shows.
  const bool resized = !m_handle->served.isNull() && !ServedShown(*m_handle);
  const QRect shown = resized ? QRect() : event->rect() & presented.rect();
  if (!shown.isEmpty()) m_painter.drawImage(shown.topLeft(), presented, shown);
  if (shown != event->rect()) {
    const QRegion uncovered = QRegion(event->rect()) - QRegion(shown);
    for (const QRect& rect : uncovered) m_painter.fillRect(rect, Qt::black);
  }
  const QRect served = event->rect() & QRect(m_handle->servedAt, m_handle->served.size());
  if (!served.isEmpty() && !resized) {
    m_painter.drawImage(served.topLeft(), m_handle->served, served.translated(-m_handle->servedAt));
  }
  m_painter.end();
}

QWidget* ClientWidget(HWND window) { return window != nullptr ? window->client.data() : nullptr; }

QImage* BackingStorePicture(const QWidget& widget) {
  QBackingStore* store = widget.window()->backingStore();
  QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  return static_cast<QImage*>(device);
}

bool StoreHoldsPresentation(const HWND__& window) {
  // The store is asked for its picture only once a presentation went into it: before its first paint
  // Qt's Wayland store has no picture, and asking for one crashes.
  if (window.stored.bits == nullptr) return false;
  const QWidget* client = window.client.data();
  const QImage* picture = client != nullptr ? BackingStorePicture(*client) : nullptr;
  return picture != nullptr && picture->constBits() == window.stored.bits && picture->size() == window.stored.size;
}

bool ServedShown(const HWND__& window) {
  return !window.served.isNull() && window.client != nullptr && window.presented.size() == window.client->size();
}

QImage PresentedPicture(const HWND__& window, const QRect& area) {
  if (!window.served.isNull()) {
    if (!ServedShown(window)) return QImage();
    const QRect whole = area.isNull() ? window.presented.rect() : area & window.presented.rect();
    QImage picture = window.presented.copy(whole);
    QPainter painter(&picture);
    painter.drawImage(window.servedAt - whole.topLeft(), window.served);
    return picture;
  }
  if (!StoreHoldsPresentation(window)) return window.presented.copy(area);
  const QWidget& client = *window.client;
  const QImage& store = *BackingStorePicture(client);
  // The store's picture read as it is written: 32 bits a pixel, the top byte unused.
  const QImage pixels(store.constBits(), store.width(), store.height(), store.bytesPerLine(), QImage::Format_RGB32);
  const QRect whole(client.mapTo(client.window(), QPoint(0, 0)), client.size());
  return pixels.copy(area.isNull() ? whole : area.translated(whole.topLeft()) & whole);
}

}  // namespace platform
