// CVantoApp: start-up through the single document template, and one frame per idle call.
// `theApp` is the program's one application object; the entry point reaches it through the framework.
// The command line's options take effect once the main window is up: the delay, the zoom and the
// background, then the set opened as a drop would open it (with the names read from standard input,
// which is read before the window shows), then playing; the windows at the first idle call while
// the application is active. A name given without an option is the framework's document,
// which shows nothing: one line on standard error says so and how to play it instead.
#include "app/VantoApp.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/HeadlessExport.h"
#include "app/NameListInput.h"
#include "app/StartPaths.h"
#include "app/VantoCommandLineInfo.h"
#include "app/VantoDoc.h"
#include "platform/framework/document/doc_template.h"
#include "platform/win32/user.h"
#include "res/resource.h"
#include "viewer/VantoView.h"

CVantoApp theApp;

BEGIN_MESSAGE_MAP(CVantoApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

namespace {

// The set's paths are made full, as the dialog and a drop give them. One file alone, as a file manager
// hands over the frame it was opened on, stands for its numbered sequence. The picture is set as its
// keys set it. A delay is chosen for the set opened here, so it comes after the opening.
void ApplyStartOptions(const CVantoCommandLineInfo& options, const std::vector<std::string>& inputNames,
                       CVantoView& view) {
  view.m_sheetGrid = options.m_sheet;
  view.m_view.m_zoomStep = CViewSettings::ZoomStepOf(options.m_zoom);
  while (view.m_view.m_background != options.m_background) view.CycleBackground();
  view.m_view.m_naturalOrder = options.m_naturalOrder != FALSE ? 1 : 0;

  const StartPaths start = FindStartPaths(options, inputNames);
  const SubFolders subFolders = options.m_subFolders ? SubFolders::Included : SubFolders::Left;
  if (start.oneNamed) {
    view.OpenFrameSequence(start.paths.front(), subFolders);
  } else if (!start.paths.empty()) {
    view.OpenFilesAndFolders(start.paths, subFolders);
  }
  if (options.m_frameDelay != 0) view.ChooseFrameDelay(options.m_frameDelay);
  if (options.m_play && view.m_loaded != 0) view.m_animating = 1;
}

}  // namespace

CVantoApp::CVantoApp() = default;

BOOL CVantoApp::InitApplication() {
  // Help, the version, a usage error or an export: answered or written, and the program ends with its status.
  CVantoCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  if (commandLine.m_request == CVantoCommandLineInfo::StartUp && commandLine.m_exportPath.empty()) return TRUE;
  PostQuitMessage(commandLine.m_request == CVantoCommandLineInfo::StartUp ? ExportWithoutWindow(commandLine)
                                                                           : commandLine.Answer());
  return FALSE;
}

BOOL CVantoApp::InitInstance() {
  AfxEnableControlContainer();
  Enable3dControlsStatic();
  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);

  AddDocTemplate(new CSingleDocTemplate(IDR_MAIN_WINDOW, RUNTIME_CLASS(CVantoDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(CVantoView)));

  // Its answers were given before the display was opened (InitApplication).
  CVantoCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  // Read to its end before any window shows, as a filter reads its input.
  const std::vector<std::string> inputNames =
      commandLine.m_namesFromInput ? ReadNameList(std::cin, commandLine.m_namesEndWithNul ? '\0' : '\n')
                                   : std::vector<std::string>{};
  const bool started = ProcessShellCommand(commandLine) != FALSE;
  if (const std::string notice = commandLine.DocumentNotice(started); !notice.empty()) {
    std::fprintf(stderr, "%s\n", notice.c_str());
  }
  if (!started) return FALSE;

  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  if (auto* view = static_cast<CVantoView*>(static_cast<CMainFrame*>(m_pMainWnd)->GetActiveView())) {
    ApplyStartOptions(commandLine, inputNames, *view);
  }
  m_startPixelExact = commandLine.m_pixelExact;
  m_startFullScreen = commandLine.m_fullScreen;
  return TRUE;
}

BOOL CVantoApp::OnIdle(LONG idleCount) {
  CWinApp::OnIdle(idleCount);
  auto* frame = static_cast<CMainFrame*>(AfxGetMainWnd());
  if (frame == nullptr) return FALSE;
  if (frame->m_appActive == 1 && (m_startPixelExact || m_startFullScreen)) {
    // As their keys show them, once.
    if (m_startPixelExact) frame->ShowPixelExact(TRUE);
    if (m_startFullScreen) frame->ShowFullScreen(TRUE);
    m_startPixelExact = FALSE;
    m_startFullScreen = FALSE;
  }
  auto* view = static_cast<CVantoView*>(frame->GetActiveView());
  if (view == nullptr) return FALSE;
  return view->RenderFrame();
}
