// The message loop with its idle hook, and the quit message that ends it.
// Each pass drains what is pending, frees what was deleted later, then either calls OnIdle with the
// next count or, once idle work is done, blocks until something arrives. The count restarts when the
// router saw a message from the window system or one the program posted. While a menu is open the
// loop does not call OnIdle; modal runs never enter this loop.
#include <QAbstractEventDispatcher>
#include <QApplication>

#include "platform/framework/internal/message_router.h"
#include "platform/framework/application/win_app.h"

namespace {

struct QuitMessage {
  bool posted = false;
  int exitCode = 0;
};

QuitMessage g_quit;

}  // namespace

void PostQuitMessage(int exitCode) {
  g_quit = {true, exitCode};
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

int CWinApp::Run() {
  QApplication::setQuitOnLastWindowClosed(false);
  platform::MessageRouter& router = platform::MessageRouter::Instance();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  LONG idleCount = 0;
  bool idle = true;
  for (;;) {
    while (!g_quit.posted && dispatcher->processEvents(QEventLoop::AllEvents)) continue;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (g_quit.posted) break;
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
  m_exitCode = g_quit.exitCode;
  g_quit = {};
  return ExitInstance();
}
