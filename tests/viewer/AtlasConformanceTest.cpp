// Atlases that a texture packer made from frames files (VANTO_ATLAS_DIR, skipped when absent): every
// frame restored from an atlas (cut out, turned back where rotated, placed on its untrimmed canvas)
// equals its own file pixel for pixel, alpha included, in the animation's order.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/frame_cut.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/gdi_internal.h"
#include "viewer/AtlasReading.h"

namespace {

// Every pixel as premultiplied ARGB, alpha 255 where the picture has none; empty for no bitmap.
std::vector<std::uint32_t> Argb(HBITMAP bitmap, int* width, int* height) {
  // A handle the table doesn't know gives an empty vector and leaves width and height unwritten,
  // so callers set both to 0 first.
  const platform::gdi::Bitmap* held = platform::gdi::Handles().FindBitmap(bitmap);
  if (held == nullptr) return {};
  const platform::gdi::PixelTarget pixels = held->Pixels();
  *width = pixels.width;
  *height = pixels.height;
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint32_t raw = reinterpret_cast<const std::uint32_t*>(pixels.Row(y))[x];
      argb.push_back(pixels.alpha ? raw : platform::gdi::ReadPixel(pixels, x, y));
    }
  }
  return argb;
}

// The zero sizes load the picture at its own width and height. The caller owns the handle and
// frees it with DeleteObject.
HBITMAP LoadFile(const std::string& path) {
  return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

struct Atlas {
  const char* json;
  const char* framesFolder;
  const char* framePattern;  // the frames' file names, in the animation's order
  int rotated;               // frames the packer turned
};

TEST(AtlasConformanceTest, EveryRestoredFrameEqualsItsFile) {
  const QDir folder(QStringLiteral(VANTO_ATLAS_DIR));
  // One file stands for the whole set: once it exists, any other missing atlas, picture or frame
  // fails the test instead of skipping it.
  if (!folder.exists(QStringLiteral("walk-hash-trim.json"))) GTEST_SKIP() << "no atlas conformance set";
  const Atlas atlases[] = {
      {"walk-hash-trim.json", "walk-frames", "walk_*.png", 0},
      {"walk-array-trim.json", "walk-frames", "walk_*.png", 0},
      {"walk-hash-full.json", "walk-frames", "walk_*.png", 0},
      {"run-hash-trim-rot.json", "run-frames", "run*.png", 3},
      {"run-array-trim-rot.json", "run-frames", "run*.png", 3},
  };
  for (const Atlas& a : atlases) {
    SCOPED_TRACE(a.json);
    const std::string jsonPath = folder.filePath(QString::fromUtf8(a.json)).toStdString();
    QFile file(QString::fromStdString(jsonPath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    AtlasDescription atlas;
    AtlasReadError error;
    ASSERT_TRUE(ReadAtlas(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), jsonPath, &atlas,
                          &error))
        << error.what;

    const HBITMAP picture = LoadFile(atlas.picture);
    ASSERT_NE(picture, nullptr) << atlas.picture;
    BITMAP size{};
    GetObjectA(picture, sizeof size, &size);
    // The bounds come from the decoded picture, so it has to be loaded before this call. No frame
    // may be left out, because the loop below pairs frames with files by index and one gap would
    // shift every later pair.
    KeepFramesInPicture(&atlas, size.bmWidth, size.bmHeight, 100);
    EXPECT_TRUE(atlas.leftOutFrames.empty());

    const QDir frames(folder.filePath(QString::fromUtf8(a.framesFolder)));
    const QStringList names = frames.entryList({QString::fromUtf8(a.framePattern)}, QDir::Files, QDir::Name);
    // Stops the test on a mismatch, since the loop indexes names by the frame's position and would
    // run past a shorter list.
    ASSERT_EQ(atlas.frames.size(), static_cast<std::size_t>(names.size()));
    int rotated = 0;
    for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
      const AtlasFrame& frame = atlas.frames[i];
      SCOPED_TRACE(frame.name);
      // Checks order as well as naming: the files are sorted by name, and frame i must carry the
      // name of file i without its last extension.
      EXPECT_EQ(QFileInfo(names[static_cast<int>(i)]).completeBaseName().toStdString(), frame.name);
      rotated += frame.rotated ? 1 : 0;
      // The packed size is the rectangle as it lies in the atlas, before turning back: a rotated
      // cut of 10 x 5 restores to 5 wide and 10 high.
      const FRAMECUT cut{frame.packed.x,     frame.packed.y,      frame.PackedWidth(), frame.PackedHeight(),
                         frame.rotated,      frame.canvasWidth,   frame.canvasHeight,  frame.placeX,
                         frame.placeY};
      const HBITMAP restored = CutFrameBitmap(picture, cut);
      const HBITMAP original = LoadFile(frames.filePath(names[static_cast<int>(i)]).toStdString());
      int width = 0;
      int height = 0;
      int originalWidth = 0;
      int originalHeight = 0;
      const std::vector<std::uint32_t> restoredPixels = Argb(restored, &width, &height);
      const std::vector<std::uint32_t> originalPixels = Argb(original, &originalWidth, &originalHeight);
      // The pixel vectors are flat, so the sizes are compared separately: 2 x 6 and 3 x 4 both
      // hold 12 pixels.
      EXPECT_EQ(width, originalWidth);
      EXPECT_EQ(height, originalHeight);
      // If neither bitmap existed, both sizes would be 0 and both vectors empty, and the
      // comparisons would pass with nothing compared.
      EXPECT_FALSE(originalPixels.empty());
      EXPECT_TRUE(restoredPixels == originalPixels);
      DeleteObject(restored);
      DeleteObject(original);
    }
    // Makes sure turned frames were really met: 3 in each run atlas, none in the walk ones.
    EXPECT_EQ(rotated, a.rotated);
    DeleteObject(picture);
  }
}

TEST(AtlasConformanceTest, ACutOutsideThePictureOrItsCanvasGivesNoBitmap) {
  const QDir folder(QStringLiteral(VANTO_ATLAS_DIR));
  if (!folder.exists(QStringLiteral("walk-hash-trim.png"))) GTEST_SKIP() << "no atlas conformance set";
  const HBITMAP picture = LoadFile(folder.filePath(QStringLiteral("walk-hash-trim.png")).toStdString());
  ASSERT_NE(picture, nullptr);
  // Each refused cut breaks one limit: 425 + 10 is 435, past 431; 20 + 10 is 30, past 29; placed
  // at 1, a width of 10 reaches 11 on a canvas of 10.
  const FRAMECUT cuts[] = {
      {425, 0, 10, 10, FALSE, 10, 10, 0, 0},   // past the right side (431 wide)
      {0, 20, 10, 10, FALSE, 10, 10, 0, 0},    // past the bottom (29 high)
      {0, 0, 0, 10, FALSE, 10, 10, 0, 0},      // empty
      {0, 0, 10, 5, FALSE, 10, 10, 1, 0},      // off its canvas
      {0, 0, 10, 5, FALSE, 16385, 10, 0, 0},   // a canvas wider than any picture loads
      {0, 0, 10, 5, TRUE, 10, 10, 0, 0},       // turned: 5 wide, 10 high, fits; see below
  };
  // Stops one short of the end, because the last cut is the valid one.
  for (std::size_t i = 0; i + 1 < std::size(cuts); ++i) EXPECT_EQ(CutFrameBitmap(picture, cuts[i]), nullptr) << i;
  // The counterpart to the refusals: a cut from the same picture succeeds, so the nulls above come
  // from the cuts and not from an unusable picture.
  const HBITMAP turned = CutFrameBitmap(picture, cuts[std::size(cuts) - 1]);
  EXPECT_NE(turned, nullptr);
  DeleteObject(turned);
  DeleteObject(picture);
}

}  // namespace
