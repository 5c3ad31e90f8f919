// Presenting keeps pace with a real X server: while the server carries out nobody's requests (another
// client holds it), the program sends at most one more picture (two for a picture as large as full
// screen's, which goes out from two pictures of its own) and then waits, instead of queueing frames
// without bound; once the server goes on, every frame is presented.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "display/DisplayScreen.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "tests/platform/win32/TestWindow.h"
#include "tests/xserver/XClient.h"

namespace {

struct Case {
  const char* what;
  QSize client;
  QSize picture;
  int mostWhileHeld;
};

TEST(PresentPaceTest, AServerThatFallsBehindHoldsTheNextFrameBack) {
  const Case cases[] = {
      {"through the window's store", {320, 240}, {320, 240}, 1},
      {"from pictures of its own, twice the size", {1300, 980}, {640, 480}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWindow window(c.client.width(), c.client.height(), {0, 0});
    CDisplayScreen screen;
    ASSERT_EQ(screen.Init(window.handle(), c.picture.width(), c.picture.height(), MODE_WINDOWED), 1);
    screen.PresentWholeFactor(1);
    // Twice, so that both of the large case's pictures are made (making one waits for the server).
    screen.Present();
    screen.Present();

    constexpr int kFrames = 20;
    std::atomic<int> presented{0};
    std::atomic<bool> held{false};
    int presentedWhileHeld = -1;
    std::thread holder([&] {
      XClient other;
      if (!other.Connected()) {
        held = true;
        return;
      }
      other.HoldServer();
      held = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      presentedWhileHeld = presented;
      other.ReleaseServer();
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const long before = platform::testing::PresentedFrames();
    for (int i = 0; i < kFrames; ++i) {
      screen.ClearBackSurface();
      screen.Present();
      ++presented;
    }
    holder.join();
    EXPECT_GE(presentedWhileHeld, 0);
    EXPECT_LE(presentedWhileHeld, c.mostWhileHeld);
    EXPECT_EQ(platform::testing::PresentedFrames() - before, kFrames);
    screen.ReleaseAll();
  }
}

}  // namespace
