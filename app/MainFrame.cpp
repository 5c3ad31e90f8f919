// CMainFrame: the main window's fixed shape, its display screen and the activation flag, and the
// pixel-exact and full-screen windows of the artist's view.
#include "app/MainFrame.h"

#include "display/PictureSize.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

namespace {

constexpr int kOuterWidth = 640;
constexpr int kOuterHeight = 500;

}  // namespace

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.x = 100;
  cs.y = 100;
  cs.cx = kOuterWidth;
  cs.cy = kOuterHeight;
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

int CMainFrame::InitScreen() { return m_screen.Init(m_hWnd, kPictureWidth, kPictureHeight, MODE_WINDOWED); }

void CMainFrame::ReleaseScreen() { m_screen.ReleaseAll(); }

void CMainFrame::ShowPixelExact(BOOL on) {
  if (m_fullScreen == 1) return;
  m_pixelExact = on != FALSE ? 1 : 0;
  if (m_pixelExact == 1) {
    // The menu bar and the frame keep their sizes: the window grows by them around 640 x 480.
    RECT outer{};
    RECT client{};
    GetWindowRect(&outer);
    GetClientRect(&client);
    SetWindowPos(nullptr, 0, 0, kPictureWidth + (outer.right - outer.left) - client.right,
                 kPictureHeight + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
  } else {
    SetWindowPos(nullptr, 0, 0, kOuterWidth, kOuterHeight, SWP_NOMOVE | SWP_NOZORDER);
  }
  m_screen.PresentWholeFactor(m_pixelExact);
}

void CMainFrame::ShowFullScreen(BOOL on) {
  m_fullScreen = on != FALSE ? 1 : 0;
  SetFullScreen(m_fullScreen);
  m_screen.PresentWholeFactor(m_fullScreen == 1 || m_pixelExact == 1 ? 1 : 0);
}
