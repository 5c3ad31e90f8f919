// The progress window: hidden until a second has passed on the performance counter, then a Qt dialog
// with a label, a bar and, for work that can stop, a cancel button: painted between steps while input
// waits, or, with the button, handling the input the modal window lets through.
#include "platform/framework/dialogs/progress_window.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/framework/internal/framework_testing.h"
#include "platform/win32/kernel.h"
#include "platform/win32/internal/window_qt.h"

namespace {

constexpr std::int64_t kCountsBeforeShowing = 1'000'000;  // one second of the performance counter
// Replaces the default delay while set; SetProgress reads it on each call as long as the window is
// still hidden.
std::optional<std::int64_t> g_delay;

std::int64_t Now() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart();
}

}  // namespace

struct CProgressWindow::Window {
  QPointer<QWidget> owner;
  QString caption;
  QString text;
  int total = 0;
  QString cancelText;  // empty: no button
  bool cancelled = false;
  std::int64_t start = 0;
  // Null until the delay has passed, so it doubles as the "already shown" flag. The label and bar
  // are its Qt children and are deleted with it.
  std::unique_ptr<QDialog> dialog;
  QLabel* label = nullptr;
  QProgressBar* bar = nullptr;

  void Show() {
    dialog = std::make_unique<QDialog>(owner != nullptr ? owner->window() : nullptr,
                                       Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowTitle(caption);
    dialog->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(dialog.get());
    label = new QLabel(dialog.get());
    bar = new QProgressBar(dialog.get());
    bar->setRange(0, total);
    bar->setTextVisible(false);
    layout->addWidget(label);
    layout->addWidget(bar);
    if (!cancelText.isEmpty()) {
      auto* cancel = new QPushButton(cancelText, dialog.get());
      layout->addWidget(cancel, 0, Qt::AlignRight);
      QObject::connect(cancel, &QPushButton::clicked, dialog.get(), &QDialog::reject);
      QObject::connect(dialog.get(), &QDialog::rejected, dialog.get(), [this] { cancelled = true; });
    }
    dialog->setMinimumWidth(280);
    dialog->show();
  }
};

CProgressWindow::CProgressWindow(CWnd* owner, LPCSTR caption, LPCSTR text, int total, LPCSTR cancelText)
    : m_window(std::make_unique<Window>()) {
  m_window->owner = owner != nullptr && owner->m_hWnd != nullptr ? owner->m_hWnd->window.data() : nullptr;
  m_window->caption = QString::fromUtf8(caption);
  m_window->text = QString::fromUtf8(text);
  m_window->total = total;
  if (cancelText != nullptr) m_window->cancelText = QString::fromUtf8(cancelText);
  m_window->start = Now();
}

// Defined here, where Window is complete, because the header only declares it and unique_ptr needs
// the full type to delete it.
CProgressWindow::~CProgressWindow() = default;

void CProgressWindow::SetProgress(int done) {
  Window& window = *m_window;
  if (!window.dialog) {
    if (Now() - window.start < g_delay.value_or(kCountsBeforeShowing + 1)) return;
    window.Show();
  }
  window.label->setText(QStringLiteral("%1  %2 / %3").arg(window.text).arg(done).arg(window.total));
  window.bar->setValue(done);
  if (window.cancelText.isEmpty()) {
    // Paints and maps the window; input waits until the work is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } else {
    // The window is application modal: input reaches its button and no other window.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

BOOL CProgressWindow::IsWindowVisible() const { return m_window->dialog && m_window->dialog->isVisible(); }

BOOL CProgressWindow::IsCancelled() const { return m_window->cancelled ? TRUE : FALSE; }

// Also affects windows already constructed but not yet shown; an empty value brings back the
// default delay.
void platform::testing::SetProgressWindowDelay(std::optional<std::int64_t> microseconds) { g_delay = microseconds; }
