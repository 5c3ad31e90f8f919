// The Qt window of a running dialog; see dialog_window.h.
#include "platform/framework/internal/dialog_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>

#include <optional>
#include <string>

#include "platform/framework/resources/resources.h"
#include "platform/framework/internal/window_handles.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/font_access.h"
#include "platform/framework/internal/resource_icons.h"
#include "platform/win32/user.h"
#include "platform/win32/internal/not_supported.h"

namespace platform {
namespace {

// The dialog font is made the way any program font is, so that the face resolves through the same
// families as the overlay's: a character height of the point size at the screen's logical resolution.
std::optional<QFont> DialogFont(const DialogTemplate& tmpl) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
  const int height = -static_cast<int>(tmpl.pointSize * dpi / 72.0 + 0.5);
  HFONT handle = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, HANGUL_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_DONTCARE, tmpl.fontFace);
  std::optional<QFont> font = gdi::QtFontOf(handle);
  if (font) DeleteObject(handle);
  return font;
}

// The average character width is that of the 52 Latin letters, as dialog layouts have always been
// measured; a CJK face's own average would count its double-width glyphs.
DialogBaseUnits BaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  return {(letters + 26) / 52, metrics.height()};
}

// An icon static sizes itself to the icon at the window system's icon size, whatever the template says.
constexpr int kIconSize = 32;

QPixmap IconPixmap(int id) {
  if (FindIconResource(id) == nullptr) {
    qWarning("Dialog icon %d is missing", id);
    return {};
  }
  return IconFromResource(id).pixmap(kIconSize, kIconSize);
}

Qt::WindowFlags WindowFlags(DWORD style) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if ((style & WS_SYSMENU) != 0) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  return flags;
}

}  // namespace

std::unique_ptr<DialogWindow> DialogWindow::Create(const DialogTemplate& tmpl, CWnd& dialog, QWidget* owner) {
  if (const std::string problem = UnsupportedInTemplate(tmpl); !problem.empty()) {
    NotSupported(std::string("CDialog: dialog \"") + tmpl.caption + "\": " + problem, "it is not created");
    return nullptr;
  }
  const std::optional<QFont> font = DialogFont(tmpl);
  if (!font) {
    qWarning("Dialog \"%s\" not created: no font for \"%s\"", tmpl.caption, tmpl.fontFace);
    return nullptr;
  }
  return std::unique_ptr<DialogWindow>(new DialogWindow(tmpl, dialog, owner, *font));
}

DialogWindow::DialogWindow(const DialogTemplate& tmpl, CWnd& dialog, QWidget* owner, const QFont& font)
    : QDialog(owner, WindowFlags(tmpl.style)) {
  m_handle.window = this;
  m_handle.client = this;
  m_handle.wnd = &dialog;
  BindWindowHandle(&m_handle, 0, WidgetDisposal::LeftToOwner);
  setWindowTitle(QString::fromUtf8(tmpl.caption));
  setFont(font);
  const DialogBaseUnits units = BaseUnits(font);
  setFixedSize(DialogUnitsToPixelsX(tmpl.cx, units), DialogUnitsToPixelsY(tmpl.cy, units));

  for (const DialogItemTemplate& item : tmpl.items) {
    const std::size_t index = m_controls.size();
    auto control = std::make_unique<DialogControl>(item, this, [this, index](UINT code) {
      Notify(*m_controls[index], code);
    });
    QWidget* widget = control->Widget();
    widget->setGeometry(DialogUnitsToPixelsX(item.x, units), DialogUnitsToPixelsY(item.y, units),
                        DialogUnitsToPixelsX(item.cx, units), DialogUnitsToPixelsY(item.cy, units));
    if (item.controlClass == DialogControlClass::Button) widget->installEventFilter(this);
    if (item.controlClass == DialogControlClass::Static && (item.style & SS_TYPEMASK) == SS_ICON) {
      auto* label = static_cast<QLabel*>(widget);
      label->setPixmap(IconPixmap(static_cast<int>(item.icon)));
      label->resize(kIconSize, kIconSize);
    }
    m_controls.push_back(std::move(control));
  }
  // A text's mnemonic moves the focus to the control after it, unless its ampersands are literal.
  for (std::size_t i = 0; i + 1 < m_controls.size(); ++i) {
    const DialogItemTemplate& item = m_controls[i]->Item();
    if (item.controlClass != DialogControlClass::Static || (item.style & (SS_TYPEMASK | SS_NOPREFIX)) != 0) continue;
    static_cast<QLabel*>(m_controls[i]->Widget())->setBuddy(m_controls[i + 1]->Widget());
  }
}

DialogWindow::~DialogWindow() {
  m_handle.wnd = nullptr;  // nothing reaches the framework object while the widgets go
  // Each control's widget goes before its handle, which it points at.
  for (const auto& control : m_controls) delete control->Widget();
  m_controls.clear();
}

DialogControl* DialogWindow::Control(int id) const {
  for (const auto& control : m_controls) {
    if (control->Item().id == id) return control.get();
  }
  return nullptr;
}

void DialogWindow::Notify(const DialogControl& control, UINT code) {
  if (m_handle.wnd == nullptr) return;
  SendMessageA(&m_handle, WM_COMMAND, MakeCommandParam(control.Item().id, code),
               reinterpret_cast<LPARAM>(control.GetSafeHwnd()));
}

void DialogWindow::reject() {
  if (m_handle.wnd == nullptr) return;
  SendMessageA(&m_handle, WM_COMMAND, MakeCommandParam(IDCANCEL, BN_CLICKED), 0);
}

void DialogWindow::done(int result) {
  // The focused control loses the focus while the dialog is still shown, as it does when a dialog's
  // window goes away: a list's kill-focus notification then sees the list as the user left it.
  if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && focused->window() == this) {
    focused->clearFocus();
  }
  QDialog::done(result);
}

bool DialogWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowUnblocked && isVisible()) activateWindow();
  return QDialog::event(event);
}

void DialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  activateWindow();
}

bool DialogWindow::focusNextPrevChild(bool next) {
  FocusNextTabStop(next);
  return true;
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) return false;
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    if (m_controls[i]->Widget() != watched) continue;
    FocusNextInGroup(static_cast<int>(i), key == Qt::Key_Right || key == Qt::Key_Down);
    return true;
  }
  return false;
}

int DialogWindow::FocusedIndex() const {
  const QWidget* focused = focusWidget();
  if (focused == nullptr) return -1;
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    const QWidget* widget = m_controls[i]->Widget();
    if (widget == focused || widget->isAncestorOf(focused)) return static_cast<int>(i);
  }
  return -1;
}

void DialogWindow::FocusNextTabStop(bool forward) {
  const int count = static_cast<int>(m_controls.size());
  int i = FocusedIndex();
  for (int step = 0; step < count; ++step) {
    i = i < 0 ? (forward ? 0 : count - 1) : (i + (forward ? 1 : count - 1)) % count;
    if (m_controls[i]->IsTabStop()) {
      FocusControl(*m_controls[i]);
      return;
    }
  }
}

void DialogWindow::FocusFirstTabStop() {
  for (const auto& control : m_controls) {
    if (control->IsTabStop()) {
      FocusControl(*control);
      return;
    }
  }
}

void DialogWindow::FocusNextInGroup(int from, bool forward) {
  const int count = static_cast<int>(m_controls.size());
  int first = from;
  while (first > 0 && (m_controls[first]->Item().style & WS_GROUP) == 0) --first;
  int end = from + 1;
  while (end < count && (m_controls[end]->Item().style & WS_GROUP) == 0) ++end;
  const int size = end - first;
  for (int step = 1; step <= size; ++step) {
    const int i = first + ((from - first) + (forward ? step : size - step)) % size;
    const QWidget* widget = m_controls[i]->Widget();
    if (widget->focusPolicy() != Qt::NoFocus && widget->isEnabled() && !widget->isHidden()) {
      FocusControl(*m_controls[i]);
      return;
    }
  }
}

void DialogWindow::FocusControl(DialogControl& control) {
  QWidget* widget = control.Widget();
  widget->setFocus(Qt::TabFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

}  // namespace platform
