// Files of frames decoded ahead on workers: every frame, its duration and alpha, and the reason the
// reading ends are what decoding in order on the caller gives, on one worker or several: a GIF with
// every disposal, transparency, interlaced frames and one reaching past the canvas, the same GIF
// damaged in its third frame (the two before it kept), an animated PNG; a large GIF whose frames are
// composed in bands of rows by several workers at once. The frames decoded and not yet
// read are one per worker and one more, and closing the file part-way stops the workers and lets go of
// every frame not read. The GIF files are written here by giflib: a program run before would hide the
// test thread's locking from the thread sanitizer.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/animation_file.h"
#include "platform/gdi/decode_ahead.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "tests/platform/gdi/AnimationTestSupport.h"

namespace {

using animation_test::ApngFrameLayout;
using animation_test::Frames;
using animation_test::GifPictureData;
using animation_test::Pattern;
using animation_test::ReadBytes;
using png_bytes::Bytes;

class AnimationDecodedAheadTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::testing::SetSmallBitmapSetBytes(std::nullopt);
    SetBitmapDecodeWorkers(0);
  }

  // The file's frames on the caller, as they are read one after the other.
  static Frames InOrder(const Bytes& file) {
    platform::testing::SetSmallBitmapSetBytes(~std::uint64_t{0});
    return ReadBytes(file);
  }
  // The same file's frames decoded ahead, however small, on this many workers.
  static Frames Ahead(const Bytes& file, int workers) {
    platform::testing::SetSmallBitmapSetBytes(0);
    SetBitmapDecodeWorkers(workers);
    return ReadBytes(file);
  }

};

// A GIF frame as the test writes it: its place, graphic control and indexes, (x + y + shift) % 4 of
// a red, green, blue and yellow table.
struct GifFrameLayout {
  int left, top, width, height;
  int disposal;
  int transparent;  // NO_TRANSPARENT_COLOR or an index
  int delay;        // hundredths
  bool interlaced = false;
  int shift = 0;
};

int WriteToBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

Bytes GifOf(int width, int height, const std::vector<GifFrameLayout>& frames) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToBytes, &error);
  const GifColorType colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  ColorMapObject* table = GifMakeMapObject(4, colours);
  EGifSetGifVersion(gif, true);
  EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, table), GIF_OK);
  for (const GifFrameLayout& frame : frames) {
    const GraphicsControlBlock control{frame.disposal, false, frame.delay, frame.transparent};
    GifByteType extension[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
    EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, extension), GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, nullptr), GIF_OK);
    // An interlaced frame's rows go in its four passes.
    std::vector<int> rows;
    for (const auto& [first, step] : frame.interlaced ? std::vector<std::pair<int, int>>{{0, 8}, {4, 8}, {2, 4}, {1, 2}}
                                                      : std::vector<std::pair<int, int>>{{0, 1}}) {
      for (int row = first; row < frame.height; row += step) rows.push_back(row);
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.width));
    for (const int row : rows) {
      for (int x = 0; x < frame.width; ++x) line[static_cast<std::size_t>(x)] = GifPixelType((x + row + frame.shift) % 4);
      EXPECT_EQ(EGifPutLine(gif, line.data(), frame.width), GIF_OK);
    }
  }
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  GifFreeMapObject(table);
  return out;
}

// Every disposal, transparency, delays of 0 and 1 hundredth, frames placed apart, interlaced and
// reaching past the canvas.
std::vector<GifFrameLayout> EveryDisposal(bool interlaced) {
  return {{0, 0, 24, 16, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, 10, interlaced, 0},
          {3, 2, 10, 6, DISPOSE_BACKGROUND, 3, 1, interlaced, 1},
          {8, 6, 12, 8, DISPOSE_PREVIOUS, 3, 0, interlaced, 2},
          {1, 1, 6, 6, DISPOSE_DO_NOT, 0, 25, !interlaced, 3},
          {18, 10, 10, 10, DISPOSE_PREVIOUS, NO_TRANSPARENT_COLOR, 10, interlaced, 1},
          {2, 2, 20, 12, DISPOSAL_UNSPECIFIED, 2, 10, interlaced, 2}};
}

TEST_F(AnimationDecodedAheadTest, FramesAreThoseDecodedInOrderOnAnyNumberOfWorkers) {
  const Bytes gif = GifOf(24, 16, EveryDisposal(false));
  const Bytes interlaced = GifOf(24, 16, EveryDisposal(true));
  Bytes damaged = gif;
  const std::size_t third = GifPictureData(gif, 2);
  std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(third) + 1, damaged[third], 0xFF);
  std::vector<ApngFrameLayout> apngFrames = {{Pattern(16, 12, qRgb(250, 0, 0), 4, true)}};
  for (int i = 1; i < 8; ++i) {
    apngFrames.push_back({Pattern(4, 3, qRgb(0, 30 * i, 255), 0, true), i, i, std::uint8_t(i % 3), std::uint8_t(i % 2)});
  }
  const Bytes apng = animation_test::PngFile(animation_test::ApngChunks(apngFrames));

  const struct {
    const char* name;
    const Bytes& file;
    std::size_t frames;
  } files[] = {
      {"a GIF with every disposal", gif, 6},
      {"the same GIF interlaced", interlaced, 6},
      {"the GIF damaged in its third frame", damaged, 2},
      {"an animated PNG with every disposal and blending", apng, 8},
  };
  for (const auto& file : files) {
    const Frames expected = InOrder(file.file);
    ASSERT_EQ(expected.pictures.size(), file.frames) << file.name << ": " << expected.readReason;
    for (const int workers : {1, 2, 5}) {
      const Frames frames = Ahead(file.file, workers);
      ASSERT_EQ(frames.pictures.size(), expected.pictures.size()) << file.name << ", " << workers << " workers";
      for (std::size_t i = 0; i < frames.pictures.size(); ++i) {
        EXPECT_EQ(frames.pictures[i], expected.pictures[i]) << file.name << ", frame " << i + 1;
      }
      EXPECT_EQ(frames.alpha, expected.alpha) << file.name;
      EXPECT_EQ(frames.milliseconds, expected.milliseconds) << file.name;
      EXPECT_EQ(frames.readReason, expected.readReason) << file.name << ", " << workers << " workers";
    }
  }
  EXPECT_EQ(InOrder(damaged).readReason.rfind("frame 3 of the GIF cannot be read", 0), 0u);
}

// A frame of 600 x 400 is composed in bands of rows by several workers at once, their edges running
// through the frames. After every disposal, an opaque frame over the whole canvas turns the alpha back
// off, and one drawn after the bottom rows were cleared has transparency in the last band alone.
TEST_F(AnimationDecodedAheadTest, LargeFramesComposedInBandsAreThoseDecodedInOrder) {
  constexpr int kScale = 25;
  for (const bool interlaced : {false, true}) {
    std::vector<GifFrameLayout> layouts = EveryDisposal(interlaced);
    const std::size_t opaque = layouts.size();
    layouts.push_back({0, 0, 24, 16, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, 10, interlaced, 1});
    layouts.push_back({0, 12, 24, 4, DISPOSE_BACKGROUND, NO_TRANSPARENT_COLOR, 10, interlaced, 2});
    layouts.push_back({0, 0, 4, 4, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, 10, interlaced, 3});
    for (GifFrameLayout& layout : layouts) {
      for (int* length : {&layout.left, &layout.top, &layout.width, &layout.height}) *length *= kScale;
    }
    const Bytes gif = GifOf(24 * kScale, 16 * kScale, layouts);
    const Frames expected = InOrder(gif);
    ASSERT_EQ(expected.pictures.size(), layouts.size()) << expected.readReason;
    EXPECT_TRUE(expected.alpha[opaque - 1]);
    EXPECT_FALSE(expected.alpha[opaque]);
    EXPECT_TRUE(expected.alpha.back());
    for (const int workers : {2, 3, 5}) {
      const Frames frames = Ahead(gif, workers);
      ASSERT_EQ(frames.pictures.size(), expected.pictures.size()) << workers << " workers";
      for (std::size_t i = 0; i < frames.pictures.size(); ++i) {
        EXPECT_EQ(frames.pictures[i], expected.pictures[i]) << workers << " workers, frame " << i + 1;
      }
      EXPECT_EQ(frames.alpha, expected.alpha) << workers << " workers";
    }
    // Closed while workers share a frame's bands, after each number of frames read.
    const long before = platform::testing::LivePixelMemory();
    for (int read = 0; read < 3; ++read) {
      HANIMATION animation = OpenAnimationMemory(gif.data(), gif.size(), 100, nullptr, nullptr, nullptr);
      ASSERT_NE(animation, nullptr);
      for (int i = 0; i < read; ++i) {
        UINT milliseconds = 0;
        HBITMAP frame = ReadAnimationFrame(animation, &milliseconds, nullptr);
        ASSERT_NE(frame, nullptr) << i;
        EXPECT_TRUE(DeleteObject(frame));
      }
      CloseAnimationFile(animation);
      EXPECT_EQ(platform::testing::LivePixelMemory(), before) << read << " frames read";
    }
  }
}

TEST_F(AnimationDecodedAheadTest, HoldsOneFrameAWorkerAheadAndClosingPartWayLetsGoOfTheRest) {
  std::vector<GifFrameLayout> frames;
  for (int i = 0; i < 40; ++i) frames.push_back({0, 0, 32, 24, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, 10, false, i});
  const Bytes gif = GifOf(32, 24, frames);
  platform::testing::SetSmallBitmapSetBytes(0);
  constexpr int kWorkers = 3;
  SetBitmapDecodeWorkers(kWorkers);
  const long before = platform::testing::LivePixelMemory();

  ANIMATIONINFO info;
  HANIMATION animation = OpenAnimationMemory(gif.data(), gif.size(), 100, &info, nullptr, nullptr);
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(info.frames, 40u);
  platform::testing::WaitForAnimationDecodeAhead(animation);
  EXPECT_EQ(platform::testing::LivePixelMemory(), before) << "nothing is decoded before the first frame is read";
  UINT milliseconds = 0;
  HBITMAP first = ReadAnimationFrame(animation, &milliseconds, nullptr);
  ASSERT_NE(first, nullptr);
  platform::testing::WaitForAnimationDecodeAhead(animation);
  // The frame read, and one frame a worker and one more ready.
  EXPECT_EQ(platform::testing::LivePixelMemory(), before + 1 + kWorkers + 1);
  CloseAnimationFile(animation);
  EXPECT_EQ(platform::testing::LivePixelMemory(), before + 1);
  EXPECT_TRUE(DeleteObject(first));

  // Closed while the workers are at it, after each number of frames read.
  for (int read = 0; read < 6; ++read) {
    animation = OpenAnimationMemory(gif.data(), gif.size(), 100, nullptr, nullptr, nullptr);
    ASSERT_NE(animation, nullptr);
    for (int i = 0; i < read; ++i) {
      HBITMAP frame = ReadAnimationFrame(animation, &milliseconds, nullptr);
      ASSERT_NE(frame, nullptr) << i;
      EXPECT_TRUE(DeleteObject(frame));
    }
    CloseAnimationFile(animation);
    EXPECT_EQ(platform::testing::LivePixelMemory(), before) << read << " frames read";
  }
}

}  // namespace
