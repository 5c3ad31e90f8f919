// CDialog: a modal dialog built from a template among the program's resources. DoModal builds the
// window and its controls, calls OnInitDialog, runs the dialog until EndDialog and destroys the window
// again. Control notifications and the OK and Cancel buttons arrive as WM_COMMAND and are routed
// through the message table; GetDlgItem finds the controls while the dialog runs. Modeless dialogs
// are not supported.
#pragma once

#include <memory>

#include "platform/framework/windows/wnd.h"
#include "platform/win32/controls.h"

namespace platform {
class DialogWindow;
}

class CDataExchange;

// Message-table entries for control notifications.
#define ON_BN_CLICKED(id, handler) ON_CONTROL(BN_CLICKED, id, handler)
#define ON_LBN_KILLFOCUS(id, handler) ON_CONTROL(LBN_KILLFOCUS, id, handler)

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  // `parent` null: the application's main window owns the dialog.
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog modally; the result EndDialog was given (IDOK, IDCANCEL), or -1 when the window
  // could not be built (no such template, or one that asks for what is not supported).
  virtual int DoModal();
  // Ends the modal run with this result; the window closes before DoModal returns.
  void EndDialog(int result);
  // TRUE: from the controls into the members, validated; FALSE: from the members into the controls.
  // Returns FALSE when validation failed (the user has been told, and the dialog stays open).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Moves the focus to the next control with a tab stop, wrapping (WM_NEXTDLGCTL with 0, 0).
  void NextDlgCtrl();

  // WM_COMMAND goes through the message table; WM_NEXTDLGCTL with lParam 0 moves the focus (wParam
  // 0: to the next tab stop, otherwise to the previous one).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // After the controls exist and before the dialog shows: exchanges data towards the controls.
  // Non-zero: the framework gives the focus to the first control with a tab stop.
  virtual BOOL OnInitDialog();
  // IDOK: validates and exchanges data from the controls, then ends with IDOK.
  virtual void OnOK();
  // IDCANCEL, Escape and the close box: ends with IDCANCEL.
  virtual void OnCancel();
  // The dialog's data exchange; the base exchanges nothing.
  virtual void DoDataExchange(CDataExchange* dx);

  DECLARE_MESSAGE_MAP()

 private:
  friend class CDataExchange;
  // Gives the edit field the focus with all its text selected (after a failed validation).
  void FocusEdit(int id);

  UINT m_templateId;
  CWnd* m_parent;
  std::unique_ptr<platform::DialogWindow> m_window;  // while the dialog runs
};
