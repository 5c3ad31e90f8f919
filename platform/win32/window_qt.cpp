// The client area widget of a window handle, and the lookup of a handle's client widget.
// The client area paints only what was presented into its window; everything else is black. It is
// opaque, so Qt never fills a background under it between frames, and where the backing store still
// holds the last presentation it paints nothing at all: an exposure or a repaint of the window then
// shows the store's pixels as they are, with nothing composed and nothing copied.
#include "platform/win32/internal/window_qt.h"

#include <QPaintEvent>
#include <QRegion>

namespace platform {

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

void ClientArea::Show(const PresentedPixels& presented) { m_presented = &presented; }

void ClientArea::paintEvent(QPaintEvent* event) {
  if (m_presented != nullptr && m_presented->HeldByStore()) return;
  if (!m_painter.begin(this)) return;
  const QRect painted = m_presented != nullptr ? m_presented->Paint(m_painter, event->rect()) : QRect();
  if (painted != event->rect()) {
    const QRegion uncovered = QRegion(event->rect()) - QRegion(painted);
    for (const QRect& rect : uncovered) m_painter.fillRect(rect, Qt::black);
  }
  m_painter.end();
}

QWidget* ClientWidget(HWND window) { return window != nullptr ? window->client.data() : nullptr; }

}  // namespace platform
