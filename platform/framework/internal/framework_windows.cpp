// The Qt widgets of frame and view windows, their menu bar and icon, and their creation.
#include "platform/framework/internal/framework_windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/framework/windows/frame_wnd.h"
#include "platform/framework/internal/message_router.h"
#include "platform/framework/resources/resources.h"
#include "platform/framework/internal/virtual_keys.h"
#include "platform/framework/internal/window_handles.h"
#include "platform/framework/internal/window_placement.h"
#include "platform/win32/window_styles.h"

namespace platform {

namespace {

constexpr char kCommandProperty[] = "vanto.command";

Qt::WindowFlags FrameFlags(DWORD style) {
  // An overlapped window always has a caption; the rest follows the style.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

class FrameWindow final : public QWidget {
 public:
  FrameWindow(CWnd& frame, const CREATESTRUCT& cs, const QIcon& icon)
      : m_resizable((cs.style & WS_THICKFRAME) != 0) {
    setWindowFlags(FrameFlags(static_cast<DWORD>(cs.style)));
    setWindowTitle(QString::fromUtf8(cs.lpszName != nullptr ? cs.lpszName : ""));
    if (!icon.isNull()) setWindowIcon(icon);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (cs.hMenu != nullptr) {
      m_menuBar = BuildMenuBar(*cs.hMenu->resource);
      layout->setMenuBar(m_menuBar);
    }
    auto* client = new ClientArea(this);
    layout->addWidget(client, 1);

    m_handle.window = this;
    m_handle.client = client;
    m_handle.wnd = &frame;

    m_outerSize = cs.cx != CW_USEDEFAULT && cs.cy != CW_USEDEFAULT ? QSize(cs.cx, cs.cy) : DefaultOuterSize();
    if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT) MoveOntoScreen(QPoint(cs.x, cs.y));
    FitOuterSize();
  }

  ~FrameWindow() override { m_handle.wnd = nullptr; }

  HWND Handle() { return &m_handle; }

  void SetOuterSize(const QSize& outer) {
    m_outerSize = outer;
    m_appliedMargins = QSize(-1, -1);
    if (!m_fullScreen) FitOuterSize();
  }

  void SetFullScreen(bool fullScreen) {
    if (fullScreen == m_fullScreen) return;
    m_fullScreen = fullScreen;
    if (m_menuBar != nullptr) {
      // In full screen the bar is no part of the layout: shown, it lies over the picture.
      layout()->setMenuBar(fullScreen ? nullptr : m_menuBar.data());
      m_menuBar->setVisible(!fullScreen);
    }
    if (fullScreen) {
      m_normalPlace = geometry().topLeft();
      // A fixed size would keep the window manager from giving it the screen.
      setMinimumSize(0, 0);
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      showFullScreen();
    } else {
      // Back to the place and the size it had, with the frame margins it had: the window manager
      // frames the window again only after this, and says so without any event of ours.
      showNormal();
      ApplyOuterSize(m_appliedMargins.isValid() ? m_appliedMargins : QSize(0, 0));
      setGeometry(QRect(m_normalPlace, size()));  // the client's place: right whether or not framed yet
    }
  }

 protected:
  // The close box, the system menu's close and Alt+F4 ask the framework object; it decides.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (m_handle.wnd != nullptr) SendMessageA(&m_handle, WM_CLOSE, 0, 0);
  }

  // In full screen, F10, or Alt pressed and let go alone, opens the menu bar over the picture. The
  // view passes these keys on (they have no virtual-key code), so they arrive here.
  void keyPressEvent(QKeyEvent* event) override {
    m_altAlone = event->key() == Qt::Key_Alt;
    if (m_fullScreen && event->key() == Qt::Key_F10) {
      OpenMenuOverPicture();
      return;
    }
    QWidget::keyPressEvent(event);
  }

  void keyReleaseEvent(QKeyEvent* event) override {
    const bool altAlone = m_altAlone && event->key() == Qt::Key_Alt;
    m_altAlone = false;
    if (m_fullScreen && altAlone) {
      OpenMenuOverPicture();
      return;
    }
    QWidget::keyReleaseEvent(event);
  }

  // The window manager tells the frame margins only once the window is shown; the outer size is
  // kept whenever they become known or change.
  bool event(QEvent* event) override {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowStateChange:
        if (!m_fullScreen) FitOuterSize();
        break;
      default:
        break;
    }
    return handled;
  }

 private:
  QMenuBar* BuildMenuBar(const MenuResource& menu) {
    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);  // the menu belongs to the window on every desktop
    for (const PopupMenuResource& popup : menu.popups) {
      QMenu* qmenu = bar->addMenu(QString::fromUtf8(popup.title));
      for (const MenuItemResource& item : popup.items) {
        QAction* action = qmenu->addAction(QString::fromUtf8(item.label));
        action->setProperty(kCommandProperty, item.command);
        const int command = item.command;
        QObject::connect(action, &QAction::triggered, this, [this, command] {
          if (m_handle.wnd != nullptr) SendMessageA(&m_handle, WM_COMMAND, static_cast<WPARAM>(command & 0xFFFF), 0);
        });
      }
      QObject::connect(qmenu, &QMenu::aboutToShow, this, [this] {
        if (m_handle.wnd != nullptr) SendMessageA(&m_handle, WM_INITMENUPOPUP, 0, 0);
      });
      // Once no menu of it is open, a bar shown over the picture goes again; moving to the next menu
      // opens that one before this check.
      QObject::connect(qmenu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
          if (m_fullScreen && QApplication::activePopupWidget() == nullptr) CloseMenuOverPicture();
        });
      });
    }
    return bar;
  }

  // The bar across the top of the picture, its first menu open; the picture keeps its size and place.
  void OpenMenuOverPicture() {
    if (m_menuBar == nullptr || m_menuBar->actions().isEmpty()) return;
    m_focusBeforeMenu = focusWidget();
    m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
    m_menuBar->show();
    m_menuBar->raise();
    m_menuBar->setActiveAction(m_menuBar->actions().front());
  }

  void CloseMenuOverPicture() {
    if (m_menuBar == nullptr || m_menuBar->isHidden()) return;
    // Closed with Escape, the bar still holds the keyboard to move between its menus.
    m_menuBar->clearFocus();
    m_menuBar->hide();
    if (m_focusBeforeMenu != nullptr) m_focusBeforeMenu->setFocus();
  }

  // A size left to the window system: three quarters of the screen, as a new window gets it.
  static QSize DefaultOuterSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableSize() * 3 / 4 : QSize(640, 480);
  }

  // A fixed place is kept unless the whole frame would not be visible there.
  void MoveOntoScreen(const QPoint& place) {
    const QScreen* screen = QGuiApplication::screenAt(place);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect outer(place, m_outerSize);
    move(screen != nullptr ? PlaceOnScreen(outer, screen->availableGeometry()).topLeft() : place);
  }

  void FitOuterSize() {
    const QSize margins = frameGeometry().size() - size();
    if (margins == m_appliedMargins) return;
    // A frame does not vanish: margins of none after known ones are the window manager framing the
    // window anew (after full screen), not a window without a frame.
    if (margins.isNull() && m_appliedMargins.isValid() && !m_appliedMargins.isNull()) return;
    ApplyOuterSize(margins);
  }

  void ApplyOuterSize(const QSize& margins) {
    m_appliedMargins = margins;
    const QSize inner = m_outerSize - margins;
    if (m_resizable) {
      resize(inner);
    } else {
      setFixedSize(inner);
    }
  }

  HWND__ m_handle;
  bool m_resizable;
  bool m_fullScreen = false;
  QPointer<QMenuBar> m_menuBar;         // null for a frame without a menu
  QPointer<QWidget> m_focusBeforeMenu;  // where the keyboard goes back to once the bar over the picture goes
  bool m_altAlone = false;              // Alt is down and no other key came since
  QPoint m_normalPlace;  // where the client area of the frame was before it went full screen
  QSize m_outerSize;
  QSize m_appliedMargins{-1, -1};
};

class ViewWindow final : public QWidget {
 public:
  ViewWindow(CWnd& view, QWidget* parentClient) : QWidget(parentClient) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // moves without a button too, as the window system sends them
    m_handle.window = this;
    m_handle.client = this;
    m_handle.wnd = &view;
  }

  ~ViewWindow() override { m_handle.wnd = nullptr; }

  HWND Handle() { return &m_handle; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const UINT key = VirtualKeyOf(*event);
    if (key == 0 || m_handle.wnd == nullptr) {
      QWidget::keyPressEvent(event);
      return;
    }
    const KeyModifiersHeld held(*event);
    SendMessageA(&m_handle, WM_KEYDOWN, key, KeyDownParam(*event));
  }

  void paintEvent(QPaintEvent*) override {
    if (m_handle.wnd != nullptr) SendMessageA(&m_handle, WM_PAINT, 0, 0);
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) SendMouse(WM_LBUTTONDOWN, *event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) SendMouse(WM_LBUTTONUP, *event);
  }
  void mouseMoveEvent(QMouseEvent* event) override { SendMouse(WM_MOUSEMOVE, *event); }
  void leaveEvent(QEvent* event) override {
    if (m_handle.tracksLeave && m_handle.wnd != nullptr) {
      m_handle.tracksLeave = false;
      SendMessageA(&m_handle, WM_MOUSELEAVE, 0, 0);
    }
    QWidget::leaveEvent(event);
  }
  void wheelEvent(QWheelEvent* event) override {
    const int delta = event->angleDelta().y();
    if (delta == 0 || m_handle.wnd == nullptr) return;
    SendMessageA(&m_handle, WM_MOUSEWHEEL, KeyState(event->buttons(), event->modifiers()) | static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16,
                 MAKELPARAM(static_cast<int>(event->position().x()), static_cast<int>(event->position().y())));
  }

  // Tab is a key like any other for a view.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  static WPARAM KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    return ((buttons & Qt::LeftButton) ? MK_LBUTTON : 0) | ((modifiers & Qt::ControlModifier) ? MK_CONTROL : 0);
  }

  void SendMouse(UINT message, const QMouseEvent& event) {
    if (m_handle.wnd == nullptr) return;
    const QPoint point = event.position().toPoint();
    SendMessageA(&m_handle, message, KeyState(event.buttons(), event.modifiers()), MAKELPARAM(point.x(), point.y()));
  }

  HWND__ m_handle;
};

// WM_CREATE; on -1 the window is destroyed again.
HWND FinishCreation(CWnd& wnd, HWND handle, int controlId, CREATESTRUCT& cs) {
  BindWindowHandle(handle, controlId, WidgetDisposal::DeletedWithWindow);
  wnd.m_hWnd = handle;
  MessageRouter::Instance();
  if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    wnd.DestroyWindow();
    return nullptr;
  }
  return handle;
}

}  // namespace

HWND CreateFrameWindow(CWnd& frame, CREATESTRUCT& cs, const QIcon& icon) {
  auto* window = new FrameWindow(frame, cs, icon);
  return FinishCreation(frame, window->Handle(), 0, cs);
}

HWND CreateViewWindow(CWnd& view, CREATESTRUCT& cs, int controlId) {
  QWidget* client = cs.hwndParent != nullptr ? cs.hwndParent->client.data() : nullptr;
  if (client == nullptr) return nullptr;
  auto* window = new ViewWindow(view, client);
  auto* layout = qobject_cast<QVBoxLayout*>(client->layout());
  if (layout == nullptr) {
    layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  layout->addWidget(window);
  if (cs.style & WS_VISIBLE) window->show();
  return FinishCreation(view, window->Handle(), controlId, cs);
}

void SetOuterSize(HWND window, int cx, int cy) {
  QWidget* widget = window != nullptr ? window->window.data() : nullptr;
  if (auto* frame = dynamic_cast<FrameWindow*>(widget)) {
    frame->SetOuterSize(QSize(cx, cy));
  } else if (widget != nullptr) {
    widget->resize(cx, cy);
  }
}

void SetFrameFullScreen(HWND frame, bool fullScreen) {
  if (auto* window = dynamic_cast<FrameWindow*>(frame != nullptr ? frame->window.data() : nullptr)) {
    window->SetFullScreen(fullScreen);
  }
}

void UpdateMenuCommands(HWND frame, const std::function<bool(int command)>& enabled) {
  if (frame == nullptr || !frame->window) return;
  for (QMenuBar* bar : frame->window->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly)) {
    for (QAction* popup : bar->actions()) {
      if (popup->menu() == nullptr) continue;
      for (QAction* item : popup->menu()->actions()) {
        const QVariant command = item->property(kCommandProperty);
        if (command.isValid()) item->setEnabled(enabled(command.toInt()));
      }
    }
  }
}

}  // namespace platform
