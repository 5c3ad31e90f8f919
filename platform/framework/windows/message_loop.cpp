// The message loop with its idle hook; it ends on the quit message (messages.cpp).
// Each pass drains what is pending, frees what was deleted later, then either calls OnIdle with the
// next count or, once idle work is done, blocks until something arrives. The count restarts when the
// router saw an input or window event from the window system (not a repaint, not a mouse move that
// stays put) or a change of the application's activation; the program's own posted messages do not
// restart it. While a menu is open the loop does not call OnIdle; modal runs never enter this loop.
#include <QAbstractEventDispatcher>
#include <QApplication>

#include "platform/framework/internal/message_router.h"
#include "platform/framework/internal/quit_message.h"
#include "platform/framework/application/win_app.h"

int CWinApp::Run() {
  QApplication::setQuitOnLastWindowClosed(false);
  platform::MessageRouter& router = platform::MessageRouter::Instance();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  LONG idleCount = 0;
  bool idle = true;
  for (;;) {
    while (!platform::QuitPosted() && dispatcher->processEvents(QEventLoop::AllEvents)) continue;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (platform::QuitPosted()) break;
    if (router.TakeWake()) {
      idle = true;
      idleCount = 0;
    }
    if (idle && QApplication::activePopupWidget() == nullptr) {
      if (!OnIdle(idleCount++)) idle = false;
      continue;
    }
    dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
  }
  m_exitCode = platform::TakeQuit();
  return ExitInstance();
}
