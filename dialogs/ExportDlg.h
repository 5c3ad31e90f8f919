// CExportDlg: the export dialog (template IDD_EXPORT). It exchanges the format as a position in
// ExportFormats(), the zoom factor (1 to 8) and whether the view's background is flattened in
// (0: transparent). It writes nothing itself: the view's command asks for the file name and exports.
#pragma once

#include <span>

#include "platform/framework/dialogs/dialog.h"
#include "platform/win32/win32_types.h"

struct ExportFormatChoice {
  UINT format;            // AEF_*
  const char* text;       // as the dialog lists it
  const char* extension;  // of the file name the save dialog proposes
  const char* filter;     // the save dialog's filter
};
// The formats in the order the dialog lists them.
std::span<const ExportFormatChoice> ExportFormats();

class CExportDlg : public CDialog {
 public:
  explicit CExportDlg(CWnd* parent = nullptr);

  int m_format = 0;
  int m_zoom = 1;
  int m_flattened = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
};
