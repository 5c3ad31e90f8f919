// Decoding a set ahead: LoadImageA gives, for every file of the set and in any order of asking, what
// reading the file then gives, on one worker or many; files it passes over are dropped, files not in
// the set are read as ever. A bitmap decoded ahead copies into surfaces exactly as one read from its
// file, whether a surface shares its picture or it is copied. A set for reloads goes to the workers
// however small, and says when each file is ready.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/decode_ahead.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "tests/platform/ddraw/SurfacePixels.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/BmpBytes.h"
#include "tests/support/test_paths.h"

namespace {

using gdi_test::LoadBitmapFile;
using gdi_test::ReadBitmap;

// The picture of the file as read now; a null image when it does not load.
QImage Loaded(const std::string& path) {
  HBITMAP bitmap = LoadBitmapFile(path);
  if (bitmap == nullptr) return {};
  QImage pixels = ReadBitmap(bitmap);
  DeleteObject(bitmap);
  return pixels;
}

TEST(DecodeAheadTest, EveryFileLoadsAsReadingItWouldInAnyOrderOnAnyNumberOfWorkers) {
  QTemporaryDir folder;
  const std::string notBitmap = folder.filePath("text.bmp").toStdString();
  std::ofstream(notBitmap) << "not a bitmap";
  std::vector<std::string> set;
  for (int i = 1; i <= 12; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/samples/frame%02d.bmp", i);
    set.push_back(test_paths::SourceDir() + name);
  }
  set.insert(set.begin() + 3, notBitmap);
  set.insert(set.begin() + 5, folder.filePath("missing.bmp").toStdString());
  std::vector<QImage> expected;
  for (const std::string& path : set) expected.push_back(Loaded(path));
  const int handlesBefore = platform::testing::LiveGdiHandles();

  struct Case {
    const char* what;
    int workers;
    std::vector<int> asked;  // indexes into the set, in the order LoadImageA is called
  };
  const Case cases[] = {
      {"in order, one worker", 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"in order, four workers", 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"skipping ahead, then back", 3, {0, 9, 2, 10, 13, 11}},
      {"one file twice", 2, {4, 4, 5}},
  };
  platform::testing::SetSmallBitmapSetBytes(0);  // the samples are small
  for (const Case& c : cases) {
    SetBitmapDecodeWorkers(c.workers);
    {
      CBitmapDecodeAhead ahead(set);
      for (int index : c.asked) EXPECT_EQ(Loaded(set[index]), expected[index]) << c.what << ": file " << index;
    }
    EXPECT_EQ(platform::testing::LiveGdiHandles(), handlesBefore) << c.what;
  }
  SetBitmapDecodeWorkers(0);
  platform::testing::SetSmallBitmapSetBytes(std::nullopt);
  EXPECT_TRUE(expected[3].isNull());
  EXPECT_TRUE(expected[5].isNull());
}

// Reloads ask for a file only once it is ready: a set of any size goes to the workers, and a file is
// ready once decoded, or when it is not among those still to be taken.
TEST(DecodeAheadTest, ASetForReloadsGoesToTheWorkersHoweverSmallAndSaysWhenEachIsReady) {
  std::vector<std::string> set;
  for (int i = 1; i <= 3; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/samples/frame%02d.bmp", i);
    set.push_back(test_paths::SourceDir() + name);
  }
  std::vector<QImage> expected;
  for (const std::string& path : set) expected.push_back(Loaded(path));
  EXPECT_TRUE(BitmapDecodedAhead(set[0]));  // no set: read as ever
  SetBitmapDecodeWorkers(1);
  BeginBitmapDecodeAhead(set, true);
  platform::testing::WaitForBitmapDecodeAhead();
  EXPECT_TRUE(BitmapDecodedAhead(set[0]));
  EXPECT_FALSE(BitmapDecodedAhead(set[1]));  // the one worker waits until the first is taken
  EXPECT_TRUE(BitmapDecodedAhead(test_paths::SourceDir() + "/samples/frame04.bmp"));
  EXPECT_EQ(Loaded(set[0]), expected[0]);
  platform::testing::WaitForBitmapDecodeAhead();
  EXPECT_TRUE(BitmapDecodedAhead(set[1]));
  EXPECT_EQ(Loaded(set[1]), expected[1]);
  EXPECT_EQ(Loaded(set[2]), expected[2]);
  EndBitmapDecodeAhead();
  SetBitmapDecodeWorkers(0);
}

TEST(DecodeAheadTest, HoldsAtMostOnePictureAWorkerAhead) {
  std::vector<std::string> set;
  for (int i = 1; i <= 12; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/samples/frame%02d.bmp", i);
    set.push_back(test_paths::SourceDir() + name);
  }
  platform::testing::SetSmallBitmapSetBytes(0);
  for (const int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    SetBitmapDecodeWorkers(workers);
    const long live = platform::testing::LivePixelMemory();
    {
      CBitmapDecodeAhead ahead(set);
      platform::testing::WaitForBitmapDecodeAhead();
      EXPECT_EQ(platform::testing::LivePixelMemory() - live, workers);
      for (std::size_t i = 0; i < set.size(); ++i) {
        HBITMAP taken = LoadBitmapFile(set[i]);
        ASSERT_NE(taken, nullptr);
        platform::testing::WaitForBitmapDecodeAhead();
        // The picture taken, and the workers' window on the files after it, full again.
        const auto window = std::min<long>(workers, static_cast<long>(set.size() - i - 1));
        EXPECT_EQ(platform::testing::LivePixelMemory() - live, 1 + window) << "after file " << i;
        DeleteObject(taken);
      }
    }
    EXPECT_EQ(platform::testing::LivePixelMemory(), live);
  }
  SetBitmapDecodeWorkers(0);
  platform::testing::SetSmallBitmapSetBytes(std::nullopt);
}

// How a test copies a bitmap into a surface, and what it does to that surface next.
enum class Copy { Whole, WholeInto16Bits, Part, AfterDrawingIntoTheBitmap };
enum class Then { DrawThroughItsContext, WriteThroughALock, BltOntoIt, ReleaseIt };

class DecodedAheadCopyTest : public surface_pixels::WindowlessDirectDrawTest {
 protected:
  static constexpr int kWidth = 37;  // rows of a 24- and an 8-bit file both padded
  static constexpr int kHeight = 9;

  // The first surface's raw pixels after the copy and what came next, those of a second surface that
  // the bitmap is then copied into whole, and the bitmap's own pixels at the end.
  std::vector<DWORD> CopyTwice(HBITMAP bitmap, Copy copy, Then then) {
    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, bitmap);
    if (copy == Copy::AfterDrawingIntoTheBitmap) SetPixel(memory, 2, 1, RGB(10, 20, 30));
    std::vector<DWORD> pixels = Into(memory, copy, then);
    const std::vector<DWORD> second = Into(memory, Copy::Whole, Then::DrawThroughItsContext);
    pixels.insert(pixels.end(), second.begin(), second.end());
    DeleteDC(memory);
    const QImage own = gdi_test::ReadBitmap(bitmap);
    for (int y = 0; y < own.height(); ++y) {
      for (int x = 0; x < own.width(); ++x) pixels.push_back(own.pixel(x, y));
    }
    return pixels;
  }

 private:
  std::vector<DWORD> Into(HDC memory, Copy copy, Then then) {
    IDirectDrawSurface* surface =
        surface_pixels::MakeOffScreen(m_directDraw, kWidth, kHeight, copy == Copy::WholeInto16Bits ? 16 : 32);
    HDC dc = nullptr;
    EXPECT_EQ(surface->GetDC(&dc), DD_OK);
    const int width = copy == Copy::Part ? kWidth - 1 : kWidth;
    EXPECT_TRUE(StretchBlt(dc, 0, 0, width, kHeight, memory, 0, 0, width, kHeight, SRCCOPY));
    if (then == Then::DrawThroughItsContext) SetPixel(dc, 0, 0, RGB(200, 100, 50));
    surface->ReleaseDC(dc);
    std::vector<DWORD> pixels;
    surface_pixels::ForEach(surface, [&](int, int, DWORD value) { pixels.push_back(value); });
    if (then == Then::WriteThroughALock) surface_pixels::Fill(surface, [](int x, int) { return DWORD(x); });
    if (then == Then::BltOntoIt) {
      IDirectDrawSurface* other = surface_pixels::MakeOffScreen(m_directDraw, kWidth, kHeight, 32);
      EXPECT_EQ(surface->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr), DD_OK);
      other->Release();
    }
    surface->Release();  // whatever came next, the memory the copy wrote is gone now
    return pixels;
  }
};

TEST_F(DecodedAheadCopyTest, CopiesIntoSurfacesAsABitmapReadFromItsFile) {
  QTemporaryDir folder;
  const std::string trueColor = folder.filePath("true.bmp").toStdString();  // decodes into its surface form
  const std::string palette = folder.filePath("palette.bmp").toStdString();   // copied into it
  bmp_bytes::Write(trueColor, bmp_bytes::Make(kWidth, kHeight, [](int x, int y) { return 0x10305u * x + 0x70503u * y; }));
  bmp_bytes::Write(palette, bmp_bytes::MakePalette(kWidth, kHeight));

  struct Case {
    const char* what;
    Copy copy;
    Then then;
    long handedOver;  // whole copies into 32 bits that share the picture: each one before it is drawn into
  };
  const Case cases[] = {
      {"whole, then drawn on", Copy::Whole, Then::DrawThroughItsContext, 2},
      {"whole, then written through a lock", Copy::Whole, Then::WriteThroughALock, 2},
      {"whole, then blitted onto", Copy::Whole, Then::BltOntoIt, 2},
      {"whole, then released", Copy::Whole, Then::ReleaseIt, 2},
      {"whole into 16 bits", Copy::WholeInto16Bits, Then::ReleaseIt, 1},
      {"a part", Copy::Part, Then::ReleaseIt, 1},
      {"after drawing into the bitmap", Copy::AfterDrawingIntoTheBitmap, Then::ReleaseIt, 0},
  };
  platform::testing::SetSmallBitmapSetBytes(0);
  SetBitmapDecodeWorkers(2);
  for (const std::string& path : {trueColor, palette}) {
    for (const Case& c : cases) {
      HBITMAP read = LoadBitmapFile(path);
      ASSERT_NE(read, nullptr);
      const std::vector<DWORD> expected = CopyTwice(read, c.copy, c.then);
      DeleteObject(read);

      CBitmapDecodeAhead ahead({path});
      platform::testing::WaitForBitmapDecodeAhead();
      HBITMAP decoded = LoadBitmapFile(path);
      ASSERT_NE(decoded, nullptr);
      const long before = platform::testing::SurfaceFormsHandedOver();
      EXPECT_EQ(CopyTwice(decoded, c.copy, c.then), expected) << path << ", " << c.what;
      EXPECT_EQ(platform::testing::SurfaceFormsHandedOver() - before, c.handedOver) << path << ", " << c.what;
      DeleteObject(decoded);
    }
  }
  SetBitmapDecodeWorkers(0);
  platform::testing::SetSmallBitmapSetBytes(std::nullopt);
}

}  // namespace
