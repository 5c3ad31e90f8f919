// The exit confirmation adds nothing to the framework's dialog but its template.
#include "dialogs/ExitDlg.h"

#include "res/resource.h"

CExitDlg::CExitDlg(CWnd* parent) : CDialog(IDD_EXIT_CONFIRM, parent) {}
