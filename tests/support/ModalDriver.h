// Driving a modal run from a test: the steps run inside the dialog's own loop once the dialog is the
// active modal window, and whatever they leave open is closed afterwards (and counted as a failure),
// so that a wrong step fails the test instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

namespace test_modal {

// The modal window that is active now, waited for; null (with a test failure) when none comes.
inline QWidget* WaitForActiveModal() {
  QWidget* modal = nullptr;
  const bool appeared = QTest::qWaitFor([&] {
    modal = QApplication::activeModalWidget();
    return modal != nullptr && modal->isVisible();
  });
  if (!appeared || !QTest::qWaitForWindowActive(modal) ||
      !QTest::qWaitFor([&] { return QApplication::activeWindow() == modal; })) {
    ADD_FAILURE() << "no active modal window";
    return nullptr;
  }
  return modal;
}

// Before starting a modal run: arranges for `steps` to run on its window as soon as it is active.
inline void WhenModalOpens(std::function<void(QWidget* dialog)> steps) {
  QTimer::singleShot(0, [steps = std::move(steps)] {
    QWidget* dialog = WaitForActiveModal();
    if (dialog == nullptr) return;
    steps(dialog);
    if (QApplication::activeModalWidget() == dialog && dialog->isVisible()) {
      ADD_FAILURE() << "the steps left the dialog open";
      if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->done(-2);
    }
  });
}

// The child widget of the dialog that shows this text (a button or a label), or null.
template <typename Widget>
Widget* FindByText(QWidget* dialog, const QString& text) {
  for (Widget* widget : dialog->findChildren<Widget*>()) {
    if (widget->text() == text) return widget;
  }
  return nullptr;
}

}  // namespace test_modal
