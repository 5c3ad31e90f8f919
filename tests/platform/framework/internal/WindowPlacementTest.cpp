// A frame with a fixed place stays there when it fits on the screen, and is moved only as far as
// needed when it does not.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "platform/framework/windows/frame_wnd.h"
#include "platform/framework/application/win_app.h"
#include "platform/framework/internal/window_placement.h"
#include "platform/win32/internal/window_qt.h"

namespace {

// The placement arithmetic is checked first on plain rectangles, then through real frames created
// at a requested place. In a case, outer is the whole window including its border and available is
// the usable screen area. Only the top-left corner is listed as expected, because the size has to
// stay unchanged even when the window is larger than the screen.
struct PlacementCase {
  const char* name;
  QRect outer;
  QRect available;
  QPoint expected;
};

// Past the right edge, 300 + 640 exceeds 800, so x becomes 800 - 640 = 160 while y stays. On the
// second screen the right edge is 1280 + 1024 = 2304, giving 1664. When the window is too wide,
// the left edge wins: 20 + 400 - 640 would be -220, so x is held at 20.
const PlacementCase kPlacements[] = {
    {"fits", {100, 100, 640, 500}, {0, 0, 800, 600}, {100, 100}},
    {"fits exactly", {160, 100, 640, 500}, {0, 0, 800, 600}, {160, 100}},
    {"past the right edge", {300, 50, 640, 500}, {0, 0, 800, 600}, {160, 50}},
    {"past the bottom edge", {100, 200, 640, 500}, {0, 0, 800, 600}, {100, 100}},
    {"1280 x 1024 at scale 2", {100, 100, 640, 500}, {0, 0, 640, 512}, {0, 12}},
    {"above a panel at the top", {100, 10, 640, 500}, {0, 30, 800, 570}, {100, 30}},
    {"on a second screen", {2000, 100, 640, 500}, {1280, 0, 1024, 768}, {1664, 100}},
    {"larger than the screen", {100, 100, 640, 500}, {0, 0, 400, 300}, {0, 0}},
    {"wider only", {100, 50, 640, 500}, {20, 0, 400, 600}, {20, 50}},
};

TEST(WindowPlacementTest, MovesOnlyWhatDoesNotFitAndOnlyAsFarAsNeeded) {
  for (const PlacementCase& c : kPlacements) {
    const QRect placed = platform::PlaceOnScreen(c.outer, c.available);
    EXPECT_EQ(placed.topLeft(), c.expected) << c.name;
    EXPECT_EQ(placed.size(), c.outer.size()) << c.name;
  }
}

class PlacedFrame : public CFrameWnd {
 public:
  explicit PlacedFrame(QPoint place) : m_place(place) {}
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    cs.x = m_place.x();
    cs.y = m_place.y();
    cs.cx = 640;
    cs.cy = 500;
    cs.style = WS_SYSMENU;
    // The base class comes last so that it sees the place and size set here.
    return CFrameWnd::PreCreateWindow(cs);
  }

 private:
  QPoint m_place;
};

// The test screen is 800 x 800: a 640 x 500 frame fits at (100, 100) but not at (300, 400).
TEST(WindowPlacementTest, FrameTooLargeForItsPlaceIsMovedOntoTheScreen) {
  // The expected places hold for this screen size only: 800 - 640 = 160 and 800 - 500 = 300.
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
  const struct {
    QPoint place;
    QPoint expected;
  } cases[] = {{{100, 100}, {100, 100}}, {{300, 400}, {160, 300}}};
  for (const auto& c : cases) {
    auto* frame = new PlacedFrame(c.place);
    ASSERT_TRUE(frame->LoadFrame(0, WS_SYSMENU));
    EXPECT_EQ(frame->m_hWnd->window->frameGeometry(), QRect(c.expected, QSize(640, 500)));
    frame->DestroyWindow();
    // No event loop runs in this test, so deletions that were deferred have to be carried out by
    // hand before the next frame is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
