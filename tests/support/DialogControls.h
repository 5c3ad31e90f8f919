// Driving a running dialog's controls as a user would: finding a control's widget by its id,
// clicking, pressing keys where the focus is, and the rows of a list box.
#pragma once

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <vector>

#include "platform/framework/internal/window_handles.h"

namespace test_controls {

// The widget of the dialog's control with this id, or null.
template <typename Widget = QWidget>
Widget* Control(QWidget* dialog, int id) {
  for (QWidget* widget : dialog->findChildren<QWidget*>()) {
    HWND handle = platform::HandleOfWidget(widget);
    if (handle != nullptr && platform::ControlIdOfHandle(handle) == id) return qobject_cast<Widget*>(widget);
  }
  return nullptr;
}

inline void Click(QWidget* dialog, int id) { QTest::mouseClick(Control(dialog, id), Qt::LeftButton); }

// A key pressed where the keyboard focus is.
inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The id of the control that holds the focus (0 when none does).
inline int FocusedId() { return platform::ControlIdOfHandle(platform::HandleOfWidget(QApplication::focusWidget())); }

inline void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
}

inline std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->isSelected()) rows.push_back(row);
  }
  return rows;
}

}  // namespace test_controls
