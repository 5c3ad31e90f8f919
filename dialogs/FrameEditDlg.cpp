// The frame edit dialog: filling the list, the capture, the toggles and the confirmation.
#include "dialogs/FrameEditDlg.h"

#include "platform/win32/user.h"
#include "res/resource.h"

// Runs the frame list: opening it adds the names and reselects the rows passed in, the toggle
// buttons change what is shown selected, and the kill-focus handler copies the selected rows into
// m_selection. Rows are known only by position, so the names must be added in m_names order.
BEGIN_MESSAGE_MAP(CFrameEditDlg, CDialog)
ON_LBN_KILLFOCUS(IDC_FRAME_LIST, OnKillFocusFrameList)
ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
ON_BN_CLICKED(IDC_SELECT_EVEN, OnSelectEven)
ON_BN_CLICKED(IDC_SELECT_ODD, OnSelectOdd)
ON_BN_CLICKED(IDC_SAVE_FRAMES, OnSaveFrames)
END_MESSAGE_MAP()

CFrameEditDlg::CFrameEditDlg(CWnd* parent) : CDialog(IDD_FRAME_EDIT, parent) {}

BOOL CFrameEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd* list = GetDlgItem(IDC_FRAME_LIST);
  for (int row = 0; row < m_nameCount; ++row) {
    list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_names[row].c_str()));
  }
  for (int i = 0; i < m_selectionCount; ++i) list->SendMessage(LB_SETSEL, TRUE, m_selection[i]);
  return TRUE;
}

void CFrameEditDlg::OnKillFocusFrameList() {
  CWnd* list = GetDlgItem(IDC_FRAME_LIST);
  const LRESULT selected = list->SendMessage(LB_GETSELCOUNT);
  // With nothing selected the old count stays, and so do the old rows, because the loop then
  // writes nothing. Rows 1 and 4 selected give a count of 2 and the entries 1, 4.
  if (selected != 0) m_selectionCount = static_cast<int>(selected);
  int next = 0;
  for (int row = 0; row < m_nameCount; ++row) {
    if (list->SendMessage(LB_GETSEL, static_cast<WPARAM>(row)) > 0) m_selection[next++] = row;
  }
}

void CFrameEditDlg::PressToggle(SelectionToggle toggle) {
  const SelectionPattern pattern = PressSelectionToggle({m_allOn, m_evenOn, m_oddOn}, toggle);
  CWnd* list = GetDlgItem(IDC_FRAME_LIST);
  // Row -1 addresses the whole list. It is cleared first because selecting a row leaves the others
  // as they were.
  list->SendMessage(LB_SETSEL, FALSE, -1);
  if (pattern == SelectionPattern::All) {
    list->SendMessage(LB_SETSEL, TRUE, -1);
    return;
  }
  for (int row = 0; row < m_nameCount; ++row) {
    if (PatternSelectsRow(pattern, row)) list->SendMessage(LB_SETSEL, TRUE, row);
  }
}

void CFrameEditDlg::OnSelectAll() { PressToggle(SelectionToggle::All); }

void CFrameEditDlg::OnSelectEven() { PressToggle(SelectionToggle::Even); }

void CFrameEditDlg::OnSelectOdd() { PressToggle(SelectionToggle::Odd); }

void CFrameEditDlg::OnSaveFrames() { MessageBox("죄송합니다. 아직 지원하지 않습니다.", "Sorry", MB_OK); }

void CFrameEditDlg::OnOK() {
  NextDlgCtrl();
  NextDlgCtrl();
  CDialog::OnOK();
}
