// Files of frames decoded ahead on workers: every frame, its duration and alpha, and the reason the
// reading ends are what decoding in order on the caller gives, on one worker or several: a GIF with
// every disposal, interlaced or not, a GIF damaged in its third frame (the two before it kept), an
// animated PNG. The frames decoded and not yet read are one per worker and one more, and closing
// the file part-way stops the workers and lets go of every frame not read.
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
using animation_test::ToolFolder;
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

  // A GIF by ImageMagick of these source frames (a.png ... d.png) and options.
  static Bytes Gif(const ToolFolder& folder, const QStringList& arguments) {
    EXPECT_TRUE(folder.Save(Pattern(16, 12, qRgb(255, 0, 0), 5), "a.png"));
    EXPECT_TRUE(folder.Save(Pattern(6, 4, qRgb(0, 0, 255)), "b.png"));
    EXPECT_TRUE(folder.Save(Pattern(8, 6, qRgb(0, 255, 0), 2), "c.png"));
    EXPECT_TRUE(folder.Save(Pattern(5, 5, qRgb(255, 255, 0), 3), "d.png"));
    EXPECT_TRUE(folder.Run("convert", QStringList(arguments) << "anim.gif"));
    return folder.Read("anim.gif");
  }
};

// Every disposal, frames placed apart, delays of 0 and 1 hundredth.
const QStringList kEveryDisposal = {
    "-delay",      "10",       "-dispose",  "None",      "-page",    "16x12+0+0", "a.png",    "-dispose",
    "Background",  "-page",    "16x12+3+2", "b.png",     "-dispose", "Previous",  "-delay",   "1",
    "-page",       "16x12+8+6", "c.png",    "-dispose",  "None",     "-delay",    "0",        "-page",
    "16x12+1+1",   "d.png",    "-dispose",  "Undefined", "-delay",   "25",        "-page",    "16x12+10+7",
    "b.png",       "-page",    "16x12+2+2", "c.png"};

TEST_F(AnimationDecodedAheadTest, FramesAreThoseDecodedInOrderOnAnyNumberOfWorkers) {
  ANIMATION_NEEDS_TOOLS("convert");
  const ToolFolder folder;
  const Bytes gif = Gif(folder, kEveryDisposal);
  ASSERT_FALSE(gif.empty());
  const ToolFolder interlacedFolder;
  const Bytes interlaced = Gif(interlacedFolder, QStringList(kEveryDisposal) << "-interlace" << "GIF");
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

TEST_F(AnimationDecodedAheadTest, HoldsOneFrameAWorkerAheadAndClosingPartWayLetsGoOfTheRest) {
  ANIMATION_NEEDS_TOOLS("convert");
  const ToolFolder folder;
  QStringList arguments;
  for (int i = 0; i < 20; ++i) arguments << "a.png" << "c.png";
  const Bytes gif = Gif(folder, arguments);
  ASSERT_FALSE(gif.empty());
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
