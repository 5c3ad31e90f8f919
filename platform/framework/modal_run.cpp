// Handing the activation back to the main window after a modal run.
#include "platform/framework/modal_run.h"

#include <QWidget>

#include "platform/framework/win_app.h"
#include "platform/framework/wnd.h"
#include "platform/win32/window_qt.h"

namespace platform {

void ReactivateMainWindow() {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->m_hWnd == nullptr) return;
  QWidget* window = main->m_hWnd->window;
  if (window == nullptr || !window->isVisible()) return;
  window->activateWindow();
}

}  // namespace platform
