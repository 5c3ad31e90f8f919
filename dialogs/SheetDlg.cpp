// The sprite sheet dialog's data exchange.
#include "dialogs/SheetDlg.h"

#include "platform/framework/dialogs/data_exchange.h"
#include "res/resource.h"

namespace {

constexpr int kMaxPixels = 65535;

}  // namespace

CSheetDlg::CSheetDlg(CWnd* parent) : CDialog(IDD_SHEET_GRID, parent) {}

// Each range check directly follows the exchange of its own field, since a failed check returns
// the user to the field exchanged last. A cell needs at least 1 pixel, while margin and spacing
// may be 0.
void CSheetDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_SHEET_CELL_WIDTH, m_cellWidth);
  DDV_MinMaxInt(dx, m_cellWidth, 1, kMaxPixels);
  DDX_Text(dx, IDC_SHEET_CELL_HEIGHT, m_cellHeight);
  DDV_MinMaxInt(dx, m_cellHeight, 1, kMaxPixels);
  DDX_Text(dx, IDC_SHEET_MARGIN, m_margin);
  DDV_MinMaxInt(dx, m_margin, 0, kMaxPixels);
  DDX_Text(dx, IDC_SHEET_SPACING, m_spacing);
  DDV_MinMaxInt(dx, m_spacing, 0, kMaxPixels);
}
