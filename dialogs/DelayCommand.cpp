// The view's delay command: the dialog shows the current frame delay, and a confirmed value, capped
// at 1000 ms, becomes the new one. The animation is neither paused nor moved.
#include "dialogs/DelayDlg.h"
#include "viewer/VantoView.h"

void CVantoView::OnFuncDelay() {
  CDelayDlg dialog;
  dialog.m_delay = m_frameDelay;
  if (dialog.DoModal() != IDOK) return;
  m_frameDelay = dialog.m_delay > kMaxFrameDelay ? kMaxFrameDelay : dialog.m_delay;
}
