// CWinApp: the one application object, its document templates, the command line and the framework's
// new and open commands.
#include "platform/framework/application/win_app.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/framework/document/doc_template.h"
#include "platform/framework/dialogs/file_dialog.h"
#include "platform/framework/windows/frame_wnd.h"
#include "platform/framework/application/framework_ids.h"
#include "platform/framework/internal/modal_run.h"
#include "platform/framework/internal/program_arguments.h"
#include "platform/framework/resources/resources.h"

namespace {

// Keeps the one application object within reach and takes the program from its arguments to an
// open document. The constructor stores the object in g_app, through which AfxGetApp,
// AfxGetMainWnd and the message box find it. AfxWinInit fills in the arguments and the name,
// ParseCommandLine feeds the arguments to a CCommandLineInfo, and ProcessShellCommand acts on the
// result. New and open both end at the first document template, so one must be added before either
// is asked for.
CWinApp* g_app = nullptr;

}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) {
  // The application object has static storage, so this runs before main has a QApplication that
  // could show a message box.
  if (g_app != nullptr) {
    std::fputs("CWinApp: a second application object was constructed\n", stderr);
    std::abort();
  }
  g_app = this;
  if (appName != nullptr) m_appName = appName;
}

CWinApp::~CWinApp() { g_app = nullptr; }

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

// TRUE asks the message loop for another idle call: 0 refreshes the menus and asks for 1, which
// frees deferred objects and lets the loop block.
BOOL CWinApp::OnIdle(LONG idleCount) {
  if (idleCount == 0) {
    // The main window may be some other kind of CWnd, so the kind is checked before the cast.
    if (CWnd* main = m_pMainWnd; main != nullptr && main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
      static_cast<CFrameWnd*>(main)->UpdateMenuStates();
    }
    return TRUE;
  }
  // Qt leaves deleteLater to its own event loop, but this loop is the framework's, so the
  // deletions are sent by hand; null means for every receiver.
  if (idleCount == 1) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return FALSE;
}

BOOL CWinApp::Enable3dControlsStatic() { return TRUE; }

// The order of adding counts: new and open use the front template.
void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) { m_templates.emplace_back(docTemplate); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  for (std::size_t i = 1; i < m_arguments.size(); ++i) {
    const std::string& argument = m_arguments[i];
    // A lone "-" counts as a file name; "-x" is passed on as the switch "x" and "--x" as "-x".
    const bool flag = argument.size() > 1 && argument[0] == '-';
    info.ParseParam(flag ? argument.c_str() + 1 : argument.c_str(), flag ? TRUE : FALSE,
                    i + 1 == m_arguments.size() ? TRUE : FALSE);
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // The command table goes first; OnFileNew is the fallback when no handler takes the command.
      if (!OnCmdMsg(ID_FILE_NEW, 0)) OnFileNew();
      return m_pMainWnd != nullptr ? TRUE : FALSE;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr && m_pMainWnd != nullptr ? TRUE : FALSE;
    case CCommandLineInfo::FileNothing:
      return TRUE;
  }
  return FALSE;
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path) {
  if (m_templates.empty()) {
    std::fputs("CWinApp: no document template has been added\n", stderr);
    return nullptr;
  }
  return m_templates.front()->OpenDocumentFile(path);
}

void CWinApp::AddToRecentFileList(LPCSTR path) {
  if (m_maxRecentFiles == 0) return;
  // Works on the text of the path alone: in /home/u, "a/../b.txt" becomes "/home/u/b.txt", while
  // symbolic links stay unresolved.
  const std::string full = std::filesystem::absolute(path).lexically_normal().string();
  // Removing the path first keeps it unique. With a limit of 4, adding c to a, b, c, d gives c, a,
  // b, d; adding e to a, b, c, d drops d.
  std::erase(m_recentFiles, full);
  m_recentFiles.insert(m_recentFiles.begin(), full);
  if (m_recentFiles.size() > m_maxRecentFiles) m_recentFiles.resize(m_maxRecentFiles);
}

void CWinApp::OnFileNew() {
  if (m_templates.empty()) {
    std::fputs("CWinApp: no document template has been added\n", stderr);
    return;
  }
  m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  // The template's own filter first, when it has one; everything always.
  std::string filter;
  if (!m_templates.empty()) {
    std::string name;
    std::string extension;
    m_templates.front()->GetDocString(name, CDocTemplate::filterName);
    m_templates.front()->GetDocString(extension, CDocTemplate::filterExt);
    // Filters are pairs of label and pattern: "Text" and ".txt" give "Text|*.txt|", and the double
    // bar below ends the list.
    if (!name.empty() && !extension.empty()) filter = name + "|*" + extension + "|";
  }
  filter += "All Files (*.*)|*.*||";
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), m_pMainWnd);
  if (dialog.DoModal() != IDOK) return;
  POSITION position = dialog.GetStartPosition();
  OpenDocumentFile(dialog.GetNextPathName(position).c_str());
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app != nullptr ? g_app->m_pMainWnd : nullptr; }

BOOL AfxWinInit(CWinApp* app, int argc, char** argv) {
  if (app == nullptr) return FALSE;
  // Replaces the list main stored earlier, so changes InitApplication made to it do not last.
  app->m_arguments = platform::PartArguments(argc, argv).program;
  // Without a name of its own the application takes its title string, else the program's file name.
  if (app->m_appName.empty()) {
    // Finds the title only once the program's resources are registered, which main does just
    // before AfxWinInit.
    if (const char* title = platform::FindStringResource(AFX_IDS_APP_TITLE)) {
      app->m_appName = title;
    } else if (!app->m_arguments.empty()) {
      app->m_appName = std::filesystem::path(app->m_arguments[0]).stem().string();
    }
  }
  QCoreApplication::setApplicationName(QString::fromStdString(app->m_appName));
  return TRUE;
}

void AfxWinTerm() {
  // The window goes first, so that deletions deferred while it closes are carried out by the next
  // line, while the QApplication still exists.
  if (CWnd* main = AfxGetMainWnd()) main->DestroyWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AfxEnableControlContainer() {}

int AfxMessageBox(LPCSTR text, UINT type) {
  CWinApp* app = AfxGetApp();
  CWnd* main = AfxGetMainWnd();
  const int result = MessageBoxA(main != nullptr ? main->m_hWnd : nullptr, text,
                                 app != nullptr ? app->m_appName.c_str() : "", type);
  platform::ReactivateMainWindow();
  return result;
}
