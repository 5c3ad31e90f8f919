// The exit command through its real dialog: cancelling keeps everything, confirming releases the
// sprites, the font and the display screen in that order and ends the loop with 0.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <memory>

#include "res/resource.h"
#include "tests/dialogs/DialogCommands.h"
#include "tests/support/CountingSurface.h"

namespace test_dialogs {
namespace {

using ExitDlgTest = DialogCommandTest;

TEST_F(ExitDlgTest, OpensWithTheFocusOnCancelWhichStandsRightOfExit) {
  Command(ID_FILE_QUIT, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("종료"));
    EXPECT_EQ(FocusedId(), IDCANCEL);
    auto* exit = Control<QPushButton>(dialog, IDOK);
    auto* cancel = Control<QPushButton>(dialog, IDCANCEL);
    EXPECT_EQ(exit->text(), QString::fromUtf8("종료"));
    EXPECT_EQ(cancel->text(), QString::fromUtf8("취소"));
    EXPECT_LT(exit->x(), cancel->x());
    EXPECT_NE(test_modal::FindByText<QLabel>(dialog, QString::fromUtf8("정말 종료하시겠습니까?")), nullptr);
    Press(Qt::Key_Escape);
  });
}

class ExitCancelTest : public DialogCommandTest, public ::testing::WithParamInterface<CancelCase> {};

// After a cancelled exit the program runs on: nothing is released and no quit message is waiting
// (the loop ends with the code of a later one).
TEST_P(ExitCancelTest, KeepsTheProgramRunning) {
  Command(ID_FILE_QUIT, [this](QWidget* dialog) { GetParam().cancel(dialog); });
  EXPECT_NE(view->m_font.m_hFont, nullptr);
  EXPECT_NE(test_app::Frame()->m_screen.m_directDraw, nullptr);
  EXPECT_TRUE(test_app::FrameWidget()->isVisible());
  test_app::Script script;
  script.Then([] { PostQuitMessage(7); });
  EXPECT_EQ(script.Run(), 7);
}

INSTANTIATE_TEST_SUITE_P(Table, ExitCancelTest,
                         ::testing::Values(CancelCase{"EnterRightAfterOpening", [](QWidget*) { Press(Qt::Key_Return); }},
                                           CancelCase{"Escape", [](QWidget*) { Press(Qt::Key_Escape); }},
                                           CancelCase{"CloseBox", [](QWidget* d) { d->close(); }},
                                           CancelCase{"CancelButton", [](QWidget* d) { Click(d, IDCANCEL); }}),
                         CancelCaseName);

// A sprite that notes whether the display screen still existed when it was released.
class OrderSurface : public CountingSurface {
 public:
  DWORD Release() override {
    screenAliveAtRelease = test_app::Frame()->m_screen.m_directDraw != nullptr;
    return CountingSurface::Release();
  }
  bool screenAliveAtRelease = false;
};

class ExitConfirmTest : public DialogCommandTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExitConfirmTest, ReleasesSpritesThenFontAndScreenAndEndsWithZero) {
  const int files = GetParam();
  std::vector<std::unique_ptr<OrderSurface>> sprites;
  test_app::Script script;
  script.Then([&] {
    if (files > 0) {
      Load(files, {0});
      for (int row = 0; row < files; ++row) {
        sprites.push_back(std::make_unique<OrderSurface>());
        view->m_sprites[row].surface = sprites.back().get();
      }
    }
    Command(ID_FILE_QUIT, [](QWidget* dialog) { Click(dialog, IDOK); });
  });
  EXPECT_EQ(script.Run(), 0);
  for (const auto& sprite : sprites) {
    EXPECT_EQ(sprite->releases, 1);
    EXPECT_TRUE(sprite->screenAliveAtRelease);
  }
  for (const SpriteEntry& row : view->m_sprites) EXPECT_EQ(row.surface, nullptr);
  EXPECT_EQ(view->m_loaded, 0);
  EXPECT_EQ(view->m_font.m_hFont, nullptr);
  EXPECT_EQ(test_app::Frame()->m_screen.m_directDraw, nullptr);
  EXPECT_EQ(test_app::Frame()->m_screen.m_back, nullptr);
  ASSERT_NE(test_app::Frame()->m_hWnd, nullptr);  // no window destroyed
  EXPECT_TRUE(test_app::FrameWidget()->isVisible());
  EXPECT_EQ(theApp.m_exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ExitConfirmTest, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("NothingLoaded") : std::string("FramesLoaded");
                         });

}  // namespace
}  // namespace test_dialogs
