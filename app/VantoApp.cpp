// CVantoApp: start-up through the single document template, and one frame per idle call.
// `theApp` is the program's one application object; the entry point reaches it through the framework.
#include "app/VantoApp.h"

#include "app/MainFrame.h"
#include "app/VantoDoc.h"
#include "platform/framework/document/doc_template.h"
#include "res/resource.h"
#include "viewer/VantoView.h"

CVantoApp theApp;

BEGIN_MESSAGE_MAP(CVantoApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CVantoApp::CVantoApp() = default;

BOOL CVantoApp::InitInstance() {
  AfxEnableControlContainer();
  Enable3dControlsStatic();
  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);

  AddDocTemplate(new CSingleDocTemplate(IDR_MAIN_WINDOW, RUNTIME_CLASS(CVantoDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(CVantoView)));

  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  if (!ProcessShellCommand(commandLine)) return FALSE;

  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

BOOL CVantoApp::OnIdle(LONG idleCount) {
  CWinApp::OnIdle(idleCount);
  auto* frame = static_cast<CMainFrame*>(AfxGetMainWnd());
  if (frame == nullptr) return FALSE;
  auto* view = static_cast<CVantoView*>(frame->GetActiveView());
  if (view == nullptr) return FALSE;
  return view->RenderFrame();
}
