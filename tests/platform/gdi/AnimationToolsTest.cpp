// Files of frames made by other programs, each frame compared with those programs' own composition:
// GIF files by ImageMagick with every disposal, transparency, frames placed apart and interlacing,
// against its coalesced frames; animated PNG files by ffmpeg, and put together here with every
// disposal and blending, against ffmpeg's decoded frames; WebP files by img2webp and gif2webp, against
// the whole frames they were made from, and by webpmux with every disposal and blending, against the
// format's rule (ImageMagick's coalescing of WebP ignores "no blending"). Each test skips, saying
// why, when a tool is not installed.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <vector>

#include "tests/platform/gdi/AnimationTestSupport.h"

namespace {

using animation_test::ApngFrameLayout;
using animation_test::ExpectFrames;
using animation_test::Frames;
using animation_test::Pattern;
using animation_test::ReadFile;
using animation_test::ToolFolder;

// Source frames for ImageMagick's GIF: a canvas with holes, then smaller frames placed apart.
void SaveGifSources(const ToolFolder& folder) {
  ASSERT_TRUE(folder.Save(Pattern(16, 12, qRgb(255, 0, 0), 5), "a.png"));
  ASSERT_TRUE(folder.Save(Pattern(6, 4, qRgb(0, 0, 255)), "b.png"));
  ASSERT_TRUE(folder.Save(Pattern(8, 6, qRgb(0, 255, 0), 2), "c.png"));
  ASSERT_TRUE(folder.Save(Pattern(5, 5, qRgb(255, 255, 0), 3), "d.png"));
}

// Every disposal: none, to the background, to the previous canvas, unspecified; delays of 0 and 1
// hundredth play at 100 ms.
QStringList GifArguments() {
  return {"-delay",   "10", "-dispose", "None",       "-page",    "16x12+0+0", "a.png",     "-dispose",
          "Background", "-page", "16x12+3+2", "b.png",  "-dispose", "Previous",  "-delay",    "1",
          "-page",    "16x12+8+6", "c.png", "-dispose", "None",     "-delay",    "0",         "-page",
          "16x12+1+1", "d.png", "-dispose", "Undefined", "-delay", "25",        "-page",     "16x12+10+7",
          "b.png",    "-page",  "16x12+2+2", "c.png"};
}

class GifToolsTest : public ::testing::TestWithParam<bool> {};

TEST_P(GifToolsTest, EveryDisposalComposesAsImageMagickCoalescesIt) {
  ANIMATION_NEEDS_TOOLS("convert");
  const ToolFolder folder;
  SaveGifSources(folder);
  QStringList arguments = GifArguments();
  if (GetParam()) arguments << "-interlace" << "GIF";
  ASSERT_TRUE(folder.Run("convert", arguments << "anim.gif"));
  ASSERT_TRUE(folder.Run("convert", {"anim.gif", "-coalesce", "PNG32:ref-%d.png"}));

  const Frames frames = ReadFile(folder.PathBytes("anim.gif"));
  ASSERT_TRUE(frames.opened) << frames.openReason;
  EXPECT_EQ(frames.info.width, 16);
  EXPECT_EQ(frames.info.height, 12);
  EXPECT_EQ(frames.info.frames, 6u);
  EXPECT_EQ(frames.info.defaultPicture, FALSE);
  ExpectFrames(frames, folder.Numbered("ref"), 0);
  EXPECT_EQ(frames.milliseconds, (std::vector<UINT>{100, 100, 100, 100, 250, 250}));
  EXPECT_EQ(frames.readReason, "");
  EXPECT_TRUE(frames.alpha.front());  // the first frame's holes
}

INSTANTIATE_TEST_SUITE_P(Interlacing, GifToolsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Interlaced" : "Progressive"; });

// Whole frames with transparent and translucent pixels, as an animation shows them.
std::vector<QImage> WholeFrames() {
  std::vector<QImage> frames;
  const QRgb colours[] = {qRgb(200, 40, 10), qRgb(10, 90, 240), qRgb(250, 250, 250), qRgb(0, 160, 60)};
  for (int i = 0; i < 4; ++i) {
    QImage frame = Pattern(16, 12, colours[i], 0, false);
    QPainter painter(&frame);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(2 * i, i, Pattern(8, 6, colours[(i + 1) % 4], 3, true));
    painter.fillRect(12 - i, 8, 3, 3, Qt::transparent);
    frames.push_back(frame);
  }
  frames.push_back(frames[1]);  // unchanged parts left for the encoders to keep
  return frames;
}

TEST(ApngToolsTest, FfmpegsAnimatedPngGivesItsFrames) {
  ANIMATION_NEEDS_TOOLS("ffmpeg");
  const ToolFolder folder;
  const std::vector<QImage> sources = WholeFrames();
  for (std::size_t i = 0; i < sources.size(); ++i) {
    ASSERT_TRUE(folder.Save(sources[i], QStringLiteral("in-%1.png").arg(i)));
  }
  ASSERT_TRUE(folder.Run("ffmpeg", {"-v", "error", "-framerate", "8", "-i", "in-%d.png", "-pix_fmt", "rgba", "-plays",
                                    "0", "-f", "apng", "anim.png"}));
  ASSERT_TRUE(folder.Run("ffmpeg", {"-v", "error", "-i", "anim.png", "-fps_mode", "passthrough", "-pix_fmt", "rgba",
                                    "-f", "image2", "ref-%d.png"}));

  const Frames frames = ReadFile(folder.PathBytes("anim.png"));
  ASSERT_TRUE(frames.opened) << frames.openReason;
  EXPECT_EQ(frames.info.frames, sources.size());
  EXPECT_EQ(frames.info.defaultPicture, TRUE);
  ExpectFrames(frames, folder.Numbered("ref", 1), 1);
  ExpectFrames(frames, sources, 1);
  EXPECT_EQ(frames.milliseconds, std::vector<UINT>(sources.size(), 125));
}

// Every disposal after every blending, each frame translucent in part, placed apart and overlapping.
std::vector<ApngFrameLayout> EveryDisposalAndBlending() {
  std::vector<ApngFrameLayout> frames;
  frames.push_back({Pattern(16, 12, qRgb(220, 30, 30), 7, true), 0, 0, 0, 0, 1, 10});
  int step = 0;
  for (std::uint8_t dispose : {0, 1, 2}) {
    for (std::uint8_t blend : {0, 1}) {
      const QRgb colour = qRgb(40 * step, 255 - 30 * step, 128);
      frames.push_back({Pattern(7, 5, colour, 3 + step % 2, true), step, step % 3 * 3, dispose, blend,
                        std::uint16_t(step + 1), 100});
      ++step;
    }
  }
  frames.push_back({Pattern(6, 6, qRgb(0, 0, 0), 2, true), 9, 5, 0, 1, 0, 0});
  return frames;
}

TEST(ApngToolsTest, EveryDisposalAndBlendingComposesAsFfmpegDecodesIt) {
  ANIMATION_NEEDS_TOOLS("ffmpeg");
  const ToolFolder folder;
  const std::vector<ApngFrameLayout> layouts = EveryDisposalAndBlending();
  ASSERT_TRUE(folder.Write(animation_test::PngFile(animation_test::ApngChunks(layouts)), "anim.png"));
  ASSERT_TRUE(folder.Run("ffmpeg", {"-v", "error", "-i", "anim.png", "-fps_mode", "passthrough", "-pix_fmt", "rgba",
                                    "-f", "image2", "ref-%d.png"}));

  const Frames frames = ReadFile(folder.PathBytes("anim.png"));
  ASSERT_TRUE(frames.opened) << frames.openReason;
  EXPECT_EQ(frames.info.frames, layouts.size());
  // Blending over a translucent pixel rounds once in premultiplied colours here, once in straight
  // colours there.
  ExpectFrames(frames, folder.Numbered("ref", 1), 2);
  EXPECT_EQ(frames.milliseconds, (std::vector<UINT>{100, 10, 20, 30, 40, 50, 60, 0}));
}

TEST(WebPToolsTest, Img2webpsFramesAreTheWholeFramesItWasGiven) {
  ANIMATION_NEEDS_TOOLS("img2webp");
  const ToolFolder folder;
  const std::vector<QImage> sources = WholeFrames();
  QStringList arguments = {"-lossless", "-loop", "0"};
  for (std::size_t i = 0; i < sources.size(); ++i) {
    ASSERT_TRUE(folder.Save(sources[i], QStringLiteral("in-%1.png").arg(i)));
    arguments << "-d" << QString::number(40 + 10 * i) << QStringLiteral("in-%1.png").arg(i);
  }
  ASSERT_TRUE(folder.Run("img2webp", arguments << "-o" << "anim.webp"));

  const Frames frames = ReadFile(folder.PathBytes("anim.webp"));
  ASSERT_TRUE(frames.opened) << frames.openReason;
  EXPECT_EQ(frames.info.frames, sources.size());
  EXPECT_EQ(frames.info.defaultPicture, FALSE);
  ExpectFrames(frames, sources, 1);  // libwebp premultiplies with a rounding of its own
  EXPECT_EQ(frames.milliseconds, (std::vector<UINT>{40, 50, 60, 70, 80}));
}

TEST(WebPToolsTest, Gif2webpsFramesAreTheGifsCoalescedFrames) {
  ANIMATION_NEEDS_TOOLS("convert", "gif2webp");
  const ToolFolder folder;
  SaveGifSources(folder);
  ASSERT_TRUE(folder.Run("convert", GifArguments() << "anim.gif"));
  ASSERT_TRUE(folder.Run("convert", {"anim.gif", "-coalesce", "PNG32:ref-%d.png"}));
  ASSERT_TRUE(folder.Run("gif2webp", {"-quiet", "anim.gif", "-o", "anim.webp"}));

  const Frames frames = ReadFile(folder.PathBytes("anim.webp"));
  ASSERT_TRUE(frames.opened) << frames.openReason;
  ExpectFrames(frames, folder.Numbered("ref"), 0);
}

// The format's rule for a WebP frame: the frame before disposed of (its rectangle cleared to
// transparent when it asks for that), then this one blended over the canvas or put in its place.
struct WebPFrameLayout {
  QImage picture;
  int x = 0;  // even, as the format stores offsets
  int y = 0;
  bool disposeToBackground = false;
  bool blend = false;
};

std::vector<QImage> ComposeWebP(int width, int height, const std::vector<WebPFrameLayout>& layouts) {
  std::vector<QImage> composed;
  QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    QPainter painter(&canvas);
    if (i > 0 && layouts[i - 1].disposeToBackground) {
      const WebPFrameLayout& last = layouts[i - 1];
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.fillRect(last.x, last.y, last.picture.width(), last.picture.height(), Qt::transparent);
    }
    painter.setCompositionMode(layouts[i].blend ? QPainter::CompositionMode_SourceOver
                                              : QPainter::CompositionMode_Source);
    painter.drawImage(layouts[i].x, layouts[i].y, layouts[i].picture);
    painter.end();
    composed.push_back(canvas.copy());
  }
  return composed;
}

TEST(WebPToolsTest, EveryDisposalAndBlendingOfWebpmuxComposesByTheFormatsRule) {
  ANIMATION_NEEDS_TOOLS("cwebp", "webpmux");
  const ToolFolder folder;
  const std::vector<WebPFrameLayout> layouts = {
      {Pattern(16, 12, qRgb(255, 0, 0), 5), 0, 0, false, false},
      {Pattern(8, 6, qRgb(0, 255, 0), 2), 2, 2, false, false},   // kept, its holes replacing red
      {Pattern(6, 4, qRgb(0, 0, 255), 3), 6, 4, true, true},     // blended, then cleared
      {Pattern(8, 6, qRgb(255, 255, 0), 2), 4, 6, true, false},  // replacing, then cleared
      {Pattern(10, 6, qRgb(0, 255, 255), 3), 6, 2, false, true},
  };
  QStringList arguments;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    const QString name = QStringLiteral("f-%1").arg(i);
    ASSERT_TRUE(folder.Save(layouts[i].picture, name + ".png"));
    ASSERT_TRUE(folder.Run("cwebp", {"-quiet", "-lossless", "-exact", name + ".png", "-o", name + ".webp"}));
    arguments << "-frame" << name + ".webp"
              << QStringLiteral("+%1+%2+%3+%4%5")
                     .arg(30 * (i + 1))
                     .arg(layouts[i].x)
                     .arg(layouts[i].y)
                     .arg(layouts[i].disposeToBackground ? 1 : 0)
                     .arg(layouts[i].blend ? "+b" : "-b");
  }
  ASSERT_TRUE(folder.Run("webpmux", arguments << "-loop" << "0" << "-o" << "anim.webp"));

  const Frames frames = ReadFile(folder.PathBytes("anim.webp"));
  ASSERT_TRUE(frames.opened) << frames.openReason;
  ExpectFrames(frames, ComposeWebP(16, 12, layouts), 0);
  EXPECT_EQ(frames.milliseconds, (std::vector<UINT>{30, 60, 90, 120, 150}));
}

}  // namespace
