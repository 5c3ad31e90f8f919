// Frames cut ahead out of an atlas's picture: every frame exactly what CutFrameBitmap cuts out of the
// whole picture, for pictures decoded in bands (RGBA, RGB, opaque RGBA PNG, bands of a few rows or one
// for all) and whole (a palette PNG, a BMP), and for cuts plain, turned, trimmed, across bands, at the
// last row and out of the picture, taken in any order; a picture damaged part-way gives the frames
// above the damage and no others (one that promises far more than its data too), one damaged before
// it decodes is no picture at all; closing with frames still being cut stops the workers; the budget
// counts bands, not the picture, where it streams.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/decode_ahead.h"
#include "platform/gdi/frame_cut.h"
#include "platform/gdi/frames_cut_ahead.h"
#include "platform/gdi/internal/gdi_internal.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "tests/support/PngBytes.h"

namespace {

// A picture of varied colours and alphas, the alpha 255 where `opaque`.
QImage Picture(int width, int height, bool opaque) {
  QImage picture(width, height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int alpha = opaque ? 255 : (x * 37 + y * 11) % 256;
      picture.setPixel(x, y, qRgba((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256, alpha));
    }
  }
  return picture;
}

void WriteBytes(const std::string& path, const png_bytes::Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The frame's pixel words, its sides and whether it has alpha, for comparing exactly.
struct Frame {
  int width = 0;
  int height = 0;
  bool alpha = false;
  bool surfaceForm = false;
  std::vector<std::uint32_t> words;
  bool operator==(const Frame&) const = default;
};

Frame Read(HBITMAP bitmap) {
  Frame frame;
  const platform::gdi::Bitmap* found = platform::gdi::Handles().FindBitmap(bitmap);
  if (found == nullptr) return frame;
  const platform::gdi::PixelTarget pixels = found->Pixels();
  frame.width = pixels.width;
  frame.height = pixels.height;
  frame.alpha = pixels.alpha;
  frame.surfaceForm = found->Held() == platform::gdi::Bitmap::Holding::SurfaceForm;
  for (int y = 0; y < pixels.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(pixels.Row(y));
    frame.words.insert(frame.words.end(), row, row + pixels.width);
  }
  DeleteObject(bitmap);
  return frame;
}

// The picture is 37 x 29. Plain, turned and trimmed, across bands, at the last row, the whole
// picture, and two that don't fit.
const FRAMECUT kCuts[] = {
    {0, 0, 10, 6, FALSE, 10, 6, 0, 0},         // plain, the picture's corner
    {3, 2, 9, 13, FALSE, 15, 20, 4, 5},        // trimmed onto a larger canvas, across bands
    {20, 5, 7, 11, TRUE, 14, 9, 2, 1},         // turned back, trimmed
    {30, 24, 7, 5, FALSE, 7, 5, 0, 0},         // the last rows and columns
    {0, 28, 37, 1, TRUE, 1, 37, 0, 0},         // the last row, turned
    {0, 0, 37, 29, FALSE, 37, 29, 0, 0},       // the whole picture
    {5, 4, 1, 1, FALSE, 3, 3, 1, 1},           // one pixel
    {30, 20, 8, 4, FALSE, 8, 4, 0, 0},         // beyond the right side
    {1, 1, 4, 4, FALSE, 3, 4, 0, 0},           // larger than its canvas
};

class FramesCutAheadTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::testing::SetFrameCutBandRows(std::nullopt);
    SetBitmapDecodeWorkers(0);
  }
  std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }

  QTemporaryDir folder;
};

TEST_F(FramesCutAheadTest, EveryFrameIsTheWholePicturesCutInAnyOrderOnWorkers) {
  const std::vector<FRAMECUT> cuts(std::begin(kCuts), std::end(kCuts));
  QImage palette = Picture(37, 29, true).convertToFormat(QImage::Format_Indexed8);
  ASSERT_TRUE(Picture(37, 29, false).save(folder.filePath("rgba.png"), "PNG"));
  ASSERT_TRUE(Picture(37, 29, true).save(folder.filePath("rgb.png"), "PNG"));
  ASSERT_TRUE(Picture(37, 29, true).convertToFormat(QImage::Format_ARGB32).save(folder.filePath("opaque.png"), "PNG"));
  ASSERT_TRUE(palette.save(folder.filePath("palette.png"), "PNG"));
  ASSERT_TRUE(Picture(37, 29, true).save(folder.filePath("plain.bmp"), "BMP"));
  struct Case {
    const char* picture;
    std::optional<std::size_t> bandRows;
    int workers;
    std::vector<std::size_t> order;  // the frames taken, in this order
  };
  const std::vector<std::size_t> inOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<std::size_t> anyOrder = {4, 0, 8, 2, 5, 1, 7, 3, 6};
  const Case cases[] = {
      {"rgba.png", 4, 0, inOrder},     {"rgba.png", 3, 1, anyOrder},   {"rgba.png", std::nullopt, 0, anyOrder},
      {"rgb.png", 4, 2, inOrder},      {"rgb.png", 1, 0, anyOrder},    {"opaque.png", 4, 0, anyOrder},
      {"palette.png", 4, 0, anyOrder}, {"plain.bmp", 4, 1, inOrder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " band rows " + std::to_string(c.bandRows.value_or(0)) + " workers " +
                 std::to_string(c.workers));
    platform::testing::SetFrameCutBandRows(c.bandRows);
    SetBitmapDecodeWorkers(c.workers);
    const HBITMAP whole = static_cast<HBITMAP>(
        LoadImageA(nullptr, Path(c.picture).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
    ASSERT_NE(whole, nullptr);
    const int handles = platform::testing::LiveGdiHandles();
    {
      CFramesCutAhead ahead(Path(c.picture), cuts);
      ASSERT_TRUE(ahead.Readable());
      for (const std::size_t i : c.order) {
        SCOPED_TRACE(i);
        const HBITMAP expected = CutFrameBitmap(whole, cuts[i]);
        const HBITMAP frame = ahead.Take(i);
        ASSERT_EQ(frame == nullptr, expected == nullptr);
        if (frame == nullptr) continue;
        const Frame got = Read(frame);
        EXPECT_TRUE(got.surfaceForm);
        EXPECT_EQ(got, Read(expected));
      }
      EXPECT_EQ(ahead.Take(0), nullptr);  // each frame once
      EXPECT_FALSE(ahead.Damaged());
    }
    EXPECT_EQ(platform::testing::LiveGdiHandles(), handles);
    DeleteObject(whole);
  }
}

// 16 RGBA rows of 12 pixels, each Sub-filtered raw row a filter byte and bytes that hardly compress, so
// that the stream's bytes follow the rows; `badFilterRow` gets a filter type the format does not have.
QByteArray RawRows(int badFilterRow) {
  QByteArray raw;
  std::uint32_t noise = 12345;
  for (int y = 0; y < 16; ++y) {
    raw.append(static_cast<char>(y == badFilterRow ? 7 : 1));
    for (int x = 0; x < 12 * 4; ++x) {
      noise = noise * 1103515245u + 12345u;
      raw.append(static_cast<char>(noise >> 24));
    }
  }
  return raw;
}

png_bytes::Bytes PngOf(const png_bytes::Bytes& stream) {
  png_bytes::Bytes png = png_bytes::PngStart(12, 16);
  png_bytes::PutPictureData(png, stream, 50);
  png_bytes::PutChunk(png, "IEND", {});
  return png;
}

TEST_F(FramesCutAheadTest, APictureDamagedPartWayGivesTheFramesAboveTheDamageOnWorkers) {
  // Bands of 4 rows; the frames end in bands 0, 1, 2 and 3; the last crosses from band 1 to 3.
  const std::vector<FRAMECUT> cuts = {
      {0, 0, 12, 4, FALSE, 12, 4, 0, 0},
      {2, 1, 5, 7, TRUE, 7, 5, 0, 0},
      {0, 8, 12, 4, FALSE, 12, 4, 0, 0},
      {0, 12, 12, 4, FALSE, 12, 4, 0, 0},
      {4, 6, 4, 10, FALSE, 4, 10, 0, 0},
  };
  png_bytes::Bytes cutShort = png_bytes::Zlib(RawRows(-1));
  cutShort.resize(cutShort.size() * 2 / 5);  // within band 1
  png_bytes::Bytes wrongChecksum = png_bytes::Zlib(RawRows(-1));
  wrongChecksum.back() ^= 0x01;
  struct Case {
    const char* what;
    png_bytes::Bytes stream;
    std::vector<bool> cut;  // which frames come
  };
  const Case cases[] = {
      {"a row of an unknown filter in band 2", png_bytes::Zlib(RawRows(9)), {true, true, false, false, false}},
      {"the data cut short", cutShort, {true, false, false, false, false}},
      {"the stream's checksum wrong", wrongChecksum, {true, true, true, false, false}},
      {"whole", png_bytes::Zlib(RawRows(-1)), {true, true, true, true, true}},
  };
  platform::testing::SetFrameCutBandRows(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(Path("damaged.png"), PngOf(c.stream));
    CFramesCutAhead ahead(Path("damaged.png"), cuts);
    ASSERT_TRUE(ahead.Readable());  // its chunks are whole: the damage shows only as it decodes
    std::vector<bool> got;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
      const HBITMAP frame = ahead.Take(i);
      got.push_back(frame != nullptr);
      if (frame != nullptr) DeleteObject(frame);
    }
    EXPECT_EQ(got, c.cut);
    EXPECT_EQ(ahead.Damaged(), c.cut.back() == false);
  }
}

// A header that promises the loader's largest picture over a few bytes of data: over at once, nothing
// of the picture's size held, no frame.
TEST_F(FramesCutAheadTest, AHugePictureOfLittleDataEndsAtOnceOnWorkers) {
  png_bytes::Bytes png = png_bytes::PngStart(16384, 16384);
  png_bytes::PutPictureData(png, png_bytes::Zlib(QByteArray(100, '\0')), 1 << 16);
  png_bytes::PutChunk(png, "IEND", {});
  WriteBytes(Path("huge.png"), png);
  CFramesCutAhead ahead(Path("huge.png"), {{0, 0, 4, 4, FALSE, 4, 4, 0, 0}, {100, 16000, 4, 4, TRUE, 4, 4, 0, 0}});
  ASSERT_TRUE(ahead.Readable());
  EXPECT_EQ(ahead.Take(1), nullptr);
  EXPECT_EQ(ahead.Take(0), nullptr);
  EXPECT_TRUE(ahead.Damaged());
}

TEST_F(FramesCutAheadTest, APictureDamagedBeforeItDecodesOrMissingIsNone) {
  png_bytes::Bytes badChecksum = PngOf(png_bytes::Zlib(RawRows(-1)));
  badChecksum[badChecksum.size() - 20] ^= 0x10;  // in the last IDAT chunk's data
  WriteBytes(Path("checksum.png"), badChecksum);
  png_bytes::Bytes noEnd = PngOf(png_bytes::Zlib(RawRows(-1)));
  noEnd.resize(noEnd.size() - 12);
  WriteBytes(Path("noend.png"), noEnd);
  WriteBytes(Path("text.png"), {'n', 'o', 't'});
  const char* pictures[] = {"checksum.png", "noend.png", "text.png", "missing.png"};
  for (const char* picture : pictures) {
    SCOPED_TRACE(picture);
    CFramesCutAhead ahead(Path(picture), {{0, 0, 2, 2, FALSE, 2, 2, 0, 0}});
    EXPECT_FALSE(ahead.Readable());
    EXPECT_EQ(ahead.Take(0), nullptr);
  }
}

TEST_F(FramesCutAheadTest, ClosingWhileFramesAreCutStopsTheWorkersDecodedAhead) {
  ASSERT_TRUE(Picture(400, 300, false).save(folder.filePath("large.png"), "PNG"));
  std::vector<FRAMECUT> cuts;
  for (int i = 0; i < 30; ++i) cuts.push_back({(i % 10) * 40, (i / 10) * 100, 40, 100, i % 3 == 0, 100, 100, 0, 0});
  platform::testing::SetFrameCutBandRows(4);
  const int handles = platform::testing::LiveGdiHandles();
  const long memory = platform::testing::LivePixelMemory();
  for (int taken = 0; taken < 3; ++taken) {
    SCOPED_TRACE(taken);
    CFramesCutAhead ahead(Path("large.png"), cuts);
    ahead.Start();
    for (int i = 0; i < taken; ++i) {
      const HBITMAP frame = ahead.Take(static_cast<std::size_t>(i));
      EXPECT_NE(frame, nullptr);
      DeleteObject(frame);
    }
  }
  EXPECT_EQ(platform::testing::LiveGdiHandles(), handles);
  EXPECT_EQ(platform::testing::LivePixelMemory(), memory);
}

TEST_F(FramesCutAheadTest, ABudgetCountsTheBandsWhereThePictureStreamsAndTheWholePictureElse) {
  ASSERT_TRUE(Picture(2000, 2000, false).save(folder.filePath("streams.png"), "PNG"));
  ASSERT_TRUE(Picture(2000, 2000, true).convertToFormat(QImage::Format_Indexed8).save(folder.filePath("palette.png"), "PNG"));
  const std::uint64_t picture = 2000 * 2000 * 4;
  EXPECT_LT(FramesCutAheadBytes(Path("streams.png")), picture / 2);
  EXPECT_GE(FramesCutAheadBytes(Path("palette.png")), picture);
}

}  // namespace
