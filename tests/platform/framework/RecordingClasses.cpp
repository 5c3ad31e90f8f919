// The recording program's classes and resources: each writes what happens to it into the one log.
#include "tests/platform/framework/RecordingClasses.h"

#include "platform/framework/application/framework_ids.h"
#include "platform/framework/resources/resources.h"

namespace recording {

// Keeps one log for the whole process, into which the document, frame, view and application
// classes append a line as they are created, receive messages and commands, and are deleted. The
// application's constructor ties the other three together in a document template, which makes them
// through their runtime classes. Nothing here empties the log, so entries stay until a caller
// clears them.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

void RegisterTestResources() {
  // The first string is split at its newlines into fields by position; the two empty ones hold the
  // places of the file filter's name and extension, so the fields after them keep their meaning.
  // The tables are static because the registry goes on pointing to them.
  static constexpr platform::StringResource kStrings[] = {
      {kTestResource, "Test Frame\nTestDoc\nTest\n\n\nTest.Document\nTest Document"},
      {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
      {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
  };
  static constexpr platform::MenuItemResource kItems[] = {
      {"View", kViewCommand},       {"Document", kDocumentCommand}, {"Frame", kFrameCommand},
      {"App", kAppCommand},         {"Nobody", kUnhandledCommand},  {"Shared", kSharedCommand},
  };
  static constexpr platform::PopupMenuResource kPopups[] = {{"Commands", kItems}};
  static constexpr platform::MenuResource kMenus[] = {{kTestResource, kPopups}};
  platform::RegisterStrings(kStrings);
  platform::RegisterMenus(kMenus);
}

IMPLEMENT_DYNCREATE(Document, CDocument)
BEGIN_MESSAGE_MAP(Document, CDocument)
  ON_COMMAND(kDocumentCommand, OnDocumentCommand)
END_MESSAGE_MAP()
Document::~Document() { Log().push_back("document deleted"); }
void Document::OnDocumentCommand() { Log().push_back("document command"); }

IMPLEMENT_DYNCREATE(Frame, CFrameWnd)
BEGIN_MESSAGE_MAP(Frame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ACTIVATEAPP()
  ON_COMMAND(kFrameCommand, OnFrameCommand)
  ON_COMMAND(kSharedCommand, OnSharedCommand)
END_MESSAGE_MAP()
Frame::~Frame() { Log().push_back("frame deleted"); }
int Frame::OnCreate(LPCREATESTRUCT cs) {
  Log().push_back("frame create");
  // The base runs first, so failCreate fails a frame whose base part was already set up. Returning
  // -1 makes the window's creation fail, and "frame created" is then missing from the log.
  if (CFrameWnd::OnCreate(cs) == -1 || failCreate) return -1;
  Log().push_back("frame created");
  return 0;
}
void Frame::OnDestroy() {
  Log().push_back("frame destroy");
  CFrameWnd::OnDestroy();
}
void Frame::OnActivateApp(BOOL active, DWORD threadId) {
  CFrameWnd::OnActivateApp(active, threadId);
  // Logged after the base call, unlike creation and destruction, so anything the base causes to be
  // logged comes first.
  Log().push_back(active ? "activated" : "deactivated");
}
void Frame::OnFrameCommand() { Log().push_back("frame command"); }
void Frame::OnSharedCommand() { Log().push_back("frame shared"); }

IMPLEMENT_DYNCREATE(View, CView)
BEGIN_MESSAGE_MAP(View, CView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_KEYDOWN()
  ON_COMMAND(kViewCommand, OnViewCommand)
  ON_COMMAND(kSharedCommand, OnSharedCommand)
END_MESSAGE_MAP()
View::~View() { Log().push_back("view deleted"); }
int View::OnCreate(LPCREATESTRUCT cs) {
  Log().push_back("view create");
  return CView::OnCreate(cs);
}
void View::OnDestroy() {
  Log().push_back("view destroy");
  CView::OnDestroy();
}
// The base version is not called, so its default first update does not take place.
void View::OnInitialUpdate() { Log().push_back("view initial update"); }
void View::OnDraw(CDC*) {}
void View::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
  // The key code is written in decimal, so the A key gives "key 65".
  Log().push_back("key " + std::to_string(key));
  CView::OnKeyDown(key, repeatCount, flags);
}
void View::OnViewCommand() { Log().push_back("view command"); }
void View::OnSharedCommand() { Log().push_back("view shared"); }

BEGIN_MESSAGE_MAP(App, CWinApp)
  ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
  ON_COMMAND(kAppCommand, OnAppCommand)
END_MESSAGE_MAP()
App::App() : CWinApp("Recording") {
  AddDocTemplate(new CSingleDocTemplate(kTestResource, RUNTIME_CLASS(Document), RUNTIME_CLASS(Frame),
                                        RUNTIME_CLASS(View)));
}
void App::OnAppCommand() { Log().push_back("app command"); }

}  // namespace recording
