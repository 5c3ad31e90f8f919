// CSheetDlg: the sprite sheet dialog (template IDD_SHEET_GRID). Four fields exchange the grid in
// pixels: the cell's width and height, at least 1, and the margin and spacing, at least 0. It slices
// nothing itself: the view's command does that after OK.
#pragma once

#include "platform/framework/dialogs/dialog.h"

class CSheetDlg : public CDialog {
 public:
  explicit CSheetDlg(CWnd* parent = nullptr);

  int m_cellWidth = 0;
  int m_cellHeight = 0;
  int m_margin = 0;
  int m_spacing = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
