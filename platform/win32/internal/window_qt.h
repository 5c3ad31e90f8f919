// Inside the platform only: what a window handle stands for, in Qt terms.
// A window handle names a widget and the widget that covers its client area (for a frame window the
// area below the menu bar; for any other window the widget itself). Pixels that the primary surface
// presents into a window are kept in `presented` and painted by its ClientArea.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "platform/win32/win32_types.h"

class CWnd;

struct HWND__ {
  QPointer<QWidget> window;
  QPointer<QWidget> client;
  CWnd* wnd = nullptr;  // the framework object bound to the window, if any; SendMessageA goes there
  QImage presented;     // client-sized, RGB32; null until something is presented
  QRegion repainted;    // the part the last presentation repainted, kept so that repeating it allocates nothing
};

namespace platform {

// The client area of a frame window: paints what was presented into its window handle and nothing
// else. Opaque, so that a repaint never shows a background between frames. Its painter is kept from
// one paint event to the next: made once, it is only begun and ended per frame.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(HWND__* handle, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HWND__* m_handle;
  QPainter m_painter;  // active only inside paintEvent
};

// The widget that holds the handle's client area, or null when the window is gone.
QWidget* ClientWidget(HWND window);

}  // namespace platform
