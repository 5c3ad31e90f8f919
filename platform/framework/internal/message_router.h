// Inside the platform only: the application-wide event filter of the framework. It turns Qt's
// application activation into WM_ACTIVATEAPP for every top-level framework window, and tells the
// message loop whether a message arrived that restarts the idle count: a change of activation, or an
// event from the window system other than painting, exposure or a mouse move to the same place.
// Internal events (timers, meta-calls, layout requests, deferred deletions) do not count.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QObject>
#include <QPointF>

namespace platform {

class MessageRouter final : public QObject {
 public:
  // The router of the running application, installed on it the first time it is asked for.
  static MessageRouter& Instance();

  // Whether such a message arrived since the last call.
  bool TakeWake();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit MessageRouter(QObject* application);
  static void SendActivateApp(bool active);

  bool m_wake = true;
  QPointF m_lastMousePosition{-1, -1};
};

}  // namespace platform
