// Presenting keeps pace with a real X server: while the server carries out nobody's requests (another
// client holds it), the program sends at most one more picture and then waits, instead of queueing
// frames without bound; once the server goes on, every frame is presented.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "display/DisplayScreen.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "tests/platform/win32/TestWindow.h"
#include "tests/xserver/XClient.h"

namespace {

TEST(PresentPaceTest, AServerThatFallsBehindHoldsTheNextFrameBack) {
  TestWindow window(320, 240);
  CDisplayScreen screen;
  ASSERT_EQ(screen.Init(window.handle(), 320, 240, MODE_WINDOWED), 1);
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
  EXPECT_LE(presentedWhileHeld, 1);
  EXPECT_EQ(platform::testing::PresentedFrames() - before, kFrames);
  screen.ReleaseAll();
}

}  // namespace
