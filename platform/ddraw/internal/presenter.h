// Inside the DirectDraw layer only: a window's presenter, which puts each frame into the window's
// client area and keeps what the window shows of it, so that the client area can paint it again.
// A frame goes, by the first way that takes it:
//  - a picture of 2 MiB or more without a key (full screen), to the display server from two pictures
//    of the window's own where the server takes them (internal/display_server.h); what the window
//    shows around it is kept in the presenter's own picture, and once frames go another way again
//    the last picture sent is folded into it;
//  - straight into the client's part of the window's backing store, flushed, so the picture is on
//    screen when the blit returns; the store keeps it, and the client area paints nothing over it;
//  - where there is no backing store picture to write into (not shown yet, resized but not yet
//    repainted, scaled, translucent or not raster), into the presenter's own picture, and the
//    client area is repainted from it.
// Through the store no paint event is sent: a frame never reaches the widgets' paint code (the
// view's WM_PAINT is for exposure only).
// The presenter is made at a window's first presentation, as a child of its client widget, and goes
// with it; a frame window's client area shows it (window_qt.h).
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/ddraw/internal/ddraw_internal.h"
#include "platform/ddraw/internal/display_server.h"
#include "platform/win32/internal/window_qt.h"

namespace platform::ddraw {

// True when `value` can be a RECT's coordinate.
inline bool FitsLong(std::int64_t value) {
  return value >= std::numeric_limits<LONG>::min() && value <= std::numeric_limits<LONG>::max();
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

class Presenter final : public QObject, public PresentedPixels {
 public:
  // The presenter of the client widget, made at its first presentation.
  static Presenter& Of(QWidget& client);
  // The presenter of the client widget, or null while nothing was presented into it.
  static Presenter* Find(const QWidget& client);

  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Blits the written part (client coordinates) into the client area. False, having shown nothing,
  // when no picture to write into can be had.
  bool Present(const Blit& blit, const QRect& written);

  // A copy of what was last presented into the client area (of its part `area` in client
  // coordinates, all of it when null), RGB32; null when nothing was, or the picture that held it is
  // gone.
  QImage Picture(const QRect& area = QRect()) const;
  // True while the last picture went out from the window's own pictures.
  bool SentFromOwnPictures() const { return !m_served.isNull(); }

  bool HeldByStore() const override;
  QRect Paint(QPainter& painter, const QRect& area) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit Presenter(QWidget& client);

  // The ways a frame goes, tried in this order; each is false, having shown nothing, where it can't.
  bool PresentThroughServerPictures(const Blit& blit, const QRect& written);
  bool PresentThroughBackingStore(const Blit& blit, const QRect& written);
  bool PresentByRepaint(const Blit& blit, const QRect& written);
  void FoldServed();
  bool ServedShown() const;
  void WatchExposures(QWindow& window);

  QWidget& m_client;  // the parent
  DisplayServer& m_server;
  bool m_paintsClientArea = false;  // the client area shows what the presenter paints: a frame window's
  // The backing store picture that took the last presentation, told apart from any that replaced it.
  struct {
    const uchar* bits = nullptr;
    QSize size;
  } m_stored;
  QImage m_presented;   // client-sized, RGB32: the last presentation when the store could not take it
  QRegion m_repainted;  // the part the last presentation repainted, kept so that repeating it allocates nothing
  std::unique_ptr<ServerPictures> m_pictures;  // made for the first large presentation
  QImage m_served;  // the last picture sent from `m_pictures`, at `m_servedAt` in the client area; null when none
  QPoint m_servedAt;
  QPointer<QWindow> m_watched;  // whose exposures repaint the client area while `m_served` is shown
};

// What was last presented into the window's client area, as Presenter::Picture; null when nothing was.
QImage PresentedPicture(HWND window, const QRect& area = QRect());

}  // namespace platform::ddraw
