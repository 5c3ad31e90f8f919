// Inside the platform only: what a window handle stands for, in Qt terms.
// A window handle names a widget and the widget that covers its client area (for a frame window the
// area below the menu bar; for any other window the widget itself). What was presented into a window
// belongs to whoever presented it (the DirectDraw layer's presenter); a frame's client area only asks
// it what to paint, through one hook.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/win32/win32_types.h"

class CWnd;

struct HWND__ {
  QPointer<QWidget> window;
  QPointer<QWidget> client;
  CWnd* wnd = nullptr;  // the framework object bound to the window, if any; SendMessageA goes there
  bool tracksLeave = false;  // WM_MOUSELEAVE asked for (TrackMouseEvent) and not yet sent
};

namespace platform {

// What was presented into a window, as its client area shows it: the hook by which the one that
// presents (DirectDraw) paints it.
class PresentedPixels {
 public:
  // True while the window's backing store itself holds what was presented: then nothing is painted,
  // and an exposure or a repaint shows the store's pixels as they are.
  virtual bool HeldByStore() const = 0;
  // Paints what was presented within `area` of the client area, and returns the part painted.
  virtual QRect Paint(QPainter& painter, const QRect& area) const = 0;

 protected:
  ~PresentedPixels() = default;
};

// The client area of a frame window: shows what was presented into its window and nothing else,
// black where nothing was. Opaque, so that a repaint never shows a background between frames. Its
// painter is kept from one paint event to the next: made once, it is only begun and ended per paint.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent = nullptr);

  // Shows `presented` from now on. Kept, not owned: the one that presents keeps it while the client
  // area lives.
  void Show(const PresentedPixels& presented);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const PresentedPixels* m_presented = nullptr;  // null until something is presented
  QPainter m_painter;                            // active only inside paintEvent
};

// The widget that holds the handle's client area, or null when the window is gone.
QWidget* ClientWidget(HWND window);

}  // namespace platform
