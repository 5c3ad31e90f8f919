// Inside the framework only: the Qt window of a running dialog, built from its template. It owns the
// dialog's window handle and its controls, turns clicks, focus losses, Enter, Escape and the close box
// into WM_COMMAND messages to the dialog's framework object, and moves the focus in template order.
// It does not decide when the dialog ends: the framework object does, through done().
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QDialog>
#include <QFont>

#include <memory>
#include <vector>

#include "platform/framework/internal/dialog_controls.h"
#include "platform/framework/dialogs/dialog_template.h"
#include "platform/win32/internal/window_qt.h"

namespace platform {

// The dialog's window handle, a base of its window so that it is made before the widget, which points
// at it, and goes only after the widget is gone.
struct DialogHandle {
  HWND__ m_handle;
};

class DialogWindow final : private DialogHandle, public QDialog {
 public:
  // Builds the window for `dialog` (the framework object that receives its messages), owned by
  // `owner` (may be null) and centred over it; null when the template asks for what is not supported.
  static std::unique_ptr<DialogWindow> Create(const DialogTemplate& tmpl, CWnd& dialog, QWidget* owner);
  ~DialogWindow() override;

  HWND Handle() { return &m_handle; }
  // The control with this id, or null.
  DialogControl* Control(int id) const;
  // Moves the focus to the next (or previous) control with a tab stop, in template order, wrapping.
  void FocusNextTabStop(bool forward);
  // Gives the focus to the first control with a tab stop.
  void FocusFirstTabStop();
  // Gives the control the focus as the keyboard would; an edit field's whole text gets selected.
  void FocusControl(DialogControl& control);

  // Ends the run; the focused control loses the focus first, while the window is still shown.
  void done(int result) override;
  // Escape and the close box: IDCANCEL to the dialog, which decides whether to end.
  void reject() override;

 protected:
  // A dialog takes the activation when it shows, and back when a modal run over it (a message box)
  // ends: the window system does not always hand it back.
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DialogWindow(const DialogTemplate& tmpl, CWnd& dialog, QWidget* owner, const QFont& font);
  void Notify(const DialogControl& control, UINT code);
  // The control that holds the focus, or -1.
  int FocusedIndex() const;
  // Arrow keys move between the controls of one group (from a WS_GROUP control to the next one).
  void FocusNextInGroup(int from, bool forward);

  std::vector<std::unique_ptr<DialogControl>> m_controls;  // template order
};

}  // namespace platform
