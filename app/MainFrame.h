// CMainFrame: the program's only top-level window. Fixed position, size, style and caption; holds
// the display screen that draws into it, sets it up when the window is created and records whether
// the application is active, which decides whether frames are rendered at all.
#pragma once

#include "display/DisplayScreen.h"
#include "platform/framework/windows/frame_wnd.h"

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();
  ~CMainFrame() override;

  // 640 x 500 at (100, 100), system menu only, caption "Vanto Version1.0"; then the base.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // The display screen for this window, windowed at 640 x 480: 1 when set up, 0 when not.
  int InitScreen();
  void ReleaseScreen();

  // The artist's view's windows. Pixel-exact: the client area becomes exactly 640 x 480 (the window
  // grows by its menu and frame) and the picture is shown unscaled; off, the window is 640 x 500
  // again. Full screen: the frame covers the screen and the picture is shown at the largest whole
  // factor that fits, centred on black; off, the window is as it was. While the frame is full
  // screen, pixel-exact is left as it is.
  void ShowPixelExact(BOOL on);
  void ShowFullScreen(BOOL on);
  LONG m_pixelExact = 0;
  LONG m_fullScreen = 0;

  CDisplayScreen m_screen;
  LONG m_appActive = 0;  // the last WM_ACTIVATEAPP's activation flag

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnActivateApp(BOOL active, DWORD threadId);

  DECLARE_MESSAGE_MAP()
};
