// The process entry point: Qt, the program's resources and its one application object (which
// exists already, with static storage), then InitInstance and the message loop. The exit code is
// the quit message's code, or 1 when InitInstance fails. Before all that, InitApplication may end the
// program with the code of a quit message it posted (an answer to the command line) without Qt ever
// connecting to a display. Qt is given its own options only, the program every other argument.
// Whatever the program left open is closed before Qt goes.
#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/framework/internal/program_arguments.h"
#include "platform/framework/internal/qt_translations.h"
#include "platform/framework/internal/quit_message.h"
#include "platform/framework/resources/resources.h"
#include "platform/framework/application/win_app.h"
#include "platform/framework/windows/wnd.h"

namespace {

// Qt's messages while it connects to the display. When no display can be used, Qt ends with a fatal
// message after a few warnings; the user gets one plain line and status 1 instead: that there is no
// display when no variable names one, else which display could not be used and Qt's own reason (a
// missing platform plugin, say). Otherwise the held messages go on to Qt's own handler.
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

// The variables that name a display, as "WAYLAND_DISPLAY=wayland-0, DISPLAY=:0"; empty when none does.
QString NamedDisplays() {
  QStringList named;
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty()) named << QStringLiteral("%1=%2").arg(QLatin1String(variable), value);
  }
  return named.join(QStringLiteral(", "));
}

// What Qt said before it gave up, on one line: its warnings, then of its final message the plugins
// it has (the rest of that message is the same whatever the reason).
QString QtReason(const QString& fatal) {
  QStringList said;
  for (const HeldMessage& held : g_held) {
    if (held.type != QtDebugMsg && held.type != QtInfoMsg) said << held.text.simplified();
  }
  const QString ending = fatal.simplified();
  const qsizetype plugins = ending.indexOf(QStringLiteral("Available platform plugins"));
  said << (plugins >= 0 ? ending.mid(plugins) : ending);
  return said.join(QStringLiteral("; "));
}

void HoldStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const QString displays = NamedDisplays();
    const std::string program = platform::ProgramName();
    if (displays.isEmpty()) {
      std::fprintf(stderr, "%s: Vanto needs a graphical display (X11 or Wayland) and could not open one; "
                   "to try it without one, start it under xvfb-run (xvfb-run -a vanto).\n", program.c_str());
    } else {
      std::fprintf(stderr, "%s: could not use the graphical display named by %s; Qt says: %s\n", program.c_str(),
                   qPrintable(displays), qPrintable(QtReason(text)));
    }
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
  CWinApp* app = AfxGetApp();
  if (app == nullptr) {
    std::fputs("There is no application object.\n", stderr);
    return 1;
  }
  // What the command line asks that needs no display (help, say) is answered before Qt opens one.
  const platform::PartedArguments parted = platform::PartArguments(argc, argv);
  app->m_arguments = parted.program;
  if (!app->InitApplication()) return platform::QuitPosted() ? platform::TakeQuit() : 1;

  // Qt keeps pointers into its argv for as long as it runs.
  std::vector<std::string> qtArguments = parted.qt;
  std::vector<char*> qtArgv;
  for (std::string& argument : qtArguments) qtArgv.push_back(argument.data());
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(qtArguments.size());
  g_qtHandler = qInstallMessageHandler(HoldStartUpMessage);
  QApplication qt(qtArgc, qtArgv.data());
  PassOnHeldMessages();
  platform::InstallQtTranslations(QLocale());
  // Lets a Wayland compositor match the window to its desktop entry (X11 goes by the window class).
  QGuiApplication::setDesktopFileName(QStringLiteral(VANTO_APP_ID));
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
