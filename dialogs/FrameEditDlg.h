// CFrameEditDlg: the frame edit dialog (template IDD_FRAME_EDIT). The list shows one row per loaded
// file in sprite-table order, so that row i is table row i; the view passes in the names and the play
// list as selected rows, and after OK takes back the captured selection. The selection reaches
// m_selection only through the capture that runs each time the list loses the focus, including when
// the dialog closes; a capture that finds nothing selected keeps the previous one, so the play list
// is never emptied. The three toggle buttons change only what the list shows.
#pragma once

#include <string>

#include "dialogs/SelectionToggles.h"
#include "platform/framework/dialogs/dialog.h"

class CFrameEditDlg : public CDialog {
 public:
  static constexpr int kMaxRows = 100;  // the sprite table's size

  explicit CFrameEditDlg(CWnd* parent = nullptr);

  std::string m_names[kMaxRows];  // the first m_nameCount are listed
  int m_nameCount = 0;
  int m_selection[kMaxRows] = {};  // captured row positions, ascending
  int m_selectionCount = 0;
  LONG m_allOn = 0;
  LONG m_evenOn = 0;
  LONG m_oddOn = 0;

 protected:
  // Fills the list and selects the rows of m_selection; the list, first in tab order, gets the focus.
  BOOL OnInitDialog() override;
  // Moves the focus on twice, so that a focused list captures before the framework's confirmation.
  void OnOK() override;

  void OnKillFocusFrameList();
  void OnSelectAll();
  void OnSelectEven();
  void OnSelectOdd();
  void OnSaveFrames();

  DECLARE_MESSAGE_MAP()

 private:
  void PressToggle(SelectionToggle toggle);
};
