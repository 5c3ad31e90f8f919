// The view's frame edit command: refused while nothing is loaded; otherwise the animation pauses on
// the first play-list entry (also when the dialog is cancelled) and a confirmed selection becomes the
// play list. The rows of one file are named by which frame of it they are (FrameRowNames.h).
#include "dialogs/FrameEditDlg.h"
#include "viewer/FrameRowNames.h"
#include "viewer/VantoView.h"

void CVantoView::OnFuncFrameEdit() {
  if (m_loaded == 0) {
    MessageBox("로드된 화일이 없습니다.", "프레임 편집", MB_OK);
    return;
  }
  m_animating = 0;
  m_playList.cursor = 0;

  CFrameEditDlg dialog;
  dialog.m_nameCount = m_fileCount;
  const AtlasDescription* atlas = m_atlasSet.Active() ? &m_atlasSet.Description() : nullptr;
  for (int row = 0; row < m_fileCount; ++row) dialog.m_names[row] = FrameRowName(*this, row, atlas);
  dialog.m_selectionCount = m_playList.count;
  for (int i = 0; i < m_playList.count; ++i) dialog.m_selection[i] = m_playList.entries[i];

  if (dialog.DoModal() != IDOK) return;
  m_playList.count = dialog.m_selectionCount;
  for (int i = 0; i < dialog.m_selectionCount; ++i) m_playList.entries[i] = dialog.m_selection[i];
}
