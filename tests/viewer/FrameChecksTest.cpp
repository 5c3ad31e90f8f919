// The checks' arithmetic on frames laid out in memory: the difference of two frames (counts, box,
// frames of other sizes compared where the picture places them, keyed and transparent pixels), the
// boxes, anchor, offset and largest jump of a walk in each play order, where a window point falls
// on the picture and on a zoomed frame, and the lines the overlay shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "viewer/FrameAlignment.h"
#include "viewer/FrameDifference.h"
#include "viewer/PixelReadout.h"

namespace {

// A frame of 32-bit pixels without alpha, keyed on black, every pixel 0 unless set.
struct Frame {
  LONG width;
  LONG height;
  std::vector<std::uint32_t> pixels;
  DWORD alphaMask = 0;
  Frame(LONG w, LONG h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0) {}
  Frame& Set(LONG x, LONG y, std::uint32_t value) {
    pixels[static_cast<std::size_t>(y * width + x)] = value;
    return *this;
  }
  Frame& Fill(LONG left, LONG top, LONG right, LONG bottom, std::uint32_t value) {
    for (LONG y = top; y <= bottom; ++y) {
      for (LONG x = left; x <= right; ++x) Set(x, y, value);
    }
    return *this;
  }
  FrameImage Image() const {
    return {width, height, reinterpret_cast<const BYTE*>(pixels.data()), width * 4, 4, alphaMask, 1, 0};
  }
};

std::string Text(void (*describe)(char*, std::size_t)) {
  char text[120];
  describe(text, sizeof text);
  return text;
}

FrameDifference Compare(const Frame& current, const Frame& previous) {
  return CompareFrames(current.Image(), previous.Image(), [](LONG, LONG, bool) {});
}

TEST(FrameChecksTest, TwoFramesThatDifferInThreePixelsGiveThreeAndTheirBox) {
  Frame before(16, 16);
  before.Fill(0, 0, 15, 15, 0x204060);
  Frame after = before;
  after.Set(2, 5, 0x204061).Set(4, 9, 0xFFFFFF).Set(3, 7, 0);  // the last one now keyed
  std::vector<std::pair<LONG, LONG>> marked;
  const FrameDifference difference = CompareFrames(after.Image(), before.Image(), [&](LONG x, LONG y, bool changed) {
    if (changed) marked.emplace_back(x, y);
  });
  EXPECT_EQ(difference.changed, 3);
  EXPECT_EQ(difference.box, (PixelBox{2, 5, 4, 9}));
  EXPECT_EQ(difference.area, (PixelBox{0, 0, 15, 15}));
  EXPECT_EQ(marked, (std::vector<std::pair<LONG, LONG>>{{2, 5}, {3, 7}, {4, 9}}));
  char text[120];
  DescribeDifference(difference, text, sizeof text);
  EXPECT_STREQ(text, "Changed     3 pixels, box 2, 5 - 4, 9");
  DescribeDifference(Compare(before, before), text, sizeof text);
  EXPECT_STREQ(text, "Changed     0 pixels: the same as the frame before");
  EXPECT_EQ(Text(DescribeNoPreviousFrame), "Changed     no frame before this one");
}

TEST(FrameChecksTest, PixelsThatNeitherFrameShowsAreTheSameWhateverTheyHold) {
  struct Case {
    const char* what;
    DWORD alphaMask;
    std::uint32_t before;
    std::uint32_t after;
    LONG changed;
  };
  const Case cases[] = {
      {"keyed in both", 0, 0x000000, 0xFF000000, 0},   // the top byte of a keyed pixel is not its colour
      {"keyed, then shown", 0, 0x000000, 0x000001, 1},
      {"alpha 0 in both", 0xFF000000, 0x00112233, 0x00000000, 0},
      {"alpha 0, then a little", 0xFF000000, 0x00000000, 0x01000000, 1},
      {"the same alpha and colour", 0xFF000000, 0x80402010, 0x80402010, 0},
      {"only alpha differs", 0xFF000000, 0x80402010, 0x81402010, 1},
  };
  for (const Case& c : cases) {
    Frame before(2, 1);
    Frame after(2, 1);
    before.alphaMask = after.alphaMask = c.alphaMask;
    before.Set(1, 0, c.before);
    after.Set(1, 0, c.after);
    EXPECT_EQ(Compare(after, before).changed, c.changed) << c.what;
  }
}

TEST(FrameChecksTest, FramesOfOtherSizesAreComparedWhereThePictureCentresThem) {
  // A 4 x 4 frame after a 2 x 2 one: the smaller sits at (1, 1) of the larger.
  Frame small(2, 2);
  small.Fill(0, 0, 1, 1, 0x00FF00);
  Frame large(4, 4);
  large.Fill(1, 1, 2, 2, 0x00FF00);
  EXPECT_EQ(Compare(large, small).changed, 0);
  large.Set(0, 3, 0x0000FF);
  FrameDifference difference = Compare(large, small);
  EXPECT_EQ(difference.changed, 1);
  EXPECT_EQ(difference.box, (PixelBox{0, 3, 0, 3}));
  // The other way: what the larger showed outside the smaller changed too, in the smaller's pixels.
  difference = Compare(small, large);
  EXPECT_EQ(difference.changed, 1);
  EXPECT_EQ(difference.box, (PixelBox{-1, 2, -1, 2}));
  EXPECT_EQ(difference.area, (PixelBox{-1, -1, 2, 2}));
}

TEST(FrameChecksTest, AWalkReportsItsBoxesOffsetsAndLargestJumpInEachPlayOrder) {
  // Three 20 x 20 frames: a block 4 pixels wide on rows 10 to 15 at x 2, 5 and 6.
  constexpr LONG kLefts[] = {2, 5, 6};
  std::vector<Frame> walk;
  PixelBox placed[3];
  for (std::size_t i = 0; i < 3; ++i) {
    walk.push_back(Frame(20, 20).Fill(kLefts[i], 10, kLefts[i] + 3, 15, 0x808080));
    EXPECT_EQ(ShownBox(walk[i].Image()), (PixelBox{kLefts[i], 10, kLefts[i] + 3, 15}));
    placed[i] = PlacedBox(ShownBox(walk[i].Image()), 20, 20);
  }
  struct Case {
    PlayMode mode;
    LONG cursor;
    const char* box;
    const char* jump;
  };
  const Case cases[] = {
      // Bottom centres 3.5, 6.5 and 7.5 in the frames' pixels; all together 2 - 9: the anchor at 5.5.
      {PlayMode::Forward, 0, "Box         2, 10 - 5, 15, from the anchor -2, 0", "Jump        largest -4, 0 from entry 2 to 0"},
      {PlayMode::Forward, 2, "Box         6, 10 - 9, 15, from the anchor 2, 0", "Jump        largest -4, 0 from entry 2 to 0"},
      {PlayMode::Backward, 1, "Box         5, 10 - 8, 15, from the anchor 1, 0", "Jump        largest 4, 0 from entry 0 to 2"},
      {PlayMode::PingPong, 1, "Box         5, 10 - 8, 15, from the anchor 1, 0", "Jump        largest 3, 0 from entry 0 to 1"},
  };
  for (const Case& c : cases) {
    const FrameAlignment alignment = AlignFrames(placed, 3, c.cursor, c.mode);
    char text[120];
    DescribeBox(alignment, ShownBox(walk[static_cast<std::size_t>(c.cursor)].Image()), text, sizeof text);
    EXPECT_STREQ(text, c.box);
    DescribeJump(alignment, text, sizeof text);
    EXPECT_STREQ(text, c.jump);
  }
}

TEST(FrameChecksTest, FramesOfOtherSizesAlignWhereThePictureCentresThemAndEmptyFramesAreLeftOut) {
  // The same block's bottom row, in a 20 x 20 frame and in a 10 x 30 one moved by the centring.
  const PixelBox boxes[] = {ShownBox(Frame(20, 20).Fill(8, 16, 11, 19, 1).Image()),
                            ShownBox(Frame(10, 30).Image()),
                            ShownBox(Frame(10, 30).Fill(3, 21, 6, 24, 1).Image())};
  EXPECT_EQ(boxes[1].Empty(), 1);
  const PixelBox placed[] = {PlacedBox(boxes[0], 20, 20), PlacedBox(boxes[1], 10, 30), PlacedBox(boxes[2], 10, 30)};
  const FrameAlignment alignment = AlignFrames(placed, 3, 1, PlayMode::PingPong);
  EXPECT_EQ(alignment.hasOffset, 0);
  EXPECT_EQ(alignment.hasJump, 0) << "the frames with boxes do not follow each other in ping-pong";
  char text[120];
  DescribeBox(alignment, boxes[1], text, sizeof text);
  EXPECT_STREQ(text, "Box         none: no pixel of this frame shows");
  const FrameAlignment forward = AlignFrames(placed, 3, 2, PlayMode::Forward);
  EXPECT_EQ(forward.hasJump, 1);
  EXPECT_EQ(forward.jump, (POINT{0, 0})) << "from entry 2 round to 0: the same place on the picture";
  EXPECT_EQ(forward.offset, (POINT{0, 0}));
}

TEST(FrameChecksTest, HalfPixelsAreWrittenExactly) {
  const std::pair<LONG, const char*> cases[] = {{0, "0"}, {1, "0.5"}, {-1, "-0.5"}, {6, "3"}, {-7, "-3.5"}};
  for (const auto& [halves, written] : cases) {
    char text[16];
    WriteHalfPixels(halves, text, sizeof text);
    EXPECT_STREQ(text, written);
  }
}

TEST(FrameChecksTest, AWindowPointFallsOnThePicturePixelThePresentationShowsThere) {
  struct Case {
    POINT point;
    LONG clientWidth;
    LONG clientHeight;
    LONG wholeFactor;
    POINT picture;
  };
  const Case cases[] = {
      {{0, 0}, 640, 480, 0, {0, 0}},
      {{639, 479}, 640, 480, 0, {639, 479}},
      {{319, 230}, 638, 460, 0, {320, 240}},  // scaled up a little: (2 * 319 + 1) * 640 / 1276, (2 * 230 + 1) * 480 / 920
      {{100, 100}, 1280, 960, 0, {50, 50}},
      {{1919, 1079}, 1920, 1080, 0, {639, 479}},
      // Whole factors, centred: 1920 x 1080 shows the picture twice its size from (320, 60).
      {{320, 60}, 1920, 1080, 1, {0, 0}},
      {{321, 61}, 1920, 1080, 1, {0, 0}},
      {{322, 62}, 1920, 1080, 1, {1, 1}},
      {{319, 60}, 1920, 1080, 1, {-1, -1}},  // on the black beside it
      {{1600, 1020}, 1920, 1080, 1, {-1, -1}},
      {{5, 5}, 640, 480, 1, {5, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PicturePointAt(c.point, c.clientWidth, c.clientHeight, 640, 480, c.wholeFactor), c.picture)
        << c.point.x << ", " << c.point.y << " of " << c.clientWidth << " x " << c.clientHeight;
  }
}

TEST(FrameChecksTest, APicturePointFallsOnTheZoomedFramesPixelOrOffIt) {
  struct Case {
    POINT point;
    POINT at;
    LONG zoom;
    BOOL on;
    POINT pixel;
  };
  const Case cases[] = {
      {{310, 235}, {310, 235}, 1, TRUE, {0, 0}},   {{329, 244}, {310, 235}, 1, TRUE, {19, 9}},
      {{330, 244}, {310, 235}, 1, FALSE, {}},      {{309, 240}, {310, 235}, 1, FALSE, {}},
      {{307, 237}, {290, 225}, 3, TRUE, {5, 4}},   {{289, 237}, {290, 225}, 3, FALSE, {}},
      {{0, 0}, {-100, -40}, 8, TRUE, {12, 5}},     {{-1, 5}, {-100, -40}, 8, FALSE, {}},
  };
  for (const Case& c : cases) {
    POINT pixel{};
    EXPECT_EQ(FramePixelAt(c.point, c.at, c.zoom, 20, 10, pixel), c.on) << c.point.x << ", " << c.point.y;
    if (c.on == TRUE) {
      EXPECT_EQ(pixel, c.pixel);
    }
  }
}

TEST(FrameChecksTest, APixelsLineGivesItsPlaceItsStoredChannelsTwiceAndWhetherItIsKeyed) {
  Frame frame(3, 1);
  frame.Set(1, 0, 0x00FF8001);
  const FrameImage image = frame.Image();
  char text[120];
  DescribePixel({1, 0}, image.Rgba(1, 0), image.Keyed(1, 0), text, sizeof text);
  EXPECT_STREQ(text, "Pixel       1, 0  #FF8001FF  255 128 1 255");
  DescribePixel({2, 0}, image.Rgba(2, 0), image.Keyed(2, 0), text, sizeof text);
  EXPECT_STREQ(text, "Pixel       2, 0  #000000FF  0 0 0 255, keyed");
  frame.alphaMask = 0xFF000000;
  frame.Set(0, 0, 0x80402010);
  const FrameImage withAlpha = frame.Image();
  DescribePixel({0, 0}, withAlpha.Rgba(0, 0), withAlpha.Keyed(0, 0), text, sizeof text);
  EXPECT_STREQ(text, "Pixel       0, 0  #80402080  128 64 32 128")
      << "a picture with alpha is never keyed, and its colour is given straight";
}

}  // namespace
