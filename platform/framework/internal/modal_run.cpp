// Handing the activation back after a modal run.
#include "platform/framework/internal/modal_run.h"

#include <QWidget>

#include "platform/framework/application/win_app.h"
#include "platform/framework/windows/wnd.h"
#include "platform/win32/internal/window_qt.h"

namespace platform {

// Gives the activation to a visible window: ReactivateOwner tries the owner's window first and
// falls back to ReactivateMainWindow, which does nothing when there is no visible main window.
void ReactivateMainWindow() {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->m_hWnd == nullptr) return;
  QWidget* window = main->m_hWnd->window;
  if (window == nullptr || !window->isVisible()) return;
  window->activateWindow();
}

void ReactivateOwner(HWND owner) {
  // An owner may be a child widget; QWidget::window() climbs to its top-level window.
  QWidget* window = owner != nullptr && owner->window ? owner->window->window() : nullptr;
  if (window != nullptr && window->isVisible()) {
    window->activateWindow();
    return;
  }
  ReactivateMainWindow();
}

}  // namespace platform
