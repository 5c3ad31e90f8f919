// CWinApp: the one application object. It owns the document templates, keeps the settings and the
// recent-file list under a settings key, processes the command line and runs the message loop with
// its idle hook. AfxWinInit prepares it before InitInstance; the entry point then runs it.
// The loop is our own: OnIdle(0), OnIdle(1), ... while the queue is empty and OnIdle asks for more;
// the count restarts after an input or window event or an activation change (message_loop.cpp); no idle call
// while a menu is open (modal runs have their own loops); a blocking wait once idle work is done.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/windows/cmd_target.h"
#include "platform/framework/application/command_line_info.h"
#include "platform/win32/window_styles.h"

class CDocTemplate;
class CDocument;
class CWnd;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // There is exactly one; a second one fails loudly. Without a name the application takes string
  // AFX_IDS_APP_TITLE at AfxWinInit.
  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Hooks.
  // Before Qt opens the display, with m_arguments already holding the command line (without Qt's own
  // options): FALSE ends the program at once, with the code of a quit message it posted, else 1.
  virtual BOOL InitApplication();
  virtual BOOL InitInstance();
  virtual int Run();                   // returns ExitInstance()
  virtual BOOL OnIdle(LONG idleCount);  // base: menu states at 0, deferred deletions at 1; TRUE below 2
  virtual int ExitInstance();           // writes the recent-file list back; returns the quit code

  // Settings in ~/.config/<application>/<application>.conf (lower case) under a key, taken over once
  // from the key's own folder, ~/.config/<key>/<Application>.conf; without a key in <Application>.ini.
  void SetRegistryKey(LPCSTR key);
  // Reads the recent-file list (section "Recent File List", File1..FileN) and "Settings/PreviewPages".
  void LoadStdProfileSettings(UINT maxRecentFiles = 4);
  // Three-dimensional dialog controls: always there; does nothing and returns TRUE.
  BOOL Enable3dControlsStatic();

  // Takes ownership of the template.
  void AddDocTemplate(CDocTemplate* docTemplate);
  void ParseCommandLine(CCommandLineInfo& info);
  // FileNew sends ID_FILE_NEW through the command table; FileOpen opens the named document.
  // FALSE when no main window came about.
  BOOL ProcessShellCommand(CCommandLineInfo& info);
  CDocument* OpenDocumentFile(LPCSTR path);
  // Adds a full path at the front of the recent-file list (once, newest first).
  virtual void AddToRecentFileList(LPCSTR path);

  // The framework's commands, for the program's command table.
  void OnFileNew();
  void OnFileOpen();

  CWnd* m_pMainWnd = nullptr;
  std::string m_appName;
  std::string m_registryKey;
  int m_nCmdShow = SW_SHOWNORMAL;  // how the main window is first shown
  std::vector<std::string> m_arguments;     // the command line, program name first, without Qt's options
  std::vector<std::string> m_recentFiles;   // newest first
  UINT m_maxRecentFiles = 0;                // 0 until LoadStdProfileSettings
  int m_previewPages = 0;
  int m_exitCode = 0;                       // the code of the quit message that ended Run

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

// The application object, or null before it is constructed.
CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();
// Framework initialisation: the command line (without Qt's options) and the application's name. TRUE
// on success.
BOOL AfxWinInit(CWinApp* app, int argc, char** argv);
// The end of the process: destroys the main window if the program left it open (after the quit
// message), with its document and views, and frees what was deleted later.
void AfxWinTerm();
// Dialogs may host ActiveX controls: there are none here, so it does nothing.
void AfxEnableControlContainer();
// A message box owned by the main window, with the application's name as caption.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK);
