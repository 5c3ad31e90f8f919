// Messages to windows and to the loop: SendMessageA delivers at once to the framework object bound
// to the window (0 when there is none); PostQuitMessage leaves the quit message for the message loop
// and wakes it.
#include <QAbstractEventDispatcher>

#include "platform/framework/internal/quit_message.h"
#include "platform/framework/windows/wnd.h"
#include "platform/win32/user.h"

namespace {

struct QuitMessage {
  bool posted = false;
  int exitCode = 0;
};

QuitMessage g_quit;

}  // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandle(window);
  return wnd != nullptr ? wnd->WindowProc(message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) {
  g_quit = {true, exitCode};
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

namespace platform {

bool QuitPosted() { return g_quit.posted; }

int TakeQuit() {
  const int exitCode = g_quit.exitCode;
  g_quit = {};
  return exitCode;
}

}  // namespace platform
