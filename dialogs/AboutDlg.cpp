// The About box adds nothing to the framework's dialog but its template.
#include "dialogs/AboutDlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}
