// The client area widget of a window handle and the lookup of a handle's client widget.
// The client area paints only what was presented into its handle; everything else is black. It is
// opaque, so Qt never fills a background under it between frames.
#include "platform/win32/internal/window_qt.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

ClientArea::ClientArea(HWND__* handle, QWidget* parent) : QWidget(parent), m_handle(handle) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

void ClientArea::paintEvent(QPaintEvent* event) {
  if (!m_painter.begin(this)) return;
  const QImage& presented = m_handle->presented;
  const QRect shown = event->rect() & presented.rect();
  if (!shown.isEmpty()) m_painter.drawImage(shown.topLeft(), presented, shown);
  if (shown != event->rect()) {
    const QRegion uncovered = QRegion(event->rect()) - QRegion(shown);
    for (const QRect& rect : uncovered) m_painter.fillRect(rect, Qt::black);
  }
  m_painter.end();
}

QWidget* ClientWidget(HWND window) { return window != nullptr ? window->client.data() : nullptr; }

}  // namespace platform
