// The process entry point: Qt, the program's resources and its one application object (which
// exists already, with static storage), then InitInstance and the message loop. The exit code is
// the quit message's code, or 1 when InitInstance fails. Whatever the program left open is closed before Qt goes.
#include <QApplication>

#include <cstdio>

#include "platform/framework/resources/resources.h"
#include "platform/framework/application/win_app.h"
#include "platform/framework/windows/wnd.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  // Lets a Wayland compositor match the window to its desktop entry (X11 goes by the window class).
  QGuiApplication::setDesktopFileName(QStringLiteral(VANTO_APP_ID));
  CWinApp* app = AfxGetApp();
  if (app == nullptr) {
    std::fputs("There is no application object.\n", stderr);
    return 1;
  }
  platform::RegisterProgramResources();
  AfxWinInit(app, argc, argv);
  int exitCode;
  if (app->InitInstance()) {
    exitCode = app->Run();
  } else {
    if (CWnd* main = AfxGetMainWnd()) main->DestroyWindow();
    app->ExitInstance();
    exitCode = 1;  // a start that failed is no success
  }
  AfxWinTerm();
  return exitCode;
}
