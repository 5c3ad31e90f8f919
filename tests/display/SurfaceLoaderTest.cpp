// CSurfaceLoader on 16- and 32-bit displays: surfaces of the bitmap's size in the display's format,
// the colour key as the surface's own value for black, size queries, every failure path, and a file
// decoded ahead, whose picture the surface shares.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <deque>
#include <span>
#include <string>
#include <vector>

#include "display/SurfaceLoader.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/gdi/bitmap_resources.h"
#include "platform/gdi/decode_ahead.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "platform/win32/internal/win32_testing.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/support/BmpBytes.h"

namespace {

using display_test::Encode;
using display_test::ReadPixels;
using display_test::TestDisplay;

// A 64 x 48 picture: a blue-grey pixel at (0, 0), black in the middle, a gradient elsewhere.
std::uint32_t Sprite(int x, int y) {
  // The gradient would give 0x000033 here. A value of its own makes it plain when a colour match,
  // which borrows this pixel, fails to put it back.
  if (x == 0 && y == 0) return 0x4080C0u;
  // Columns 16 to 47 and rows 12 to 35 are black. The tests rely on (20, 20) lying inside this
  // block and (30, 5) outside it.
  if (x >= 16 && x < 48 && y >= 12 && y < 36) return 0;
  // The largest values are 63 * 4 = 252 and 47 * 5 = 235, so no channel spills into the next. The
  // constant blue keeps the gradient from turning black, even when cut to 5 bits.
  return (static_cast<std::uint32_t>(x * 4) << 16) | (static_cast<std::uint32_t>(y * 5) << 8) | 0x33u;
}

// The parameter is the display's depth in bits, so each test runs against both pixel formats and
// compares with values encoded for that depth.
class SurfaceLoaderTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_display.ready());
    // The sink holds a pointer to this fixture, so TearDown must remove it before the fixture is
    // destroyed. Texts are appended, which lets a test check the exact sequence of messages.
    platform::testing::SetDebugOutputSink([this](const std::string& text) { m_debugOutput += text; });
    m_file = Write("sprite.bmp", bmp_bytes::Make(64, 48, Sprite));
  }
  void TearDown() override {
    platform::testing::SetDebugOutputSink(nullptr);
    // These switches belong to the platform, not to the fixture. Left set, they would make the
    // next test fail.
    platform::testing::SetCreateCompatibleDCFails(false);
    platform::testing::ClearDDrawFailures();
  }
  int Bits() const { return GetParam(); }
  // The file lies in the fixture's own temporary folder, so its full path differs from one test to
  // the next and the file goes with the folder.
  std::string Write(const char* name, const std::vector<std::uint8_t>& bytes) const {
    const std::string path = QDir(m_dir.path()).filePath(name).toStdString();
    bmp_bytes::Write(path, bytes);
    return path;
  }
  IDirectDrawSurface* Load(const std::string& name) {
    // A null surface passes through Keep as null, which the failure tests depend on.
    return m_display.Keep(m_loader.LoadSurface(m_display.directDraw(), name.c_str()));
  }
  static DWORD ColorKeyOf(IDirectDrawSurface* surface) {
    DDSURFACEDESC desc{};
    // DirectDraw checks the structure's size, so it has to be set before the call.
    desc.dwSize = DDSURFACEDESC_SIZE;
    surface->GetSurfaceDesc(&desc);
    return desc.ddckCKSrcBlt.dwColorSpaceLowValue;
  }

  QTemporaryDir m_dir;
  TestDisplay m_display{GetParam()};
  CSurfaceLoader m_loader;
  std::string m_debugOutput;
  std::string m_file;
  // Declared after m_display, so any handles the display holds are already in the count. The tests
  // then measure just what loading leaves behind.
  const int m_handlesBefore = platform::testing::LiveGdiHandles();
};

TEST_P(SurfaceLoaderTest, LoadsAFileIntoASurfaceOfItsSizeInTheDisplaysFormat) {
  IDirectDrawSurface* surface = Load(m_file);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(m_loader.GetSurfaceWidth(surface), 64);
  EXPECT_EQ(m_loader.GetSurfaceHeight(surface), 48);
  const display_test::Pixels pixels = ReadPixels(surface);
  ASSERT_EQ(pixels.bits, Bits());
  // Wrong pixels are counted and checked once, so a broken picture gives one failure instead of
  // thousands.
  int wrong = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) wrong += pixels.at(x, y) != Encode(Sprite(x, y), Bits());
  }
  EXPECT_EQ(wrong, 0);  // pixel (0, 0) included: the colour match gave it back
  EXPECT_EQ(m_debugOutput, "");
  EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);  // bitmap and contexts are gone
}

TEST_P(SurfaceLoaderTest, AFileDecodedAheadIsSharedInto32BitsAndLoadsWithoutACopy) {
  platform::testing::SetSmallBitmapSetBytes(0);
  // The platform's counters run on across tests, so only the differences mean anything.
  const long shared = platform::testing::SurfaceFormsHandedOver();
  const long copies = platform::testing::PixelMemoryCopies();
  {
    // The block keeps the decoded picture alive while the file is loaded and its pixels are read.
    CBitmapDecodeAhead ahead({m_file});
    // Without this wait the load could overtake the decoding, and the counts below would depend on
    // timing.
    platform::testing::WaitForBitmapDecodeAhead();
    IDirectDrawSurface* surface = Load(m_file);
    ASSERT_NE(surface, nullptr);
    const display_test::Pixels pixels = ReadPixels(surface);
    int wrong = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) wrong += pixels.at(x, y) != Encode(Sprite(x, y), Bits());
    }
    EXPECT_EQ(wrong, 0);
  }
  platform::testing::SetSmallBitmapSetBytes(std::nullopt);
  // A 16-bit surface needs its pixels converted, so there is no 32-bit form to hand over and the
  // difference is 0.
  EXPECT_EQ(platform::testing::SurfaceFormsHandedOver() - shared, Bits() == 32 ? 1 : 0);
  // Setting the colour key writes to pixel (0, 0). Were the bitmap still sharing the memory at
  // that moment, the pixels would have to be copied first.
  EXPECT_EQ(platform::testing::PixelMemoryCopies() - copies, 0);  // the bitmap went before the colour key's drawing
}

TEST_P(SurfaceLoaderTest, KeysOnTheSurfacesOwnValueForBlack) {
  IDirectDrawSurface* surface = Load(m_file);
  ASSERT_NE(surface, nullptr);
  const DWORD key = ColorKeyOf(surface);
  EXPECT_EQ(key, 0u);
  // (20, 20) lies in the black block, so the key is compared with a pixel that was really drawn as
  // black.
  EXPECT_EQ(key, ReadPixels(surface).at(20, 20));
  EXPECT_EQ(m_loader.MatchColor(surface, RGB(255, 255, 255)), Encode(0xFFFFFF, Bits()));
  // By now pixel (0, 0) has been overwritten and restored twice, once for the key during loading
  // and once for the white match above.
  EXPECT_EQ(ReadPixels(surface).at(0, 0), Encode(0x4080C0, Bits()));
}

TEST_P(SurfaceLoaderTest, MatchColorWithClrInvalidReadsPixelZeroAndWritesNothing) {
  IDirectDrawSurface* surface = Load(m_file);
  ASSERT_NE(surface, nullptr);
  // The only device context the surface would give is made to fail: reading must not need one.
  platform::testing::FailDDrawCall(platform::testing::DDrawCall::GetDC, 1, DDERR_GENERIC);
  const DWORD raw = m_loader.MatchColor(surface, CLR_INVALID);
  HDC dc = nullptr;
  // The failure is armed for one call. Had MatchColor asked for a device context, it would have
  // used the failure up and this call would succeed.
  EXPECT_EQ(surface->GetDC(&dc), DDERR_GENERIC);  // the armed failure was still waiting
  // The first word of the memory holds pixels (0, 0) and (1, 0) on 16 bits; only (0, 0) is kept.
  EXPECT_EQ(raw, Encode(0x4080C0, Bits()));
  if (Bits() == 16) {
    // This makes sure the check above can fail. Pixel (1, 0) is 0x040033, or 0x0006 in RGB565, and
    // (0, 0) is 0x4418, so an unmasked read would return 0x00064418.
    EXPECT_NE(ReadPixels(surface).at(1, 0), 0u);
  }
}

TEST_P(SurfaceLoaderTest, MatchColorRetriesALockThatIsStillDrawing) {
  IDirectDrawSurface* surface = Load(m_file);
  ASSERT_NE(surface, nullptr);
  // The failure hits one lock. MatchColor has to try again and return the real value, not pass the
  // error on.
  platform::testing::FailDDrawCall(platform::testing::DDrawCall::Lock, 1, DDERR_WASSTILLDRAWING);
  EXPECT_EQ(m_loader.MatchColor(surface, RGB(0, 0, 0)), Encode(0, Bits()));
  // Any other lock error is not retried: the answer is CLR_INVALID, although the colour had
  // already been drawn on pixel (0, 0).
  platform::testing::FailDDrawCall(platform::testing::DDrawCall::Lock, 1, DDERR_SURFACEBUSY);
  EXPECT_EQ(m_loader.MatchColor(surface, RGB(0, 0, 0)), CLR_INVALID);
  EXPECT_EQ(ReadPixels(surface).at(0, 0), Encode(0x4080C0, Bits()));  // given back even then
}

TEST_P(SurfaceLoaderTest, ConvertsDeeperPicturesAndScalesToARequestedSize) {
  // Each of the eight pixels gets its own multiple, from 1 to 8, so a swapped column or row shows
  // up.
  const std::string file = Write("wide.bmp", bmp_bytes::Make(
                                                 4, 2, [](int x, int y) { return 0x0F1E2Du * (x + 4 * y + 1); }, 32));
  IDirectDrawSurface* surface =
      m_display.Keep(m_loader.CreateSurfaceFromBitmap(m_display.directDraw(), file.c_str(), 8, 2));
  ASSERT_NE(surface, nullptr);
  const display_test::Pixels pixels = ReadPixels(surface);
  ASSERT_EQ(pixels.width, 8);
  // The width doubles and the height stays. In row 1 the multiple is x / 2 + 4 + 1, so x = 5 reads
  // source column 2 and expects 7. A picture upside down would give x / 2 + 1 instead.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(pixels.at(x, 1), Encode(0x0F1E2Du * (x / 2 + 5), Bits())) << x;
  EXPECT_EQ(ColorKeyOf(surface), 0u);  // no key was set
}

TEST_P(SurfaceLoaderTest, TriesTheProgramsResourcesBeforeFiles) {
  // A resource named like the file: registered entries must outlive the test, so they stay.
  static const std::vector<std::uint8_t> resource = bmp_bytes::Make(5, 3, [](int, int) { return 0xFFFFFFu; });
  // The test runs once for each depth and adds an entry each time. A deque does not move its
  // elements when it grows at the end, so the pointers registered earlier stay valid. A vector
  // could move them.
  static std::deque<std::string> names;
  static std::deque<platform::BitmapResource> tables;
  // The name is the full path in this fixture's temporary folder, so the entry that stays
  // registered does not hide another test's file.
  names.push_back(m_file);
  tables.push_back({names.back().c_str(), resource.data(), resource.size()});
  platform::RegisterBitmapResources(std::span(&tables.back(), 1));
  IDirectDrawSurface* surface = Load(m_file);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(m_loader.GetSurfaceWidth(surface), 5);
  EXPECT_EQ(m_loader.GetSurfaceHeight(surface), 3);
}

TEST_P(SurfaceLoaderTest, AFileThatIsNoBitmapGivesNullAndSaysNothing) {
  const int surfacesBefore = platform::testing::LiveDirectDrawSurfaces();
  const std::string text = Write("notes.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
  // One name is a file with the wrong contents, the other does not exist. Both must end the same
  // way.
  for (const std::string& name : {text, m_dir.path().toStdString() + "/missing.bmp"}) {
    EXPECT_EQ(Load(name), nullptr) << name;
  }
  EXPECT_EQ(m_debugOutput, "");
  EXPECT_EQ(platform::testing::LiveDirectDrawSurfaces(), surfacesBefore);
  EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);
}

TEST_P(SurfaceLoaderTest, ReportsASurfaceThatCannotBeMade) {
  platform::testing::FailDDrawCall(platform::testing::DDrawCall::CreateSurface, 1, DDERR_OUTOFMEMORY);
  EXPECT_EQ(Load(m_file), nullptr);
  // The armed failure was spent by the load above, so this one fails because of the null display
  // alone.
  EXPECT_EQ(m_loader.LoadSurface(nullptr, m_file.c_str()), nullptr);  // no display at all
  EXPECT_EQ(m_debugOutput, "CreateSurface failed\nCreateSurface failed\n");  // one line a call
  EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);  // the bitmap was deleted
}

TEST_P(SurfaceLoaderTest, WithoutAMemoryContextTheSurfaceComesEmpty) {
  platform::testing::SetCreateCompatibleDCFails(true);
  IDirectDrawSurface* surface = Load(m_file);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(m_debugOutput, "CreateCompatible DC Failed\n");
  // The file has 0x781933 at (30, 5), so 0 shows that no picture was copied. The surface is still
  // returned, with the bitmap's size.
  EXPECT_EQ(ReadPixels(surface).at(30, 5), 0u);
  EXPECT_EQ(m_loader.GetSurfaceWidth(surface), 64);
  EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);
}

TEST_P(SurfaceLoaderTest, CopyBitmapToSurfaceNeedsBothAndReportsTheDeviceContext) {
  IDirectDrawSurface* surface = m_display.Surface(4, 4);
  ASSERT_NE(surface, nullptr);
  // The test owns this bitmap, as CopyBitmapToSurface borrows it and does not delete it. It must
  // be deleted before the handles are counted.
  auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, m_file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(m_loader.CopyBitmapToSurface(nullptr, bitmap, 0, 0, 0, 0), E_FAIL);
  EXPECT_EQ(m_loader.CopyBitmapToSurface(surface, nullptr, 0, 0, 0, 0), E_FAIL);
  EXPECT_EQ(ReadPixels(surface).values, std::vector<std::uint32_t>(16, 0u));

  platform::testing::FailDDrawCall(platform::testing::DDrawCall::GetDC, 1, DDERR_SURFACEBUSY);
  // The error from GetDC comes back unchanged and is not turned into E_FAIL.
  EXPECT_EQ(m_loader.CopyBitmapToSurface(surface, bitmap, 0, 0, 0, 0), DDERR_SURFACEBUSY);
  EXPECT_EQ(ReadPixels(surface).values, std::vector<std::uint32_t>(16, 0u));

  // A part of the bitmap, stretched over the whole surface: the 2 x 2 block at (1, 1) doubled.
  EXPECT_EQ(m_loader.CopyBitmapToSurface(surface, bitmap, 1, 1, 2, 2), DD_OK);
  const display_test::Pixels pixels = ReadPixels(surface);
  for (int y = 0; y < 4; ++y) {
    // Surface pixel (3, 3) comes from bitmap pixel (2, 2), which is 0x080A33. Integer division
    // gives each source pixel a 2 x 2 square.
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(pixels.at(x, y), Encode(Sprite(1 + x / 2, 1 + y / 2), Bits())) << x << "," << y;
  }
  // GDI refuses to delete a bitmap that is still selected into a device context, so success also
  // shows that the copy deselected it.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);
}

TEST_P(SurfaceLoaderTest, SizeQueriesAnswerZeroWithoutALock) {
  IDirectDrawSurface* surface = m_display.Surface(7, 3);
  ASSERT_NE(surface, nullptr);
  platform::testing::FailDDrawCall(platform::testing::DDrawCall::Lock, 1, DDERR_SURFACELOST);
  // The failed lock gives a width of 0. The failure is then spent, and the same query answers 7.
  EXPECT_EQ(m_loader.GetSurfaceWidth(surface), 0);
  EXPECT_EQ(m_loader.GetSurfaceWidth(surface), 7);
  EXPECT_EQ(m_loader.GetSurfaceHeight(surface), 3);
  EXPECT_EQ(m_loader.GetSurfaceWidth(nullptr), 0);
  EXPECT_EQ(m_loader.GetSurfaceHeight(nullptr), 0);
  EXPECT_EQ(m_loader.LockSurface(nullptr), nullptr);
  m_loader.UnlockSurface(nullptr);
  EXPECT_EQ(m_loader.MatchColor(nullptr, RGB(0, 0, 0)), CLR_INVALID);
  // The result is an HRESULT, where a negative value means failure. The exact code is left open.
  EXPECT_LT(m_loader.SetSourceColorKey(nullptr, RGB(0, 0, 0)), 0);
  // Every lock was undone: the surface can be locked again.
  EXPECT_NE(m_loader.LockSurface(surface), nullptr);
  m_loader.UnlockSurface(surface);
}

// The generator names the runs 16bit and 32bit, so a failure shows its depth. GoogleTest accepts
// just letters, digits and underscores in these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Display, SurfaceLoaderTest, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });

}  // namespace
