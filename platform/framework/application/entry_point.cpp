// The process entry point: Qt, the program's resources and its one application object (which
// exists already, with static storage), then InitInstance and the message loop. The exit code is
// the quit message's code, or 1 when InitInstance fails. Whatever the program left open is closed before Qt goes.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/framework/internal/qt_translations.h"
#include "platform/framework/resources/resources.h"
#include "platform/framework/application/win_app.h"
#include "platform/framework/windows/wnd.h"

namespace {

// Qt's messages while it connects to the display. When no display can be used, Qt ends with a fatal
// message after a few warnings; the user gets one plain line and status 1 instead. Otherwise the
// held messages go on to Qt's own handler.
struct HeldMessage {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};
std::vector<HeldMessage> g_held;
QtMessageHandler g_qtHandler = nullptr;

void HoldStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs("Vanto needs a graphical display (X11 or Wayland) and could not open one; "
               "to try it without one, start it under xvfb-run (xvfb-run -a vanto).\n", stderr);
    std::_Exit(1);
  }
  g_held.push_back({type, context.file, context.line, context.function, context.category, text});
}

void PassOnHeldMessages() {
  qInstallMessageHandler(g_qtHandler);
  for (const HeldMessage& held : g_held) {
    g_qtHandler(held.type, QMessageLogContext(held.file, held.line, held.function, held.category), held.text);
  }
  g_held.clear();
}

}  // namespace

int main(int argc, char** argv) {
  g_qtHandler = qInstallMessageHandler(HoldStartUpMessage);
  QApplication qt(argc, argv);
  PassOnHeldMessages();
  platform::InstallQtTranslations(QLocale());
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
