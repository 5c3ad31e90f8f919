// The client area widget: opaque, black where nothing was presented, what its hook paints elsewhere,
// and nothing at all while the backing store holds the presented picture.
#include <gtest/gtest.h>

#include "platform/win32/internal/window_qt.h"
#include "tests/platform/win32/TestWindow.h"

namespace {

// Presented pixels as a presenter gives them: a picture at the client area's top left, or the word
// that the backing store holds what was presented.
class PictureAtTopLeft : public platform::PresentedPixels {
 public:
  PictureAtTopLeft(QSize size, QRgb colour) : picture(size, QImage::Format_RGB32) { picture.fill(colour); }

  bool HeldByStore() const override { return heldByStore; }
  QRect Paint(QPainter& painter, const QRect& area) const override {
    ++paints;
    const QRect shown = area & picture.rect();
    painter.drawImage(shown.topLeft(), picture, shown);
    return shown;
  }

  QImage picture;
  bool heldByStore = false;
  mutable int paints = 0;
};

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
  const PictureAtTopLeft presented(QSize(30, 20), qRgb(10, 200, 30));
  TestWindow window(80, 50);
  window.client().Show(presented);
  window.client().repaint();
  const QImage shown = window.Grab();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(10, 200, 30));
  EXPECT_EQ(shown.pixel(29, 19), qRgb(10, 200, 30));
  EXPECT_EQ(shown.pixel(30, 19), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(29, 20), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(79, 49), qRgb(0, 0, 0));
}

TEST(ClientAreaTest, PaintsNothingWhileTheStoreHoldsThePresentedPicture) {
  PictureAtTopLeft presented(QSize(30, 20), qRgb(10, 200, 30));
  TestWindow window(80, 50);
  window.client().Show(presented);
  window.client().repaint();
  presented.picture.fill(qRgb(250, 0, 0));
  presented.heldByStore = true;
  presented.paints = 0;
  window.client().repaint();
  window.top().update();
  QCoreApplication::processEvents();
  EXPECT_EQ(presented.paints, 0);
  const QImage shown = window.Grab();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(10, 200, 30));  // the store's pixels, as they were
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
