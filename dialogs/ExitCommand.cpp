// The view's exit command: after confirmation, release the sprites and the font, then the display
// screen (the sprites go before the DirectDraw object that made them), and post the quit message.
// No window is destroyed; the message loop ends before another frame is composed.
#include "app/MainFrame.h"
#include "dialogs/ExitDlg.h"
#include "platform/win32/user.h"
#include "viewer/VantoView.h"

void CVantoView::OnFileQuit() {
  CExitDlg dialog;
  if (dialog.DoModal() != IDOK) return;
  ReleaseResources();
  if (CMainFrame* frame = MainFrame()) frame->ReleaseScreen();
  PostQuitMessage(0);
}
