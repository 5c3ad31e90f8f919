// A small document/frame/view program for framework tests: every class writes what happens to it
// into one log, so tests can check the order of creation, messages, routing and destruction.
// Its resources (description string, menu) are registered under kTestResource.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/document/doc_template.h"
#include "platform/framework/document/document.h"
#include "platform/framework/windows/frame_wnd.h"
#include "platform/framework/document/view.h"
#include "platform/framework/application/win_app.h"

namespace recording {

constexpr int kTestResource = 7000;
// Commands, each handled by exactly one class on the route, but kShared by view and frame both.
constexpr int kViewCommand = 40001;
constexpr int kDocumentCommand = 40002;
constexpr int kFrameCommand = 40003;
constexpr int kAppCommand = 40004;
constexpr int kUnhandledCommand = 40005;
constexpr int kSharedCommand = 40006;

std::vector<std::string>& Log();
void RegisterTestResources();

class Document : public CDocument {
  DECLARE_DYNCREATE(Document)

 public:
  ~Document() override;
  void OnDocumentCommand();

 protected:
  DECLARE_MESSAGE_MAP()
};

class Frame : public CFrameWnd {
  DECLARE_DYNCREATE(Frame)

 public:
  static inline bool failCreate = false;
  ~Frame() override;
  void OnFrameCommand();
  void OnSharedCommand();

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnActivateApp(BOOL active, DWORD threadId);
  DECLARE_MESSAGE_MAP()
};

class View : public CView {
  DECLARE_DYNCREATE(View)

 public:
  ~View() override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void OnViewCommand();
  void OnSharedCommand();

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
  DECLARE_MESSAGE_MAP()
};

class App : public CWinApp {
 public:
  App();
  void OnAppCommand();

 protected:
  DECLARE_MESSAGE_MAP()
};

}  // namespace recording
