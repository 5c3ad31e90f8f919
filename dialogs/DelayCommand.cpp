// The view's delay command: the dialog shows the current frame's delay, and a confirmed value, capped
// at 1000 ms, becomes the delay of every frame until the next set. The animation is neither paused
// nor moved.
#include "dialogs/DelayDlg.h"
#include "viewer/VantoView.h"

namespace {

// The frame composition divides 1000 by the delay and needs a quotient of at least 1.
constexpr int kMaxFrameDelay = 1000;

}  // namespace

void CVantoView::OnFuncDelay() {
  CDelayDlg dialog;
  dialog.m_delay = CurrentFrameDelay();
  if (dialog.DoModal() != IDOK) return;
  ChooseFrameDelay(dialog.m_delay > kMaxFrameDelay ? kMaxFrameDelay : dialog.m_delay);
}
