// CExitDlg: the exit confirmation (template IDD_EXIT_CONFIRM). "종료" is the OK button, "취소" the
// Cancel button and the first tab stop, so the dialog opens with the focus on "취소".
#pragma once

#include "platform/framework/dialogs/dialog.h"

class CExitDlg : public CDialog {
 public:
  explicit CExitDlg(CWnd* parent = nullptr);
};
