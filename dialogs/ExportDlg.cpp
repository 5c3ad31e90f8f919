// The export dialog's lists and data exchange.
#include "dialogs/ExportDlg.h"

#include <iterator>

#include "platform/framework/dialogs/data_exchange.h"
#include "platform/gdi/animation_export.h"
#include "platform/win32/controls.h"
#include "res/resource.h"
#include "viewer/PlayListExport.h"

namespace {

// A row's position here is the value the dialog keeps in m_format, and the export command indexes
// ExportFormats() with it: 3 picks the sheet. Reordering the rows changes what a stored position
// means, and the list box has to show them unsorted.
constexpr ExportFormatChoice kFormats[] = {
    {AEF_GIF, "GIF", "gif", "GIF (*.gif)|*.gif||"},
    {AEF_WEBP, "WebP", "webp", "WebP (*.webp)|*.webp||"},
    {AEF_APNG, "APNG", "png", "APNG (*.png)|*.png||"},
    {AEF_SHEET, "시트 + JSON", "json", "JSON (*.json)|*.json||"},
    {AEF_FRAMES, "프레임 PNG", "png", "PNG (*.png)|*.png||"},
};
// Position 0 must stay the transparent choice, because the export command flattens the view's
// background for every other value.
constexpr const char* kBackgrounds[] = {"투명", "현재 배경"};

// A list of one selected row: set from the member, or read back into it.
void ExchangeChoice(CDataExchange* dx, int id, int& chosen) {
  CWnd* list = dx->m_pDlgWnd->GetDlgItem(id);
  if (dx->m_bSaveAndValidate) {
    const LRESULT row = list->SendMessage(LB_GETCURSEL);
    // With no row selected the list answers LB_ERR; the member then keeps its earlier value, so it
    // never becomes a negative index.
    if (row != LB_ERR) chosen = static_cast<int>(row);
    return;
  }
  list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(chosen));
}

void Fill(CWnd* list, std::span<const char* const> rows) {
  for (const char* row : rows) list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
}

}  // namespace

std::span<const ExportFormatChoice> ExportFormats() { return kFormats; }

CExportDlg::CExportDlg(CWnd* parent) : CDialog(IDD_EXPORT, parent) {}

BOOL CExportDlg::OnInitDialog() {
  const char* formats[std::size(kFormats)];
  for (std::size_t i = 0; i < std::size(kFormats); ++i) formats[i] = kFormats[i].text;
  // Both lists are filled before the base class runs, because its initial data exchange selects a
  // row by position, which an empty list would refuse.
  Fill(GetDlgItem(IDC_EXPORT_FORMAT), formats);
  Fill(GetDlgItem(IDC_EXPORT_BACKGROUND), kBackgrounds);
  return CDialog::OnInitDialog();
}

void CExportDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  ExchangeChoice(dx, IDC_EXPORT_FORMAT, m_format);
  DDX_Text(dx, IDC_EXPORT_ZOOM, m_zoom);
  DDV_MinMaxInt(dx, m_zoom, 1, kMaxExportZoom);
  ExchangeChoice(dx, IDC_EXPORT_BACKGROUND, m_flattened);
}
