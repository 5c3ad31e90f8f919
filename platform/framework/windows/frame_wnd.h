// CFrameWnd: a top-level frame window with a caption, a menu bar from the program's resources, an icon
// and one client area, which its view fills. It routes commands to the active view, the view's
// document, itself and the application, in that order, and greys the menu items whose command finds
// no handler on that route. Closing it closes its document, which destroys it.
#pragma once

#include <array>
#include <string>

#include "platform/framework/windows/wnd.h"
#include "platform/win32/window_styles.h"

class CDocTemplate;
class CDocument;
class CView;

// Sent to a frame just before one of its menus opens.
constexpr UINT WM_INITMENUPOPUP = 0x0117;

// What the framework hands a new frame: the view class to create and the document it shows.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Creates the window: title from the resource's description string, menu and icon from the
  // resource, then PreCreateWindow, then WM_CREATE. FALSE when it fails; the frame object is then gone.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                         CCreateContext* context = nullptr);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;  // adds WS_EX_CLIENTEDGE
  // Creates the view of the context (none without one); FALSE when it can't be created.
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context);

  CView* GetActiveView() const { return m_pViewActive; }
  // The view gets the keyboard focus.
  void SetActiveView(CView* view);
  CDocument* GetActiveDocument() const;
  // Makes the view active, sends it its initial update, then shows and activates the frame.
  void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
  virtual void ActivateFrame(int showCommand = -1);
  // TRUE: the frame covers the whole screen, without caption, borders and menu bar (F10 or Alt shows
  // the menu bar over the top of the picture until its menus close); FALSE: back to the window it was.
  void SetFullScreen(BOOL fullScreen);
  // The caption becomes "<document title> - <frame title>" while the style has FWS_ADDTOTITLE.
  virtual void OnUpdateFrameTitle();

  // The command route, one table for routing and for greying: the active view, its document, the
  // frame itself and the application, in that order.
  std::array<CCmdTarget*, 4> CommandRoute();
  BOOL OnCmdMsg(UINT id, UINT code) override;
  // Whether a command finds a handler on the route; menu items are enabled exactly then.
  BOOL HasCommandHandler(UINT id);
  // Enables or greys every item of the menu bar by HasCommandHandler.
  void UpdateMenuStates();

  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnClose();
  void PostNcDestroy() override;  // deletes the frame object

  std::string m_strTitle;  // the template's window title
  DWORD m_frameStyle = 0;  // the style the window was created with

 protected:
  DECLARE_MESSAGE_MAP()

  CView* m_pViewActive = nullptr;
};
