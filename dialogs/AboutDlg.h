// CAboutDlg: the About box (template IDD_ABOUT): the program's icon, its name and version, and OK.
#pragma once

#include "platform/framework/dialogs/dialog.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* parent = nullptr);
};
