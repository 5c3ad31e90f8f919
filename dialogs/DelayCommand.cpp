// The view's delay command: the dialog shows the current frame's delay, and a confirmed value, capped
// at 1000 ms, becomes the delay of every frame until the next set. The animation is neither paused
// nor moved.
#include "dialogs/DelayDlg.h"
#include "viewer/VantoView.h"

void CVantoView::OnFuncDelay() {
  CDelayDlg dialog;
  dialog.m_delay = CurrentFrameDelay();
  if (dialog.DoModal() != IDOK) return;
  ChooseFrameDelay(dialog.m_delay > kMaxFrameDelay ? kMaxFrameDelay : dialog.m_delay);
}
