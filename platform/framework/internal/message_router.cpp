// The framework's application-wide event filter: activation messages and idle wake-ups.
#include "platform/framework/internal/message_router.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <utility>

#include "platform/framework/internal/window_handles.h"
#include "platform/win32/user.h"

namespace platform {

namespace {

// Sees the events Qt delivers to objects of the GUI thread and turns them into two results:
// WM_ACTIVATEAPP for top-level framework windows, and a wake flag that TakeWake reads and clears.
// The filter returns false on every path, so Qt still delivers each event. The application owns
// the router, and this QPointer turns null when the router is deleted, so a later Instance() call
// makes a new one.
QPointer<MessageRouter> g_router;

}  // namespace

MessageRouter& MessageRouter::Instance() {
  if (g_router == nullptr) g_router = new MessageRouter(QCoreApplication::instance());
  return *g_router;
}

MessageRouter::MessageRouter(QObject* application) : QObject(application) { application->installEventFilter(this); }

bool MessageRouter::TakeWake() { return std::exchange(m_wake, false); }

void MessageRouter::SendActivateApp(bool active) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (HWND window = HandleOfWidget(widget)) SendMessageA(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
  }
}

bool MessageRouter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A change of the application's activation is a message in its own right, however it came.
  if (watched == QCoreApplication::instance() &&
      (type == QEvent::ApplicationActivate || type == QEvent::ApplicationDeactivate)) {
    // Set before sending, so a handler that calls TakeWake already sees this wake-up.
    m_wake = true;
    SendActivateApp(type == QEvent::ApplicationActivate);
  }
  // Activation is handled above this test because it counts even when the event is not
  // spontaneous.
  if (!event->spontaneous()) return false;
  switch (type) {
    case QEvent::Paint:
    case QEvent::Expose:
    case QEvent::UpdateRequest:
      break;
    case QEvent::MouseMove: {
      const QPointF position = static_cast<QMouseEvent*>(event)->globalPosition();
      // After a move to (10, 10), a second one at (10, 10) leaves the flag alone.
      if (position != m_lastMousePosition) m_wake = true;
      m_lastMousePosition = position;
      break;
    }
    default:
      m_wake = true;
      break;
  }
  return false;
}

}  // namespace platform
