// CMainFrame: the main window's fixed shape, its display screen and the activation flag.
#include "app/MainFrame.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

namespace {

constexpr LONG kScreenWidth = 640;
constexpr LONG kScreenHeight = 480;

}  // namespace

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.x = 100;
  cs.y = 100;
  cs.cx = 640;
  cs.cy = 500;
  cs.style = WS_SYSMENU;  // replaces the framework's style: no sizing border, no minimise or maximise
  cs.lpszName = "Vanto Version1.0";
  return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  InitScreen();
  return 0;
}

// The display screen is released by the view's destroy handler, which runs after this one.
void CMainFrame::OnDestroy() { CFrameWnd::OnDestroy(); }

void CMainFrame::OnActivateApp(BOOL active, DWORD threadId) {
  CFrameWnd::OnActivateApp(active, threadId);
  m_appActive = active;
}

int CMainFrame::InitScreen() { return m_screen.Init(m_hWnd, kScreenWidth, kScreenHeight, MODE_WINDOWED); }

void CMainFrame::ReleaseScreen() { m_screen.ReleaseAll(); }
