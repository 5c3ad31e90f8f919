// The message loop: idle counts, what restarts them, blocking once idle work is done, no idle call
// while a menu is open, and the quit message.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "platform/framework/application/win_app.h"
#include "platform/win32/user.h"

namespace {

// Records every idle call and asks for more until `idleCallsWanted` calls in a row were made.
class LoopApp : public CWinApp {
 public:
  BOOL OnIdle(LONG idleCount) override {
    counts.push_back(idleCount);
    if (onIdle) onIdle(idleCount);
    return idleCount + 1 < idleCallsWanted ? TRUE : FALSE;
  }
  std::vector<LONG> counts;
  LONG idleCallsWanted = 3;
  std::function<void(LONG)> onIdle;
};

class MessageLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &guard,
                     [this] { ++blocks; });
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&target));
  }

  // Runs `step` from a timer `ms` from now, inside the loop.
  void At(int ms, std::function<void()> step) { QTimer::singleShot(ms, &guard, std::move(step)); }

  LoopApp app;
  QObject guard;
  QWidget target;
  int blocks = 0;
};

TEST_F(MessageLoopTest, IdleCountsRiseFromZeroWhileWantedThenTheLoopBlocks) {
  int blocksWhenIdleEnded = -1;
  app.onIdle = [&](LONG count) {
    if (count == 2) blocksWhenIdleEnded = blocks;
  };
  At(100, [&] { PostQuitMessage(0); });
  app.counts.clear();
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2}));
  EXPECT_EQ(blocksWhenIdleEnded, 0);  // no wait while idle work was wanted
  EXPECT_GT(blocks, 0);               // and a blocking wait once it was done
}

TEST_F(MessageLoopTest, AnInputEventRestartsTheCountButATimerDoesNot) {
  std::vector<LONG> beforeKey;
  At(50, [] {});  // a timer: no idle call follows it
  At(100, [&] {
    beforeKey = app.counts;
    QTest::keyClick(&target, Qt::Key_A);  // input from the window system
  });
  At(200, [&] { PostQuitMessage(3); });
  EXPECT_EQ(app.Run(), 3);
  EXPECT_EQ(beforeKey, (std::vector<LONG>{0, 1, 2}));
  EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2, 0, 1, 2}));
}

TEST_F(MessageLoopTest, NoIdleCallWhileAMenuIsOpen) {
  app.idleCallsWanted = 1000000;  // would idle for ever
  QMenu menu;
  menu.addAction("item");
  std::size_t callsWhileOpen = 0;
  std::size_t callsAtOpen = 0;
  At(20, [&] {
    menu.popup(QPoint(10, 10));
    callsAtOpen = app.counts.size();
  });
  At(120, [&] {
    callsWhileOpen = app.counts.size() - callsAtOpen;
    menu.hide();
    // The first idle call after the menu closed ends the run; a fixed time instead could come due in
    // the same pass as the close on a slow machine, before the loop had a chance to idle.
    app.onIdle = [](LONG) { PostQuitMessage(0); };
  });
  At(5000, [] { PostQuitMessage(0); });  // idling never resumed
  app.Run();
  EXPECT_GT(callsAtOpen, 0u);
  EXPECT_EQ(callsWhileOpen, 0u);
  EXPECT_GT(app.counts.size(), callsAtOpen);  // idling resumed once the menu closed
}

TEST_F(MessageLoopTest, TheQuitMessageEndsRunWithItsCodeAndDestroysNoWindow) {
  At(0, [] { PostQuitMessage(42); });
  EXPECT_EQ(app.Run(), 42);
  EXPECT_TRUE(target.isVisible());
  // The message is used up: the next run waits for its own.
  At(30, [] { PostQuitMessage(5); });
  EXPECT_EQ(app.Run(), 5);
}

TEST_F(MessageLoopTest, DeferredDeletionsHappenInsideTheLoop) {
  QPointer<QObject> doomed = new QObject;
  doomed->deleteLater();
  At(50, [] { PostQuitMessage(0); });
  app.Run();
  EXPECT_TRUE(doomed.isNull());
}

}  // namespace
