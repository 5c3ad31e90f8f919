// Inside the platform only: what a window handle stands for, in Qt terms.
// A window handle names a widget and the widget that covers its client area (for a frame window the
// area below the menu bar; for any other window the widget itself). Pixels that the primary surface
// presents into a window are kept in `presented` and painted by its ClientArea.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/win32/win32_types.h"

class CWnd;

struct HWND__ {
  QPointer<QWidget> window;
  QPointer<QWidget> client;
  CWnd* wnd = nullptr;  // the framework object bound to the window, if any; SendMessageA goes there
  QImage presented;     // client-sized, RGB32; null until something is presented
};

namespace platform {

// The client area of a frame window: paints what was presented into its window handle and nothing
// else. Opaque, so that a repaint never shows a background between frames.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(HWND__* handle, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HWND__* m_handle;
};

// The widget that holds the handle's client area, or null when the window is gone.
QWidget* ClientWidget(HWND window);

}  // namespace platform
