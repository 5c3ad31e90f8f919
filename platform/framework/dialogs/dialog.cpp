// CDialog: template lookup, the modal run, data exchange entry points and focus moves.
#include "platform/framework/dialogs/dialog.h"

#include <QPointer>

#include "platform/framework/dialogs/data_exchange.h"
#include "platform/framework/resources/dialog_resources.h"
#include "platform/framework/internal/dialog_window.h"
#include "platform/framework/application/win_app.h"
#include "platform/win32/internal/not_supported.h"

// Runs a modal dialog from template to result. DoModal builds the window, lets OnInitDialog fill
// the controls, and blocks in exec until EndDialog supplies the result. Buttons come in through
// WindowProc as WM_COMMAND and reach OnOK or OnCancel by the message table; OnOK first pulls the
// data back through UpdateData. The window member is set just for the length of the run, so the
// methods that use it test it for null.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() = default;

namespace {

QWidget* OwnerWidget(CWnd* parent) {
  CWnd* owner = parent != nullptr ? parent : AfxGetMainWnd();
  return owner != nullptr && owner->m_hWnd != nullptr ? owner->m_hWnd->window.data() : nullptr;
}

}  // namespace

int CDialog::DoModal() {
  const DialogTemplate* tmpl = platform::FindDialogTemplate(static_cast<int>(m_templateId));
  if (tmpl == nullptr) {
    qWarning("Dialog %u not created: no such template", m_templateId);
    return -1;
  }
  // A QPointer turns null if the owner widget is destroyed during the modal run, which the
  // activation after the run relies on.
  const QPointer<QWidget> owner = OwnerWidget(m_parent);
  m_window = platform::DialogWindow::Create(*tmpl, *this, owner);
  if (m_window == nullptr) return -1;
  // The handle has to be in place before OnInitDialog, whose data exchange already works on the
  // dialog's controls.
  m_hWnd = m_window->Handle();

  if (OnInitDialog()) m_window->FocusFirstTabStop();
  const int result = m_window->exec();

  // Cleared before the window goes, so the object never keeps a handle to a destroyed window.
  m_hWnd = nullptr;
  m_window.reset();
  // Neither the offscreen platform nor X without a window manager gives the owner its activation back.
  if (owner != nullptr) owner->activateWindow();
  return result;
}

void CDialog::EndDialog(int result) {
  if (m_window != nullptr) m_window->done(result);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange* /*dx*/) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  // Each call gets a fresh exchange, so a failure doesn't carry over to the user's next attempt.
  CDataExchange exchange(this, saveAndValidate);
  DoDataExchange(&exchange);
  return exchange.Failed() ? FALSE : TRUE;
}

void CDialog::NextDlgCtrl() { SendMessage(WM_NEXTDLGCTL, 0, 0); }

void CDialog::FocusEdit(int id) {
  if (platform::DialogControl* control = m_window != nullptr ? m_window->Control(id) : nullptr) {
    m_window->FocusControl(*control);
  }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    // The message counts as handled even when no table entry takes the command; it isn't passed on
    // to CWnd.
    OnCmdMsg(CommandId(wParam), CommandCode(wParam));
    return 0;
  }
  if (message == WM_NEXTDLGCTL) {
    if (lParam != 0) {
      platform::NotSupported("CDialog: WM_NEXTDLGCTL naming a control", "the focus stays");
    } else if (m_window != nullptr) {
      m_window->FocusNextTabStop(wParam == 0);
    }
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
