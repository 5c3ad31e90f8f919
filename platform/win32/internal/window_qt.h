// Inside the platform only: what a window handle stands for, in Qt terms.
// A window handle names a widget and the widget that covers its client area (for a frame window the
// area below the menu bar; for any other window the widget itself). Pixels that the primary surface
// presents into a window are written into the window's backing store picture, which keeps them for
// exposures; only where the store can't take them are they kept in `presented` and painted from there
// by its ClientArea. A presentation too large for the store to take quickly goes to the X server from
// pictures of the handle's own (`server`); the last one sent is kept as `served`, over `presented`.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "platform/win32/win32_types.h"

class CWnd;

namespace platform::ddraw {
class ServerPictures;
}

struct HWND__ {
  QPointer<QWidget> window;
  QPointer<QWidget> client;
  CWnd* wnd = nullptr;  // the framework object bound to the window, if any; SendMessageA goes there
  bool tracksLeave = false;  // WM_MOUSELEAVE asked for (TrackMouseEvent) and not yet sent
  // The backing store picture that took the last presentation, told apart from any that replaced it.
  struct {
    const uchar* bits = nullptr;
    QSize size;
  } stored;
  QImage presented;   // client-sized, RGB32: the last presentation when the store could not take it
  QRegion repainted;  // the part the last presentation repainted, kept so that repeating it allocates nothing
  std::shared_ptr<platform::ddraw::ServerPictures> server;  // made for the first large presentation
  QImage served;      // the last picture sent from `server`, at `servedAt` in the client area; null when none
  QPoint servedAt;
};

namespace platform {

// The client area of a frame window: shows what was presented into its window handle and nothing
// else. Where the backing store still holds the last presentation it paints nothing, so that the
// store keeps it; otherwise it paints `presented`, black beyond it, and `served` over both (only
// black once the window has been resized since `served` was sent). Opaque, so that a repaint never
// shows a background between frames. Its painter is kept from one paint event to the next: made
// once, it is only begun and ended per paint. Watching its window's exposures (WatchExposures), it
// has itself repainted on each while `served` is shown, since the store then does not hold what the
// window shows.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(HWND__* handle, QWidget* parent = nullptr);

  void WatchExposures(QWindow& window);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HWND__* m_handle;
  QPainter m_painter;  // active only inside paintEvent
  QPointer<QWindow> m_watched;
};

// The widget that holds the handle's client area, or null when the window is gone.
QWidget* ClientWidget(HWND window);

// The raster picture of the backing store of the widget's top-level window, or null.
QImage* BackingStorePicture(const QWidget& widget);

// True while the window's backing store picture is the one that took the last presentation.
bool StoreHoldsPresentation(const HWND__& window);

// True while the window shows `served` over `presented`: a picture went out from the handle's own
// pictures, and the window has not been resized since.
bool ServedShown(const HWND__& window);

// A copy of what was last presented into the window's client area (of its part `area` in client
// coordinates, all of it when null), RGB32; null when nothing was, or the picture that held it is gone.
QImage PresentedPicture(const HWND__& window, const QRect& area = QRect());

}  // namespace platform
