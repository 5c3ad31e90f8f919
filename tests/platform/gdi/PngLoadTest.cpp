// LoadImageA on PNG files, beyond what the conformance set shows: the file's signature decides, not
// its name; an animated PNG gives its default picture; a file that holds less than its whole picture is
// refused; a picture larger than Qt's own allocation limit
// loads; a header announcing a huge picture is counted at that size by GetBitmapFileDimensions but
// never decoded.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/bitmap_file_info.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/BmpBytes.h"
#include "tests/support/PngBytes.h"

namespace {

using gdi_test::LoadBitmapFile;
using gdi_test::LoadPicture;

using png_bytes::Bytes;
using png_bytes::ChunksOf;
using png_bytes::PngStart;
using png_bytes::PutBigEndian;
using png_bytes::PutChunk;
using png_bytes::Zlib;

Bytes PngOf(const QImage& picture, int quality = -1) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(picture.save(&buffer, "PNG", quality));
  return Bytes(data.begin(), data.end());
}

QImage Filled(int width, int height, QRgb colour) {
  QImage picture(width, height, QImage::Format_ARGB32);
  picture.fill(colour);
  return picture;
}

// An animated PNG of two 2 x 2 frames: the default picture `first` (its own IDAT, also the animation's
// first frame) and a second frame `second` in an fdAT chunk.
Bytes AnimatedPng(const QImage& first, const QImage& second) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto frameControl = [](std::uint32_t sequence) {
    Bytes data;
    for (std::uint32_t v : {sequence, 2u, 2u, 0u, 0u}) PutBigEndian(data, v);
    data.insert(data.end(), {0, 1, 0, 100, 0, 0});  // 1/100 s, no disposal, source blending
    return data;
  };
  for (const auto& [type, data] : ChunksOf(PngOf(first))) {
    if (type == "IEND") break;
    PutChunk(out, type.c_str(), data);
    if (type == "IHDR") {
      Bytes control;
      PutBigEndian(control, 2);  // frames
      PutBigEndian(control, 0);  // plays forever
      PutChunk(out, "acTL", control);
      PutChunk(out, "fcTL", frameControl(0));
    }
  }
  PutChunk(out, "fcTL", frameControl(1));
  for (const auto& [type, data] : ChunksOf(PngOf(second))) {
    if (type != "IDAT") continue;
    Bytes frameData;
    PutBigEndian(frameData, 2);
    frameData.insert(frameData.end(), data.begin(), data.end());
    PutChunk(out, "fdAT", frameData);
  }
  PutChunk(out, "IEND", {});
  return out;
}

class PngLoadTest : public ::testing::Test {
 protected:
  std::string Write(const char* name, const Bytes& bytes) const {
    const std::string path = QDir(m_dir.path()).filePath(name).toStdString();
    bmp_bytes::Write(path, bytes);
    return path;
  }

  QTemporaryDir m_dir;
};

TEST_F(PngLoadTest, TheSignatureDecidesAndAnAnimatedFileGivesItsDefaultPicture) {
  const QRgb red = qRgb(200, 0, 0), green = qRgb(0, 200, 0);
  struct Case {
    const char* name;
    Bytes bytes;
    QRgb colour;
  };
  const Case cases[] = {
      {"png-named.bmp", PngOf(Filled(2, 2, red)), red},
      {"bmp-named.png", bmp_bytes::Make(2, 2, [](int, int) { return 0x00C800u; }), green},
      {"animated.png", AnimatedPng(Filled(2, 2, red), Filled(2, 2, green)), red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage pixels = LoadPicture(Write(c.name, c.bytes));
    ASSERT_EQ(pixels.size(), QSize(2, 2));
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) EXPECT_EQ(pixels.pixel(x, y) & 0xFFFFFFu, c.colour & 0xFFFFFFu);
    }
  }
}

// A 16 x 16 RGBA picture whose pixel data inflates to `rows` rows.
Bytes PngWithRows(int rows) {
  Bytes out = PngStart(16, 16);
  QByteArray raw;
  for (int y = 0; y < rows; ++y) raw += '\0' + QByteArray(16 * 4, '\x80');  // filter type 0, then the row
  PutChunk(out, "IDAT", Zlib(raw));
  PutChunk(out, "IEND", {});
  return out;
}

TEST_F(PngLoadTest, FilesThatDoNotHoldTheirWholePictureAreRefused) {
  const Bytes whole = PngWithRows(16);
  ASSERT_EQ(LoadPicture(Write("whole.png", whole)).size(), QSize(16, 16));
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      // without the end chunk (12 bytes), the data's checksum (4) and its last 3 bytes
      {"cut-in-its-data.png", Bytes(whole.begin(), whole.end() - 12 - 4 - 3)},
      {"half-the-rows.png", PngWithRows(8)},
      {"signature-only.png", Bytes(whole.begin(), whole.begin() + 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(LoadPicture(Write(c.name, c.bytes)).isNull());
  }
}

// 8192 x 4500 at 32 bits is 141 MB, more than Qt's reader takes by default (128 MB).
TEST_F(PngLoadTest, APictureLargerThanQtsDefaultAllocationLimitLoads) {
  constexpr int kFastest = 90;  // zlib level 0.9: quick to write, small for one colour
  const std::string path = Write("large.png", PngOf(Filled(8192, 4500, qRgba(10, 20, 30, 255)), kFastest));
  HBITMAP bitmap = LoadBitmapFile(path);
  ASSERT_NE(bitmap, nullptr);
  BITMAP info;
  ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 8192);
  EXPECT_EQ(info.bmHeight, 4500);
  DeleteObject(bitmap);
}

TEST_F(PngLoadTest, AHugeAnnouncedPictureIsCountedAtItsSizeButNeverDecoded) {
  Bytes header = PngStart(30000, 30000);
  PutChunk(header, "IEND", {});
  const std::string path = Write("bomb.png", header);
  LONG width = 0, height = 0;
  ASSERT_TRUE(GetBitmapFileDimensions(path.c_str(), &width, &height));
  EXPECT_EQ(width, 30000);
  EXPECT_EQ(height, 30000);
  EXPECT_EQ(LoadBitmapFile(path), nullptr);
  // A header that is no PNG header counts nothing.
  header[12] = 'X';
  const std::string broken = Write("broken.png", header);
  EXPECT_FALSE(GetBitmapFileDimensions(broken.c_str(), &width, &height));
}

}  // namespace
