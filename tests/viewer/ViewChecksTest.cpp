// The checks on the running program, driven by their keys and the pointer as the window delivers
// them, on small frames whose answers are known: the pixel readout at zooms 1, 3 and 8 and in full
// screen, the grid and its coarser steps, the difference from the frame shown before in the play
// order, the alignment of a walk, and what each leaves when it is off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "platform/win32/user.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;
using test_app::Frame;
using test_app::View;

void Press(UINT key) { SendMessageA(View()->m_hWnd, WM_KEYDOWN, key, 1); }

void PointerAt(POINT client) { SendMessageA(View()->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y)); }

std::string Line(CViewChecks::Line line) { return View()->m_checks.LineText(line); }

std::uint32_t Shown(const Pixels& frame, LONG x, LONG y) { return frame.At(x, y) & 0xFFFFFF; }

// Frames written as BMP files into a folder of their own, loaded as a set in this order.
class ChecksFixture {
 public:
  void Load(const std::vector<std::function<std::uint32_t(int, int)>>& frames, int width, int height) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const std::string path = m_folder.filePath(QString("frame%1.bmp").arg(i)).toStdString();
      bmp_bytes::Write(path, bmp_bytes::Make(width, height, frames[i]));
      names.push_back(path);
    }
    LoadNames(names);
  }

 private:
  QTemporaryDir m_folder;
};

// The client pixel in the middle of where the presentation shows picture pixel `picture`: the
// picture fills the client area, or sits at its largest whole factor in the middle of it.
POINT ClientPointOf(POINT picture) {
  RECT client{};
  Frame()->GetClientRect(&client);
  if (Frame()->m_screen.WholeFactor() == 1) {
    const LONG factor = std::max<LONG>(1, std::min(client.right / 640, client.bottom / 480));
    return {(client.right - 640 * factor) / 2 + picture.x * factor + factor / 2,
            (client.bottom - 480 * factor) / 2 + picture.y * factor + factor / 2};
  }
  // The window pixel whose centre falls in the picture pixel, found by the presentation's sampling.
  POINT point{-1, -1};
  for (LONG x = 0; x < client.right && point.x < 0; ++x) {
    if ((2 * x + 1) * 640 / (2 * client.right) == picture.x) point.x = x;
  }
  for (LONG y = 0; y < client.bottom && point.y < 0; ++y) {
    if ((2 * y + 1) * 480 / (2 * client.bottom) == picture.y) point.y = y;
  }
  return point;
}

class ViewChecksTest : public ViewerTest {};

// A 20 x 10 frame: grey, with #123456 at (5, 3) and black, the colour key, beside it at (6, 3).
std::uint32_t ReadoutPixel(int x, int y) {
  if (y == 3 && x == 5) return 0x123456;
  if (y == 3 && x == 6) return 0;
  return 0x808080;
}

TEST_F(ViewChecksTest, TheReadoutGivesThePixelUnderThePointerAtEveryZoomAndInFullScreen) {
  ASSERT_TRUE(StartActive());
  ChecksFixture fixture;
  fixture.Load({ReadoutPixel}, 20, 10);
  Press('I');
  struct Case {
    const char* window;
    int zoomSteps;  // from 1x: 1x, 3x, 8x
  };
  const Case cases[] = {{"standard", 0}, {"standard", 2}, {"standard", 5}, {"full screen", 0}, {"full screen", 5}};
  for (const Case& c : cases) {
    if (std::string(c.window) == "full screen" && Frame()->m_fullScreen == 0) {
      Press(VK_F11);
      ASSERT_TRUE(QTest::qWaitFor([] { return test_app::FrameWidget()->isFullScreen(); }));
      QTest::qWait(50);  // the new client size settles
    }
    Press('0');
    for (int i = 0; i < c.zoomSteps; ++i) Press(VK_OEM_PLUS);
    const LONG zoom = View()->m_view.Zoom();
    const POINT at{320 - 10 * zoom, 240 - 5 * zoom};
    for (const auto& [x, expected] : {std::pair{5, "Pixel       5, 3  #123456FF  18 52 86 255"},
                                      std::pair{6, "Pixel       6, 3  #000000FF  0 0 0 255, keyed"}}) {
      PointerAt(ClientPointOf({at.x + x * zoom + zoom / 2, at.y + 3 * zoom + zoom / 2}));
      ASSERT_EQ(View()->RenderFrame(), 1);
      EXPECT_EQ(Line(CViewChecks::kPixelLine), expected) << c.window << " at " << zoom << "x";
    }
    // Just off the frame's left edge: nothing.
    PointerAt(ClientPointOf({at.x - 1, at.y + 3 * zoom}));
    ASSERT_EQ(View()->RenderFrame(), 1);
    EXPECT_EQ(Line(CViewChecks::kPixelLine), "") << c.window << " at " << zoom << "x";
  }
}

TEST_F(ViewChecksTest, TheReadoutFollowsTheToolkitsPointerAndSaysNothingOnceItLeavesOrIsOff) {
  ASSERT_TRUE(StartActive());
  ChecksFixture fixture;
  fixture.Load({ReadoutPixel}, 20, 10);
  Press('1');  // the pixel-exact window: client pixels are picture pixels
  Press('I');
  QWidget* widget = test_app::ViewWidget();
  QTest::mouseMove(widget, QPoint(315, 238));  // no button held
  ASSERT_TRUE(QTest::qWaitFor([] { return View()->m_checks.PointerIn() == 1; }));
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(Line(CViewChecks::kPixelLine), "Pixel       5, 3  #123456FF  18 52 86 255");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(widget, &leave);
  EXPECT_EQ(View()->m_checks.PointerIn(), 0);
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(Line(CViewChecks::kPixelLine), "");
  PointerAt({315, 238});
  Press('I');
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(Line(CViewChecks::kPixelLine), "");
  OverlayValues values;
  values.name = View()->CurrentSprite().name;
  values.width = 20;
  values.height = 10;
  values.fileCount = 1;
  values.spriteCount = 1;
  values.loaded = true;
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values), {View()->CurrentSprite().surface, 310, 235})))
      << "every check off: the default frame";
}

// Two 16 x 16 frames that differ in exactly three pixels, and a third that differs from the second
// in one.
std::uint32_t Base(int, int) { return 0x204060; }
std::uint32_t ThreeChanged(int x, int y) {
  if ((x == 2 && y == 5) || (x == 3 && y == 7) || (x == 4 && y == 9)) return 0xFFFFFF;
  return 0x204060;
}
std::uint32_t OneMore(int x, int y) { return x == 15 && y == 15 ? 0 : ThreeChanged(x, y); }

TEST_F(ViewChecksTest, TheDifferenceCountsAndLightsThePixelsChangedFromTheFrameShownBefore) {
  ASSERT_TRUE(StartActive());
  ChecksFixture fixture;
  fixture.Load({Base, ThreeChanged, OneMore}, 16, 16);
  const int surfaces = LiveDirectDrawSurfaces();
  Press('D');
  Press(VK_RIGHT);  // entry 1, after entry 0 going forward
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(Line(CViewChecks::kChangedLine), "Changed     3 pixels, box 2, 5 - 4, 9");
  const Pixels frame = BackSurface();
  // The frame at (312, 232): the changed pixels lit, the others dimmed.
  EXPECT_EQ(Shown(frame, 312 + 2, 232 + 5), 0xFF3030u);
  EXPECT_EQ(Shown(frame, 312 + 4, 232 + 9), 0xFF3030u);
  const std::uint32_t dimmed = Shown(frame, 312, 232);
  EXPECT_LT(dimmed & 0xFF, 0x60u);
  EXPECT_GT(dimmed & 0xFF, 0u);
  EXPECT_EQ(LiveDirectDrawSurfaces(), surfaces + 1) << "the difference's own surface";
  // Backward, entry 1 comes after entry 2.
  Press('P');
  Press('P');
  ASSERT_EQ(View()->m_playOrder.Mode(), PlayMode::Backward);
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(Line(CViewChecks::kChangedLine), "Changed     1 pixel, box 15, 15 - 15, 15");
  Press('D');
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(Line(CViewChecks::kChangedLine), "");
  EXPECT_EQ(LiveDirectDrawSurfaces(), surfaces);
}

TEST_F(ViewChecksTest, TheDifferenceOfAHeldFrameIsNoneAndAOneEntryPlayListHasNoFrameBefore) {
  ASSERT_TRUE(StartActive());
  ChecksFixture fixture;
  fixture.Load({Base, Base}, 16, 16);
  Press('D');
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(Line(CViewChecks::kChangedLine), "Changed     0 pixels: the same as the frame before");
  View()->m_playList.count = 1;
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(Line(CViewChecks::kChangedLine), "Changed     no frame before this one");
}

// A walk of three 20 x 20 frames: a block 4 wide on rows 10 to 15 at x 2, then 5, then 6.
std::function<std::uint32_t(int, int)> Step(int left) {
  return [left](int x, int y) -> std::uint32_t { return x >= left && x < left + 4 && y >= 10 && y <= 15 ? 0x808080 : 0; };
}

TEST_F(ViewChecksTest, TheAlignmentDrawsTheBoxAndGivesItsOffsetAndTheWalksLargestJump) {
  ASSERT_TRUE(StartActive());
  ChecksFixture fixture;
  fixture.Load({Step(2), Step(5), Step(6)}, 20, 20);
  Press('A');
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(Line(CViewChecks::kBoxLine), "Box         2, 10 - 5, 15, from the anchor -2, 0");
  EXPECT_EQ(Line(CViewChecks::kJumpLine), "Jump        largest -4, 0 from entry 2 to 0");
  // The frame at (310, 230); its box, 312 - 315 by 240 - 245, drawn just outside.
  const Pixels frame = BackSurface();
  EXPECT_EQ(Shown(frame, 311, 242), 0x40FF40u);
  EXPECT_EQ(Shown(frame, 313, 239), 0x40FF40u);
  // The anchor: the middle of all boxes' columns 2 - 9 (at 5.5, the middle of column 6 by the
  // screen), the bottom edge of their row 15.
  EXPECT_EQ(Shown(frame, 316, 246), 0xFFFF40u);
  EXPECT_EQ(Shown(frame, 310, 246), 0xFFFF40u);
  EXPECT_EQ(Shown(frame, 316, 240), 0xFFFF40u);
  EXPECT_EQ(Shown(frame, 313, 242), 0x808080u) << "the box's own pixels stay in sight";
  Press('P');  // ping-pong: the last entry is not followed by the first
  Press(VK_RIGHT);
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(Line(CViewChecks::kBoxLine), "Box         5, 10 - 8, 15, from the anchor 1, 0");
  EXPECT_EQ(Line(CViewChecks::kJumpLine), "Jump        largest 3, 0 from entry 0 to 1");
}

TEST_F(ViewChecksTest, TheGridShowsBetweenPixelsFromZoom4xAndShiftGMakesItCoarser) {
  ASSERT_TRUE(StartActive());
  ChecksFixture fixture;
  fixture.Load({Base}, 16, 16);
  Press('G');
  for (const int zoom : {2, 3, 4, 8}) {
    Press('0');
    while (View()->m_view.Zoom() < zoom) Press(VK_OEM_PLUS);
    ASSERT_EQ(View()->RenderFrame(), 1);
    const Pixels frame = BackSurface();
    const LONG left = 320 - 8 * zoom;
    const LONG top = 240 - 8 * zoom;
    const std::uint32_t line = zoom >= 4 ? 0x00A0FFu : 0x204060u;
    EXPECT_EQ(Shown(frame, left + zoom, top + 1), line) << zoom;
    EXPECT_EQ(Shown(frame, left + 1, top + zoom), line) << zoom;
    EXPECT_EQ(Shown(frame, left + 1, top + 1), 0x204060u) << zoom;
  }
  QWidget* widget = test_app::ViewWidget();
  QTest::keyClick(widget, Qt::Key_G, Qt::ShiftModifier);  // every 8 pixels
  EXPECT_EQ(View()->m_checks.GridStep(), 8);
  ASSERT_EQ(View()->RenderFrame(), 1);
  Pixels frame = BackSurface();
  EXPECT_EQ(Shown(frame, 256 + 8, 200), 0x204060u);
  EXPECT_EQ(Shown(frame, 256 + 64, 200), 0x00A0FFu);
  QTest::keyClick(widget, Qt::Key_G, Qt::ShiftModifier);
  EXPECT_EQ(View()->m_checks.GridStep(), 16);
  QTest::keyClick(widget, Qt::Key_G, Qt::ShiftModifier);
  EXPECT_EQ(View()->m_checks.GridStep(), 1);
  QTest::keyClick(widget, Qt::Key_G);
  EXPECT_EQ(View()->m_checks.m_grid, 0);
  ASSERT_EQ(View()->RenderFrame(), 1);
  frame = BackSurface();
  EXPECT_EQ(Shown(frame, 256 + 64, 200), 0x204060u);
}

}  // namespace
