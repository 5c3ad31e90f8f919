// CVantoApp: the application object. Registers the single document template, processes the command
// line (its options through CVantoCommandLineInfo) and drives all rendering from the idle hook: each idle call composes one frame through the
// main window's active view. Exactly one exists, `theApp`, with static storage.
#pragma once

#include "platform/framework/application/win_app.h"

class CVantoApp : public CWinApp {
 public:
  CVantoApp();

  // Answers --help, --version and a usage error, before any display is opened.
  BOOL InitApplication() override;
  BOOL InitInstance() override;
  // The base housekeeping, the windows the command line asks for once the application is active,
  // then one frame: the view's RenderFrame result (0 when there is no view).
  BOOL OnIdle(LONG idleCount) override;

  // The About box; a command that runs a dialog is defined beside it, in dialogs/AboutCommand.cpp.
  void OnAppAbout();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // --exact and --fullscreen wait for the first idle call while active: by then the window manager
  // has framed the window, which would otherwise undo the sizes they set.
  BOOL m_startPixelExact = FALSE;
  BOOL m_startFullScreen = FALSE;
};

extern CVantoApp theApp;
