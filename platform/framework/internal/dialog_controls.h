// Inside the framework only: the controls of a dialog as Qt widgets, each bound to a window handle and
// a framework window whose window procedure is the control's own. A control reports to its dialog
// through a notification callback (the dialog turns it into WM_COMMAND).
// Built from one template entry; the entry's styles have already been checked by the dialog.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QLineEdit>
#include <QListWidget>

#include <functional>
#include <memory>

#include "platform/framework/dialogs/dialog_template.h"
#include "platform/framework/windows/wnd.h"
#include "platform/win32/internal/window_qt.h"

namespace platform {

// Tells the dialog that a control has something to report: a BN_ or LBN_ code.
using ControlNotify = std::function<void(UINT code)>;

// An edit field. With ES_NUMBER only digits can be typed; pasted or dropped text is taken as it is,
// so the dialog's data exchange still has to validate it.
class EditField final : public QLineEdit {
 public:
  EditField(bool digitsOnly, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool m_digitsOnly;
};

// A list box that keeps its rows in the order they were added: of multiple selection with
// LBS_EXTENDEDSEL, else of one row at most. Losing the keyboard focus notifies LBN_KILLFOCUS; with
// LBS_NOTIFY a selection changed by the user notifies LBN_SELCHANGE (never one changed by a message).
class ListBox final : public QListWidget {
 public:
  ListBox(bool extendedSelection, bool notifySelection, ControlNotify notify, QWidget* parent);

  // The list-box messages; LB_ERR for a row that does not exist. SetSel, GetSelCount belong to
  // multiple selection, SetCurSel, GetCurSel to single: in the other kind they answer LB_ERR.
  LRESULT AddString(LPCSTR text);
  LRESULT SetSel(bool select, int row);
  LRESULT GetSel(int row) const;
  LRESULT GetSelCount() const;
  // As the window system answers: LB_ERR for -1 too, although the selection is then cleared.
  LRESULT SetCurSel(int row);
  LRESULT GetCurSel() const;

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool Extended() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }

  ControlNotify m_notify;
  bool m_changingBySetSel = false;
};

// One control: its widget (owned by the dialog's widget), its handle and its window procedure.
class DialogControl final : public CWnd {
 public:
  // Creates the widget for the entry inside `dialog`; notifications go to `notify`.
  DialogControl(const DialogItemTemplate& item, QWidget* dialog, ControlNotify notify);
  ~DialogControl() override;

  const DialogItemTemplate& Item() const { return m_item; }
  QWidget* Widget() const { return m_handle.window; }
  // Whether the tab key and WM_NEXTDLGCTL stop here now: a tab stop that is enabled and shown.
  bool IsTabStop() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  QWidget* CreateWidget(QWidget* dialog, ControlNotify notify);

  const DialogItemTemplate& m_item;
  HWND__ m_handle;
};

}  // namespace platform
