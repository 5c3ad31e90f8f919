// The progress window: hidden until more than a second has passed on the performance counter, then
// a modal window without a button that shows the caption, the text with "n / N" and a bar, and gone
// with its object; the test hook's delay shows it at once; given a cancel text, its button (or Escape)
// cancels.
#include "platform/framework/dialogs/progress_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>
#include <ostream>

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

struct CancelCase {
  const char* name;
  std::function<void(QDialog*)> cancel;  // null: nothing pressed
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class ProgressCancelTest : public ProgressWindowTest, public ::testing::WithParamInterface<CancelCase> {};

// The press comes as input between two steps; it is heard at the next step.
TEST_P(ProgressCancelTest, TheButtonOrEscapeCancelsAtTheNextStep) {
  platform::testing::SetProgressWindowDelay(0);
  CProgressWindow progress(nullptr, "내보내기", "프레임을 쓰는 중입니다.", 3, "취소");
  progress.SetProgress(0);
  QDialog* shown = ShownProgressWindow();
  ASSERT_NE(shown, nullptr);
  auto* button = shown->findChild<QPushButton*>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QString::fromUtf8("취소"));
  EXPECT_FALSE(progress.IsCancelled());
  if (GetParam().cancel) GetParam().cancel(shown);
  progress.SetProgress(1);
  EXPECT_EQ(progress.IsCancelled() != FALSE, GetParam().cancel != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressCancelTest,
    ::testing::Values(CancelCase{"Nothing", nullptr},
                      CancelCase{"Button",
                                 [](QDialog* d) {
                                   QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton);
                                 }},
                      CancelCase{"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

}  // namespace
