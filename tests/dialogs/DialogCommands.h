// Running the program's dialog commands in a test: the application is started as the entry point
// starts it, message boxes are captured instead of shown, and a command is sent to the main frame as
// its menu item sends it, with the steps to take in the dialog it opens.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/user.h"
#include "tests/app/AppSession.h"
#include "tests/support/DialogControls.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/ModalDriver.h"

namespace test_dialogs {

using test_controls::Click;
using test_controls::ClickRow;
using test_controls::Control;
using test_controls::FocusedId;
using test_controls::Press;
using test_controls::SelectedRows;

// A way to leave a dialog without confirming it, named for the test's name.
struct CancelCase {
  const char* name;
  std::function<void(QWidget*)> cancel;
};

inline void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

inline std::string CancelCaseName(const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; }

class DialogCommandTest : public test_app::AppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_app::Start());
    view = test_app::View();
    ASSERT_NE(view, nullptr);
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
  MessageBoxCapture boxes;
};

}  // namespace test_dialogs
