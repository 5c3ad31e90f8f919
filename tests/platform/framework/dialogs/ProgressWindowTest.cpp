// The progress window: hidden until more than a second has passed on the performance counter, then
// a modal window without a button that shows the caption, the text with "n / N" and a bar, and gone
// with its object; the test hook's delay shows it at once.
#include "platform/framework/dialogs/progress_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>

#include <optional>

#include "platform/framework/internal/framework_testing.h"
#include "platform/win32/internal/win32_testing.h"

namespace {

// The progress window on screen, if one is shown.
QDialog* ShownProgressWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog != nullptr && dialog->isVisible() && dialog->findChild<QProgressBar*>() != nullptr) return dialog;
  }
  return nullptr;
}

class ProgressWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::SetPerformanceCounter(0); }
  void TearDown() override {
    platform::testing::SetPerformanceCounter(std::nullopt);
    platform::testing::SetProgressWindowDelay(std::nullopt);
  }
};

TEST_F(ProgressWindowTest, ShowsOnlyOnceMoreThanASecondHasPassed) {
  {
    CProgressWindow progress(nullptr, "화일열기", "화일을 읽는 중입니다.", 3);
    progress.SetProgress(1);
    platform::testing::SetPerformanceCounter(1'000'000);  // exactly a second
    progress.SetProgress(2);
    EXPECT_FALSE(progress.IsWindowVisible());
    EXPECT_EQ(ShownProgressWindow(), nullptr);

    platform::testing::SetPerformanceCounter(1'000'001);
    progress.SetProgress(2);
    EXPECT_TRUE(progress.IsWindowVisible());
    QDialog* shown = ShownProgressWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "화일열기");
    EXPECT_EQ(shown->findChild<QLabel*>()->text(), "화일을 읽는 중입니다.  2 / 3");
    const QProgressBar* bar = shown->findChild<QProgressBar*>();
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(shown->findChildren<QAbstractButton*>().isEmpty());  // the work cannot be cancelled

    progress.SetProgress(3);
    EXPECT_EQ(shown->findChild<QLabel*>()->text(), "화일을 읽는 중입니다.  3 / 3");
    EXPECT_EQ(bar->value(), 3);
  }
  EXPECT_EQ(ShownProgressWindow(), nullptr);
}

TEST_F(ProgressWindowTest, TheTestHooksDelayShowsItAtOnce) {
  platform::testing::SetProgressWindowDelay(0);
  CProgressWindow progress(nullptr, "caption", "text", 1);
  EXPECT_FALSE(progress.IsWindowVisible());  // nothing before the first step
  progress.SetProgress(1);
  EXPECT_TRUE(progress.IsWindowVisible());
}

}  // namespace
