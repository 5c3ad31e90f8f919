// The wait cursor: over the program for as long as the object lives, nested ones stacking, and
// whatever cursor was there before back afterwards.
#include "platform/framework/windows/wait_cursor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>

#include <optional>

namespace {

std::optional<Qt::CursorShape> Shown() {
  const QCursor* cursor = QApplication::overrideCursor();
  if (cursor == nullptr) return std::nullopt;
  return cursor->shape();
}

TEST(WaitCursorTest, ShowsWhileItLivesAndNestedOnesStack) {
  ASSERT_EQ(Shown(), std::nullopt);
  {
    CWaitCursor outer;
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    {
      CWaitCursor inner;
      EXPECT_EQ(Shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(Shown(), Qt::WaitCursor);  // the outer one still waits
  }
  EXPECT_EQ(Shown(), std::nullopt);
}

TEST(WaitCursorTest, TheCursorBeforeItComesBack) {
  QApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
  {
    CWaitCursor waiting;
    EXPECT_EQ(Shown(), Qt::WaitCursor);
  }
  EXPECT_EQ(Shown(), Qt::IBeamCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(Shown(), std::nullopt);
}

}  // namespace
