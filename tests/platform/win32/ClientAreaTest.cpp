// The client area widget: opaque, black where nothing was presented, the presented image elsewhere.
#include <gtest/gtest.h>

#include "platform/win32/internal/window_qt.h"
#include "tests/platform/win32/TestWindow.h"

namespace {

// Grabs a test window's contents and checks single pixels, with and without an image set as the
// handle's presented one. The last test checks the lookup from a handle to its client widget,
// including after the widget is gone.
TEST(ClientAreaTest, IsBlackBeforeAnythingIsPresented) {
  TestWindow window(80, 50);
  EXPECT_TRUE(window.client().testAttribute(Qt::WA_OpaquePaintEvent));
  EXPECT_TRUE(window.client().testAttribute(Qt::WA_NoSystemBackground));
  const QImage shown = window.Grab();
  int notBlack = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) notBlack += shown.pixel(x, y) != qRgb(0, 0, 0);
  }
  EXPECT_EQ(notBlack, 0);
}

TEST(ClientAreaTest, PaintsThePresentedImageAndBlackBeyondIt) {
  TestWindow window(80, 50);
  window.handle()->presented = QImage(30, 20, QImage::Format_RGB32);
  window.handle()->presented.fill(qRgb(10, 200, 30));
  // repaint paints at once, where update would wait for the event loop.
  window.client().repaint();
  const QImage shown = window.Grab();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(10, 200, 30));
  // A 30 by 20 image ends at 29,19; the next column and row must be black.
  EXPECT_EQ(shown.pixel(29, 19), qRgb(10, 200, 30));
  EXPECT_EQ(shown.pixel(30, 19), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(29, 20), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(79, 49), qRgb(0, 0, 0));
}

TEST(ClientAreaTest, IsTheHandlesClientWidget) {
  TestWindow window(80, 50);
  EXPECT_EQ(platform::ClientWidget(window.handle()), &window.client());
  EXPECT_EQ(platform::ClientWidget(nullptr), nullptr);
  // The handle outlives the widget here, and the lookup must then answer null.
  delete &window.client();
  EXPECT_EQ(platform::ClientWidget(window.handle()), nullptr);
}

}  // namespace
