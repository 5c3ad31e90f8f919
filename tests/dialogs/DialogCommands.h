// Running the program's dialog commands in a test: the application is started as the entry point
// starts it, message boxes are answered by a hook that records them, and a command is sent to the
// main frame as its menu item sends it, with the steps to take in the dialog it opens.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/internal/window_handles.h"
#include "platform/win32/user.h"
#include "tests/app/AppSession.h"
#include "tests/support/ModalDriver.h"

namespace test_dialogs {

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

// The id of the control that holds the focus.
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

class DialogCommandTest : public test_app::AppTest {
 protected:
  void SetUp() override {
    platform::testing::SetMessageBoxHook([this](const platform::testing::MessageBoxCall& call) {
      boxes.push_back(call);
      return IDOK;
    });
    ASSERT_TRUE(test_app::Start());
    view = test_app::View();
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    platform::testing::SetMessageBoxHook(nullptr);
    test_app::AppTest::TearDown();
  }

  // Sends the menu command to the main frame; `steps` run in the dialog it opens.
  void Command(int id, std::function<void(QWidget*)> steps) {
    test_modal::WhenModalOpens(std::move(steps));
    SendMessageA(test_app::Frame()->m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
  }

  // A loaded, running set of `files` rows ("frame00.bmp", ...) with this play list, cursor on 1.
  void Load(int files, const std::vector<int>& playList) {
    view->m_fileCount = files;
    for (int row = 0; row < files; ++row) {
      view->m_sprites[row].index = row;
      view->m_sprites[row].name = "/sprites/frame0" + std::to_string(row) + ".bmp";
    }
    view->m_playList.count = static_cast<LONG>(playList.size());
    for (std::size_t i = 0; i < playList.size(); ++i) view->m_playList.entries[i] = playList[i];
    view->m_playList.cursor = playList.size() > 1 ? 1 : 0;
    view->m_loaded = 1;
    view->m_animating = 1;
  }

  std::vector<int> PlayList() const {
    return {view->m_playList.entries, view->m_playList.entries + view->m_playList.count};
  }

  CVantoView* view = nullptr;
  std::vector<platform::testing::MessageBoxCall> boxes;
};

}  // namespace test_dialogs
