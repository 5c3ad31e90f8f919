// CWnd: message dispatch through the class's message table, default handling, and the window
// operations on the Qt widget behind the handle. Destroying a window sends WM_DESTROY to it and then
// to its children, then detaches children before parents and lets each object clean up after
// itself (PostNcDestroy); when the main window goes, the loop is asked to end.
#include "platform/framework/windows/wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <unordered_set>

#include "platform/framework/internal/framework_windows.h"
#include "platform/framework/internal/modal_run.h"
#include "platform/framework/application/win_app.h"
#include "platform/win32/controls.h"
#include "platform/win32/window_styles.h"
#include "platform/framework/internal/window_handles.h"
#include "platform/win32/internal/window_qt.h"

namespace {

// Objects that still exist: a handler may delete its own window object (a frame closing itself).
std::unordered_set<const CWnd*>& LiveWindows() {
  // Built on first use, during the first CWnd constructor, so it is ready even for a window object
  // with static lifetime and outlives that object.
  static std::unordered_set<const CWnd*> live;
  return live;
}

// Set on the widget, not on the CWnd, because the object may delete itself while its window is
// being destroyed.
constexpr char kDestroyingProperty[] = "vanto.destroying";

QWidget* WidgetOf(HWND window) { return window != nullptr ? window->window.data() : nullptr; }

// Parent before children, with the whole tree still attached, so a WM_DESTROY handler can still
// reach its child windows and their objects.
void SendDestroy(HWND window) {
  SendMessageA(window, WM_DESTROY, 0, 0);
  for (HWND child : platform::ChildWindows(window)) SendDestroy(child);
}

// Children go first, so a parent's PostNcDestroy runs when its children are already detached. The
// links are cut both ways before that call, since it may delete the object; nothing may touch wnd
// afterwards.
void Detach(HWND window) {
  for (HWND child : platform::ChildWindows(window)) Detach(child);
  CWnd* wnd = window->wnd;
  window->wnd = nullptr;
  if (wnd == nullptr) return;
  wnd->m_hWnd = nullptr;
  // Compared before PostNcDestroy, while wnd still exists. Posting the quit only sets a flag and
  // wakes the loop, so the rest of the teardown finishes before Run leaves.
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == wnd) {
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  wnd->PostNcDestroy();
}

}  // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() { LiveWindows().insert(this); }

CWnd::~CWnd() {
  // WindowProc looks in this set after a handler returns to learn whether its own object survived.
  LiveWindows().erase(this);
  // A window that outlives its object reaches nothing any more.
  if (m_hWnd != nullptr && m_hWnd->wnd == this) m_hWnd->wnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND window) { return window != nullptr ? window->wnd : nullptr; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

// Handlers may send further messages to the same window, so the outer message is kept and put
// back. Without that, a key handler that sent another message and then called Default() would get
// the default handling of the inner one.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT outerMessage = m_currentMessage;
  const WPARAM outerWParam = m_currentWParam;
  const LPARAM outerLParam = m_currentLParam;
  m_currentMessage = message;
  m_currentWParam = wParam;
  m_currentLParam = lParam;

  LRESULT result = 0;
  // Commands skip the lookup by message and go through the virtual OnCmdMsg, which a frame
  // overrides to try its whole command route.
  if (message == WM_COMMAND) {
    result = OnCmdMsg(CommandId(wParam), CommandCode(wParam)) ? 0 : Default();
  } else if (const MessageMapEntry* entry = FindMessageEntry(message, 0, 0); entry == nullptr) {
    result = Default();
  } else {
    // The signature tells which member function type the stored pointer had before it was put in
    // the table. It must match the handler's real parameters, as calling through another type is
    // undefined. Handlers without a return value leave the result 0.
    switch (entry->signature) {
      case MessageSignature::Void:
        (this->*entry->handler)();
        break;
      case MessageSignature::Create:
        result = (this->*RestoreHandler<int (CWnd::*)(CREATESTRUCT*)>(entry->handler))(
            reinterpret_cast<CREATESTRUCT*>(lParam));
        break;
      case MessageSignature::ActivateApp:
        (this->*RestoreHandler<void (CWnd::*)(BOOL, DWORD)>(entry->handler))(static_cast<BOOL>(wParam),
                                                                                 static_cast<DWORD>(lParam));
        break;
      // The low word of lParam is the repeat count, the high word the flags: 0x001E0001 gives 1
      // and 0x1E.
      case MessageSignature::Key:
        (this->*RestoreHandler<void (CWnd::*)(UINT, UINT, UINT)>(entry->handler))(
            static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>((lParam >> 16) & 0xFFFF));
        break;
      case MessageSignature::DropFiles:
        (this->*RestoreHandler<void (CWnd::*)(HDROP)>(entry->handler))(reinterpret_cast<HDROP>(wParam));
        break;
      case MessageSignature::Mouse:
        (this->*RestoreHandler<void (CWnd::*)(UINT, POINT)>(entry->handler))(
            GET_KEYSTATE_WPARAM(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
      // The cast to short keeps the sign of the wheel step: a high word of 0xFF88 arrives as -120,
      // not 65416.
      case MessageSignature::MouseWheel:
        result = (this->*RestoreHandler<BOOL (CWnd::*)(UINT, short, POINT)>(entry->handler))(
            GET_KEYSTATE_WPARAM(wParam), static_cast<short>(GET_WHEEL_DELTA_WPARAM(wParam)),
            POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
      case MessageSignature::End:
        break;
    }
  }

  // The handler may have deleted this object. The lookup compares only the pointer value, and the
  // members are written only if the object is still listed; result is a local and survives either
  // way.
  if (LiveWindows().contains(this)) {
    m_currentMessage = outerMessage;
    m_currentWParam = outerWParam;
    m_currentLParam = outerLParam;
  }
  return result;
}

// Works on the message WindowProc stored, not on arguments. Only WM_CLOSE has an effect; after
// DestroyWindow the object may be gone, so no member is read before returning.
LRESULT CWnd::Default() {
  switch (m_currentMessage) {
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    default:
      return 0;
  }
}

// A plain CWnd outlives its window, with m_hWnd null; a class whose objects delete themselves
// overrides this.
void CWnd::PostNcDestroy() {}

// These base handlers ignore their arguments and rely on the stored message. An override that
// passes changed values up changes nothing, and OnClose called outside WM_CLOSE does not destroy
// the window.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnLButtonDown(UINT, POINT) { Default(); }
void CWnd::OnLButtonUp(UINT, POINT) { Default(); }
void CWnd::OnMouseMove(UINT, POINT) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, POINT) { return static_cast<BOOL>(Default()); }

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
  if (caption == nullptr) {
    CWinApp* app = AfxGetApp();
    caption = app != nullptr ? app->m_appName.c_str() : "";
  }
  const int result = MessageBoxA(m_hWnd, text, caption, type);
  platform::ReactivateOwner(m_hWnd);
  return result;
}

// Goes through the handle rather than straight to WindowProc, so once the window is gone the call
// returns 0.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::GetDlgItem(int id) const {
  QWidget* widget = WidgetOf(m_hWnd);
  if (widget == nullptr) return nullptr;
  // findChildren searches all levels below the widget, so nested controls are found too. Children
  // that are top-level windows themselves are skipped. The first control with the id ends the
  // search, even if it has no framework object and the answer is null.
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    if (child->isWindow()) continue;
    HWND handle = platform::HandleOfWidget(child);
    if (handle != nullptr && platform::ControlIdOfHandle(handle) == id) return handle->wnd;
  }
  return nullptr;
}

void CWnd::DragAcceptFiles(BOOL accept) { ::DragAcceptFiles(m_hWnd, accept); }

CWnd* CWnd::SetFocus() {
  // Read before the focus moves, as the caller gets the former holder back; null when that was no
  // framework window.
  CWnd* previous = GetFocus();
  if (QWidget* widget = WidgetOf(m_hWnd)) widget->setFocus(Qt::OtherFocusReason);
  return previous;
}

CWnd* CWnd::GetFocus() { return FromHandle(platform::WindowOfWidget(QApplication::focusWidget())); }

CWnd* CWnd::GetParent() const {
  QWidget* widget = WidgetOf(m_hWnd);
  return widget != nullptr ? FromHandle(platform::WindowOfWidget(widget->parentWidget())) : nullptr;
}

// Returns whether the window was visible before, not whether the call worked. Any command but
// SW_HIDE just shows the widget.
BOOL CWnd::ShowWindow(int command) {
  QWidget* widget = WidgetOf(m_hWnd);
  if (widget == nullptr) return FALSE;
  const BOOL wasVisible = widget->isVisible() ? TRUE : FALSE;
  if (command == SW_HIDE) {
    widget->hide();
  } else {
    widget->show();
  }
  return wasVisible;
}

void CWnd::UpdateWindow() {
  // repaint draws before it returns, while update would wait for the event loop, which does not
  // run during a long command.
  if (QWidget* widget = WidgetOf(m_hWnd); widget != nullptr && widget->isVisible()) widget->repaint();
}

BOOL CWnd::DestroyWindow() {
  HWND window = m_hWnd;
  QWidget* widget = WidgetOf(window);
  // The mark stops a second teardown when a WM_DESTROY handler calls DestroyWindow again; that
  // inner call returns FALSE.
  if (window == nullptr || widget == nullptr || widget->property(kDestroyingProperty).toBool()) return FALSE;
  widget->setProperty(kDestroyingProperty, true);
  const bool deleteWidget = platform::DeletesWidgetWithWindow(window);
  if (widget->isWindow()) widget->hide();
  SendDestroy(window);
  Detach(window);  // `this` may be gone from here on
  // Only locals are used here because the object may be deleted. The widget may still be inside
  // one of its own event handlers, so its deletion is left to the message loop, which flushes
  // deferred deletes on each pass.
  if (deleteWidget) widget->deleteLater();
  return TRUE;
}

void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }

void CWnd::GetWindowRect(RECT* rect) const {
  if (rect == nullptr) return;
  // Right and bottom lie one past the last pixel: left 100 and width 300 give right 400, where
  // QRect::right() would say 399. Without a widget the rectangle is all zeros.
  QWidget* widget = WidgetOf(m_hWnd);
  const QRect outer = widget == nullptr ? QRect() : widget->isWindow() ? widget->frameGeometry()
                                                   : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  *rect = {outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()};
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
  QWidget* widget = WidgetOf(m_hWnd);
  if (widget == nullptr) return FALSE;
  // Each flag switches its part off, so SWP_NOSIZE alone moves the window and leaves cx and cy
  // unread. For a top-level window move places the outer frame; for a child x and y are relative
  // to its parent.
  if ((flags & SWP_NOSIZE) == 0) platform::SetOuterSize(m_hWnd, cx, cy);
  if ((flags & SWP_NOMOVE) == 0) widget->move(x, y);
  return TRUE;
}

namespace {

// The text a window shows: an edit field's, a button's or a label's text, else its caption.
QString TextOf(QWidget* widget) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  return widget->windowTitle();
}

// Tests the same widget kinds as TextOf; keep the two in step, or a text that was set would not be
// read back.
void SetTextOf(QWidget* widget, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  } else {
    widget->setWindowTitle(text);
  }
}

}  // namespace

void CWnd::GetWindowText(std::string& text) const {
  QWidget* widget = WidgetOf(m_hWnd);
  // UTF-8, as SetWindowText expects it. The caller's string is replaced even when there is no
  // window, then by an empty one.
  text = widget != nullptr ? TextOf(widget).toStdString() : std::string();
}

void CWnd::SetWindowText(LPCSTR text) {
  if (QWidget* widget = WidgetOf(m_hWnd)) SetTextOf(widget, QString::fromUtf8(text != nullptr ? text : ""));
}

BOOL CWnd::IsWindowVisible() const {
  QWidget* widget = WidgetOf(m_hWnd);
  // Qt also reports a shown child as not visible while its parent is hidden.
  return widget != nullptr && widget->isVisible() ? TRUE : FALSE;
}
