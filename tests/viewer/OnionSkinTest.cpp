// The onion skin on the running program: the frame it ghosts is the one shown just before in the play
// order, at positions other than the first in all three orders; a one-entry play list ghosts nothing;
// and Shift+O adds the frame shown next, the two tinted apart.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;
using test_app::View;

void Press(UINT key) { SendMessageA(View()->m_hWnd, WM_KEYDOWN, key, 1); }

// The 48 x 48 samples' pixels of the frame that are not the current frame's own nor `ghost` faint
// (77 / 256 of each channel over black) where the current frame is keyed.
int WrongGhostPixels(int currentRow, int ghostRow) {
  const Pixels current = Read(View()->m_sprites[currentRow].surface);
  const Pixels ghost = Read(View()->m_sprites[ghostRow].surface);
  const Pixels frame = BackSurface();
  int wrong = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      const std::uint32_t front = current.At(x, y) & 0xFFFFFF;
      const std::uint32_t back = ghost.At(x, y) & 0xFFFFFF;
      std::uint32_t expected = front;
      if (front == 0) {
        const auto faint = [&](int shift) { return ((back >> shift & 0xFF) * 77 >> 8) << shift; };
        expected = faint(16) | faint(8) | faint(0);
      }
      wrong += (frame.At(296 + x, 216 + y) & 0xFFFFFF) != expected;
    }
  }
  return wrong;
}

class OnionSkinTest : public ViewerTest {};

TEST_F(OnionSkinTest, TheGhostIsTheFrameShownJustBeforeInEachPlayOrder) {
  ASSERT_TRUE(StartActive());
  LoadSamples(4);
  Press('O');
  struct Case {
    int orderPresses;  // P pressed this often: forward, ping-pong, backward
    int steps;         // the running animation's steps from the first entry
    int cursor;        // where it then is
    int ghostRow;      // the frame shown just before
  };
  const Case cases[] = {
      {0, 2, 2, 1},  // forward: on by one
      {0, 4, 0, 3},  // forward, round again: the last before the first
      {2, 1, 3, 0},  // backward: 0 then 3
      {2, 3, 1, 2},  // backward: 0 3 2 1
      {1, 2, 2, 1},  // ping-pong going on: 0 1 2
      {1, 4, 2, 3},  // ping-pong coming back: 0 1 2 3 2
      {1, 6, 0, 1},  // ping-pong back at the first: ... 2 1 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.orderPresses << " P, " << c.steps << " steps");
    View()->m_playOrder = CPlayOrder{};
    for (int i = 0; i < c.orderPresses; ++i) Press('P');
    View()->m_playList.cursor = 0;
    for (int i = 0; i < c.steps; ++i) {
      View()->m_playList.cursor = View()->m_playOrder.Next(View()->m_playList.cursor, View()->m_playList.count);
    }
    ASSERT_EQ(View()->m_playList.cursor, c.cursor);
    ASSERT_EQ(View()->RenderFrame(), 1);
    EXPECT_EQ(WrongGhostPixels(c.cursor, c.ghostRow), 0);
  }
}

// A 2 x 1 picture whose right pixel is half transparent: a ghost of itself below would brighten it.
void WriteHalfTransparentPng(const std::string& path) {
  QImage picture(2, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(200, 100, 50, 255));
  picture.setPixel(1, 0, qRgba(255, 255, 255, 128));
  ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
}

TEST_F(OnionSkinTest, AOneEntryPlayListHasNoFrameBeforeAndGhostsNothing) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("soft.png").toStdString();
  WriteHalfTransparentPng(path);
  ASSERT_TRUE(StartActive());
  LoadNames({path});
  ASSERT_EQ(View()->RenderFrame(), 1);
  const Pixels alone = BackSurface();
  Press('O');
  for (const Onion onion : {Onion::ShownBefore, Onion::BothNeighbours}) {
    View()->m_view.m_onion = onion;
    ASSERT_EQ(View()->RenderFrame(), 1);
    const Pixels ghosted = BackSurface();
    for (const int x : {320 - 1, 320}) {
      EXPECT_EQ(ghosted.At(x, 240) & 0xFFFFFF, alone.At(x, 240) & 0xFFFFFF) << static_cast<int>(onion) << " at " << x;
    }
  }
}

// One 4 x 4 frame: grey where `lit` says, else black, the colour key.
void WriteHalves(const std::string& path, bool leftLit, bool rightLit) {
  bmp_bytes::Write(path, bmp_bytes::Make(4, 4, [=](int x, int) {
                     const bool lit = x < 2 ? leftLit : rightLit;
                     return lit ? 0xC8C8C8u : 0u;
                   }));
}

struct Channels {
  int r, g, b;
};

Channels At(const Pixels& frame, int x, int y) {
  const std::uint32_t value = frame.At(x, y);
  return {static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF)};
}

TEST_F(OnionSkinTest, ShiftOAddsTheFrameShownNextAndTintsTheBeforeReddishAndTheNextGreenish) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Before: the left half; current: nothing but the key; next: the right half.
  const std::string before = folder.filePath("a.bmp").toStdString();
  const std::string current = folder.filePath("b.bmp").toStdString();
  const std::string next = folder.filePath("c.bmp").toStdString();
  WriteHalves(before, true, false);
  WriteHalves(current, false, false);
  WriteHalves(next, false, true);
  ASSERT_TRUE(StartActive());
  LoadNames({before, current, next});
  Press(VK_RIGHT);  // the middle frame; its sprite lies at (318, 238)
  QTest::keyClick(test_app::ViewWidget(), Qt::Key_O);
  ASSERT_EQ(View()->RenderFrame(), 1);
  const Pixels plain = BackSurface();
  const Channels plainLeft = At(plain, 318, 239);
  EXPECT_GT(plainLeft.r, 0);
  EXPECT_TRUE(plainLeft.r == plainLeft.g && plainLeft.g == plainLeft.b) << "O alone: the frame before, untinted";
  EXPECT_EQ(plain.At(321, 239) & 0xFFFFFF, 0u) << "O alone: not the next";

  QTest::keyClick(test_app::ViewWidget(), Qt::Key_O, Qt::ShiftModifier);
  EXPECT_EQ(View()->m_view.m_onion, Onion::BothNeighbours);
  ASSERT_EQ(View()->RenderFrame(), 1);
  const Pixels both = BackSurface();
  const Channels left = At(both, 318, 239);
  const Channels right = At(both, 321, 239);
  EXPECT_TRUE(left.r > left.g && left.g == left.b) << left.r << " " << left.g << " " << left.b;
  EXPECT_TRUE(right.g > right.r && right.r == right.b) << right.r << " " << right.g << " " << right.b;
  // Outside the sprite nothing is drawn.
  EXPECT_EQ(Lit(both, 300, 220, 318, 260), 0);
  QTest::keyClick(test_app::ViewWidget(), Qt::Key_O, Qt::ShiftModifier);
  EXPECT_EQ(View()->m_view.m_onion, Onion::ShownBefore);
}

}  // namespace
