// Driving the real file dialog from a test: steps that run inside its modal loop once it is active,
// waiting for its lazily filled listing, typing names and pressing its buttons as a user would.
// A dialog the steps leave open is cancelled (and counted as a failure) so a test never hangs.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace file_dialog_driver {

// The active modal window, waited for; null (with a failure) when none comes.
inline QWidget* WaitForActiveModal(QWidget* other = nullptr) {
  QWidget* modal = nullptr;
  const bool appeared = QTest::qWaitFor([&] {
    modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != other && modal->isVisible();
  });
  if (!appeared || !QTest::qWaitForWindowActive(modal)) {
    ADD_FAILURE() << "no active modal window";
    return nullptr;
  }
  return modal;
}

// Before a modal run starts: `steps` run on its window once it is active (`other`, if given, is a
// modal window that is already open and not the one meant).
inline void WhenModalOpens(std::function<void(QWidget*)> steps, QWidget* other = nullptr) {
  QTimer::singleShot(0, [steps = std::move(steps), other] {
    QWidget* modal = WaitForActiveModal(other);
    if (modal == nullptr) return;
    steps(modal);
    if (QApplication::activeModalWidget() == modal && modal->isVisible()) {
      ADD_FAILURE() << "the steps left the modal window open";
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }
  });
}

inline QFileDialog* AsFileDialog(QWidget* modal) {
  auto* dialog = qobject_cast<QFileDialog*>(modal);
  if (dialog == nullptr) ADD_FAILURE() << "the modal window is not a file dialog";
  return dialog;
}

// Waits until the dialog lists at least `count` entries of its folder.
inline bool WaitForListing(QFileDialog* dialog, int count) {
  auto* list = dialog->findChild<QListView*>("listView");
  if (list == nullptr) return false;
  const bool listed =
      QTest::qWaitFor([&] { return list->model() != nullptr && list->model()->rowCount(list->rootIndex()) >= count; });
  if (!listed) ADD_FAILURE() << "the file dialog did not list " << count << " entries";
  return listed;
}

inline void PressOpen(QFileDialog* dialog) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
  ASSERT_NE(buttons, nullptr);
  QPushButton* open = buttons->button(QDialogButtonBox::Open);
  ASSERT_NE(open, nullptr);
  open->click();
}

// Types the names as the file-name field takes several: each in double quotes.
inline void TypeNames(QFileDialog* dialog, const QStringList& names) {
  auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr);
  if (names.size() == 1) {
    edit->setText(names.front());
    return;
  }
  QString text;
  for (const QString& name : names) text += "\"" + name + "\" ";
  edit->setText(text.trimmed());
}

// Selects everything the dialog lists (as Ctrl+A in its list does) once it lists `count` entries.
inline void SelectAllListed(QFileDialog* dialog, int count) {
  if (!WaitForListing(dialog, count)) return;
  auto* list = dialog->findChild<QListView*>("listView");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
}

}  // namespace file_dialog_driver
