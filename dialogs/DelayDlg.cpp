// The frame delay dialog's data exchange.
#include "dialogs/DelayDlg.h"

#include <limits>

#include "platform/framework/dialogs/data_exchange.h"
#include "res/resource.h"

// DDX_Text moves the delay between the edit field and m_delay in either direction, then the range
// check tests the value just transferred.
CDelayDlg::CDelayDlg(CWnd* parent) : CDialog(IDD_FRAME_DELAY, parent) {}

void CDelayDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_DELAY_VALUE, m_delay);
  DDV_MinMaxInt(dx, m_delay, 1, std::numeric_limits<int>::max());
}
