// The picture at twice its size, centred, as full screen shows it, on a real X server that reads the
// window's picture in place: once the server has dealt with the program's requests, every pixel of
// the written part shows the frame presented last. A pixel the doubling got wrong, or a part left
// unwritten or not sent, would show another source pixel, the frame before (which differs from it
// everywhere) or nothing.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdint>
#include <cstring>

#include "display/DisplayScreen.h"
#include "tests/platform/win32/TestWindow.h"
#include "tests/xserver/XClient.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Frame `frame`'s pixel at (x, y) of the back surface.
std::uint32_t Pattern(int x, int y, int frame) {
  return static_cast<std::uint32_t>((x * 3 + frame * 101) % 256 << 16 | (y * 5 + frame * 37) % 256 << 8 | (x + y) % 256);
}

TEST(PresentLargeTest, EveryPixelAtTwiceTheSizeShowsTheLastFrame) {
  // The client area takes the picture twice over with a margin: 1280 x 960 written.
  TestWindow window(1300, 980, {0, 0});
  XClient other;
  ASSERT_TRUE(other.Connected());
  CDisplayScreen screen;
  ASSERT_EQ(screen.Init(window.handle(), kWidth, kHeight, MODE_WINDOWED), 1);
  screen.PresentWholeFactor(1);
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_EQ(screen.LockBackSurface(), DD_OK);
    ASSERT_EQ(screen.m_desc.ddpfPixelFormat.dwRGBBitCount, 32u);
    for (int y = 0; y < kHeight; ++y) {
      auto* row = static_cast<std::uint8_t*>(screen.m_desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * screen.m_desc.lPitch;
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t value = Pattern(x, y, frame);
        std::memcpy(row + 4 * x, &value, 4);
      }
    }
    screen.UnlockBackSurface();
    screen.Present();
  }
  QGuiApplication::sync();  // the server has carried out every request sent so far

  const QPoint origin = window.client().mapToGlobal(QPoint(0, 0));
  const QImage shown = other.Screen(QRect(origin + QPoint(10, 10), QSize(2 * kWidth, 2 * kHeight)));
  ASSERT_EQ(shown.size(), QSize(2 * kWidth, 2 * kHeight));
  int wrong = 0;
  for (int y = 0; y < shown.height() && wrong < 5; ++y) {
    for (int x = 0; x < shown.width() && wrong < 5; ++x) {
      const std::uint32_t expected = 0xFF000000u | Pattern(x / 2, y / 2, 1);
      if (shown.pixel(x, y) != expected) {
        ++wrong;
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << shown.pixel(x, y) << ", not " << expected;
      }
    }
  }
  screen.ReleaseAll();
}

}  // namespace
