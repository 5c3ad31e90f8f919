// Dialog data exchange for integers; see data_exchange.h.
#include "platform/framework/dialogs/data_exchange.h"

#include <QtGlobal>

#include <string>

#include "platform/framework/dialogs/dialog.h"
#include "platform/framework/application/framework_ids.h"
#include "platform/framework/dialogs/integer_text.h"
#include "platform/framework/resources/resources.h"
#include "platform/framework/application/win_app.h"
#include "platform/win32/user.h"

namespace {

// Moves integers between a dialog's members and its edit fields, and checks their range on the way
// back. DDX_Text names its field to the exchange before touching it, so that a failure there or in
// a following DDV_MinMaxInt returns the focus to that field. Both look at the failed flag first,
// so the user sees one prompt per exchange and not a series.
std::string Prompt(int id) {
  const char* text = platform::FindStringResource(id);
  if (text == nullptr) qWarning("Data exchange: string %d is missing", id);
  return text != nullptr ? text : "";
}

// Puts the bounds in for %1 and %2.
std::string FormatPrompt(std::string text, const std::string& first, const std::string& second) {
  // Replaces the first occurrence of each marker: "%1 to %2" with 1 and 10 becomes "1 to 10". The
  // bounds are plain numbers, so the second search can't match inside the first one's text.
  if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, first);
  if (const std::size_t at = text.find("%2"); at != std::string::npos) text.replace(at, 2, second);
  return text;
}

void ShowPrompt(CDataExchange* dx, const std::string& text) {
  CWinApp* app = AfxGetApp();
  MessageBoxA(dx->m_pDlgWnd->GetSafeHwnd(), text.c_str(), app != nullptr ? app->m_appName.c_str() : "",
              MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CDataExchange::CDataExchange(CDialog* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

void CDataExchange::PrepareEditCtrl(int id) {
  m_lastEditId = id;
  m_hasEdit = true;
}

void CDataExchange::Fail() {
  // Without a prepared field, as when the first control asked for is missing, the focus is left
  // alone.
  if (m_hasEdit) m_pDlgWnd->FocusEdit(m_lastEditId);
  m_failed = true;
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  if (dx->Failed()) return;
  CWnd* edit = dx->m_pDlgWnd->GetDlgItem(id);
  if (edit == nullptr) {
    qWarning("DDX_Text: the dialog has no control %d", id);
    dx->Fail();
    return;
  }
  dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    edit->SetWindowText(std::to_string(value).c_str());
    return;
  }
  std::string shown;
  edit->GetWindowText(shown);
  const IntegerText text = ReadIntegerText(shown);
  if (!text.isInteger) {
    ShowPrompt(dx, Prompt(AFX_IDP_PARSE_INT));
    dx->Fail();
    return;
  }
  // Reached for a whole integer only, so text that doesn't parse leaves the member as it was. The
  // range check comes later and reads the stored value, so a number out of range is already in the
  // member when that check fails.
  value = text.value;
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) {
  if (dx->Failed() || !dx->m_bSaveAndValidate) return;
  // Both bounds are valid values: for 1 to 10, 1 and 10 pass while 0 and 11 prompt.
  if (value >= minimum && value <= maximum) return;
  ShowPrompt(dx, FormatPrompt(Prompt(AFX_IDP_PARSE_INT_RANGE), std::to_string(minimum), std::to_string(maximum)));
  dx->Fail();
}
