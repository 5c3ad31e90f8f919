// The artist's view's settings as plain logic: zoom steps, the background cycle, where a sprite goes
// at a zoom and a pan, how far dragging moves it (not at all at 1x), the onion skin's keys, and the
// overlay's view line.
#include <gtest/gtest.h>

#include <string>

#include "viewer/ViewSettings.h"

namespace {

TEST(ViewSettingsTest, ZoomStepsThroughTheFactorsAndStopsAtBothEnds) {
  CViewSettings view;
  std::string seen;
  for (int i = 0; i < 7; ++i) {
    seen += std::to_string(view.Zoom()) + " ";
    view.ZoomIn();
  }
  EXPECT_EQ(seen, "1 2 3 4 6 8 8 ");
  for (int i = 0; i < 7; ++i) view.ZoomOut();
  EXPECT_EQ(view.Zoom(), 1);
  view.ZoomIn();
  view.m_pan = {40, -30};
  view.ResetZoom();
  EXPECT_EQ(view.Zoom(), 1);
  EXPECT_EQ(view.m_pan, (POINT{0, 0}));
}

TEST(ViewSettingsTest, TheBackgroundsCycleBackToBlack) {
  CViewSettings view;
  const Background order[] = {Background::Checker, Background::Grey, Background::White, Background::Magenta,
                              Background::Black};
  for (const Background next : order) {
    view.CycleBackground();
    EXPECT_EQ(view.m_background, next);
  }
}

TEST(ViewSettingsTest, ASpriteIsCentredAtItsZoomAndMovedOnlyAsFarAsItCoversTheArea) {
  struct Case {
    LONG width, height, zoomSteps;
    POINT pan;
    POINT expected;
  };
  const Case cases[] = {
      {64, 48, 0, {0, 0}, {288, 216}},         // as the default frame places it
      {65, 49, 0, {0, 0}, {288, 216}},         // 320 - 65 div 2
      {64, 64, 5, {0, 0}, {64, -16}},          // 8x: 512 x 512
      {64, 64, 5, {500, 500}, {64, 0}},        // fits across: no pan that way; down only by 16
      {64, 64, 5, {-500, -500}, {64, -32}},
      {100, 100, 5, {-200, 90}, {-160, -70}},  // 800 x 800: up to 80 across and 160 down
  };
  for (const Case& c : cases) {
    CViewSettings view;
    for (LONG i = 0; i < c.zoomSteps; ++i) view.ZoomIn();
    view.m_pan = c.pan;
    EXPECT_EQ(view.SpritePosition(c.width, c.height), c.expected) << c.width << " at " << view.Zoom() << "x";
  }
}

TEST(ViewSettingsTest, DraggingMovesByThePicturePixelsAndStaysInsideTheLimits) {
  CViewSettings view;
  view.ZoomIn();
  view.ZoomIn();
  view.ZoomIn();  // 4x: a 200 x 200 sprite is 800 x 800, 80 across and 160 down to spare
  view.DragTo({50, 50}, {1000, 1000}, 200, 200);
  EXPECT_EQ(view.m_pan, (POINT{0, 0})) << "no drag begun";
  view.BeginDrag({100, 100});
  view.DragTo({130, 90}, {1000, 1000}, 200, 200);
  EXPECT_EQ(view.m_pan, (POINT{30, -10}));
  view.DragTo({130, 90}, {500, 500}, 200, 200);  // the picture shown at 2x: half as far
  EXPECT_EQ(view.m_pan, (POINT{15, -5}));
  view.DragTo({400, -300}, {1000, 1000}, 200, 200);
  EXPECT_EQ(view.m_pan, (POINT{80, -160}));
  view.EndDrag();
  view.DragTo({0, 0}, {1000, 1000}, 200, 200);
  EXPECT_EQ(view.m_pan, (POINT{80, -160}));
}

TEST(ViewSettingsTest, At1xADragMovesNothingAndAPanOfAZoomedSpriteIsNotShown) {
  CViewSettings view;
  view.BeginDrag({100, 100});
  view.DragTo({160, 130}, {1000, 1000}, 800, 600);  // larger than the area: a zoomed one would move
  EXPECT_EQ(view.m_pan, (POINT{0, 0}));
  view.ZoomIn();
  view.DragTo({160, 130}, {1000, 1000}, 800, 600);
  EXPECT_EQ(view.m_pan, (POINT{60, 30}));
  EXPECT_EQ(view.SpritePosition(800, 600), (POINT{320 - 800 + 60, 240 - 600 + 30}));
  view.ZoomOut();
  EXPECT_EQ(view.SpritePosition(800, 600), (POINT{-80, -60})) << "where the default frame puts it";
}

TEST(ViewSettingsTest, OTogglesTheFrameShownBeforeAndShiftOBothNeighbours) {
  struct Case {
    Onion from;
    Onion afterO;
    Onion afterShiftO;
  };
  const Case cases[] = {
      {Onion::Off, Onion::ShownBefore, Onion::BothNeighbours},
      {Onion::ShownBefore, Onion::Off, Onion::BothNeighbours},
      {Onion::BothNeighbours, Onion::Off, Onion::ShownBefore},
  };
  for (const Case& c : cases) {
    CViewSettings view;
    view.m_onion = c.from;
    view.ToggleOnion();
    EXPECT_EQ(view.m_onion, c.afterO) << static_cast<int>(c.from);
    view.m_onion = c.from;
    view.ToggleOnionNext();
    EXPECT_EQ(view.m_onion, c.afterShiftO) << static_cast<int>(c.from);
  }
}

TEST(ViewSettingsTest, TheViewLineNamesWhatDiffersAndIsAbsentAtTheDefaults) {
  CViewSettings view;
  CPlayOrder order;
  char text[96];
  EXPECT_EQ(view.Describe(order, text, sizeof text), nullptr);
  view.m_help = 1;  // the help panel and the windows are not part of the line
  EXPECT_EQ(view.Describe(order, text, sizeof text), nullptr);
  for (int i = 0; i < 3; ++i) view.ZoomIn();
  view.CycleBackground();
  view.m_onion = Onion::ShownBefore;
  order.CycleMode();
  EXPECT_STREQ(view.Describe(order, text, sizeof text), "View        zoom 4x, checker, onion, ping-pong");
  CViewSettings onlyOrder;
  order.CycleMode();
  EXPECT_STREQ(onlyOrder.Describe(order, text, sizeof text), "View        backward");
  view.CycleBackground();
  view.CycleBackground();
  view.CycleBackground();
  EXPECT_STREQ(view.Describe(CPlayOrder{}, text, sizeof text), "View        zoom 4x, magenta, onion");
  view.m_onion = Onion::BothNeighbours;
  view.m_overlayHidden = 1;
  EXPECT_STREQ(view.Describe(CPlayOrder{}, text, sizeof text),
               "View        zoom 4x, magenta, onion both ways, overlay hidden");
  CViewSettings onlyHidden;
  onlyHidden.m_overlayHidden = 1;
  EXPECT_STREQ(onlyHidden.Describe(CPlayOrder{}, text, sizeof text), "View        overlay hidden");
  char small[16];
  EXPECT_STREQ(view.Describe(CPlayOrder{}, small, sizeof small), "View        zoo");  // cut, never past the end
}

}  // namespace
