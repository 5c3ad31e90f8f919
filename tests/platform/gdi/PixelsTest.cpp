// Device contexts, selection, single pixels and StretchBlt on 16- and 32-bit memory.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "platform/gdi/internal/surface_dc.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/BmpBytes.h"

namespace {

using gdi_test::SurfaceBuffer;

// A loaded bitmap whose pixel (x, y) is RGB(40 x + 8, 40 y + 8, 200), deleted with the fixture.
class PixelsTest : public ::testing::Test {
 protected:
  // The bitmap goes through a real file and the loader, so each test reads pixels that LoadImageA
  // decoded. ASSERT_NE stops a test from running without a bitmap.
  void SetUp() override {
    const std::string path = QDir(m_dir.path()).filePath("grid.bmp").toStdString();
    bmp_bytes::Write(path, bmp_bytes::Make(4, 3, [](int x, int y) { return Rgb(x, y); }));
    m_bitmap = gdi_test::LoadBitmapFile(path);
    ASSERT_NE(m_bitmap, nullptr);
  }
  // A test that deletes the bitmap itself must null m_bitmap, or this deletion fails. A test must
  // also delete a context that still holds the bitmap, since a selected bitmap cannot be deleted.
  void TearDown() override {
    if (m_bitmap != nullptr) {
      EXPECT_TRUE(DeleteObject(m_bitmap));
    }
    EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);
  }
  // Packs red into bits 16 to 23, as a 32-bit surface stores it: (1, 2) gives 48, 88, 200, so
  // 0x3058C8. Color holds the same channels as a COLORREF, with red in the low byte.
  static std::uint32_t Rgb(int x, int y) {
    return (static_cast<std::uint32_t>(40 * x + 8) << 16) | (static_cast<std::uint32_t>(40 * y + 8) << 8) | 200u;
  }
  static COLORREF Color(int x, int y) { return RGB(40 * x + 8, 40 * y + 8, 200); }
  // Keeps the top 5, 6 and 5 bits of the channels. Color(1, 2) gives 6, 22 and 25, so 0x32D9.
  static std::uint16_t As565(COLORREF c) {
    return static_cast<std::uint16_t>(((GetRValue(c) >> 3) << 11) | ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3));
  }

  // Taken while the fixture is constructed, before SetUp loads the bitmap, so TearDown's count
  // matches only once the bitmap and everything a test created are gone.
  const int m_handlesBefore = platform::testing::LiveGdiHandles();
  QTemporaryDir m_dir;
  HBITMAP m_bitmap = nullptr;
};

TEST_F(PixelsTest, MemoryContextDrawsIntoItsSelectedBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);  // nothing selected yet
  EXPECT_EQ(SelectObject(dc, m_bitmap), nullptr);
  EXPECT_EQ(GetPixel(dc, 3, 2), Color(3, 2));
  EXPECT_EQ(SetPixel(dc, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(1, 2, 3));
  // One step past each edge of the 4 x 3 bitmap: left, top, right and bottom.
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{4, 0}, std::pair{0, 3}}) {
    EXPECT_EQ(GetPixel(dc, x, y), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, x, y, 0), CLR_INVALID);
  }
  // Selected, the bitmap cannot be deleted nor go into a second context; deleting the context frees it.
  EXPECT_FALSE(DeleteObject(m_bitmap));
  HDC other = CreateCompatibleDC(dc);
  // A first selection also returns null, so this result alone does not show a refusal; the failed
  // GetPixel after it does.
  EXPECT_EQ(SelectObject(other, m_bitmap), nullptr);
  EXPECT_EQ(GetPixel(other, 0, 0), CLR_INVALID);
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
}

TEST_F(PixelsTest, SelectObjectReturnsWhatWasSelectedBefore) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, m_bitmap);
  HBITMAP second = static_cast<HBITMAP>(LoadImageA(
      nullptr, QDir(m_dir.path()).filePath("grid.bmp").toUtf8().constData(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(SelectObject(dc, second), m_bitmap);
  EXPECT_TRUE(DeleteObject(m_bitmap));  // no longer selected
  m_bitmap = nullptr;

  HFONT first = CreateFontA(16, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, NONANTIALIASED_QUALITY, 0, "NanumGothicCoding");
  HFONT next = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, DEFAULT_QUALITY, 0, "NanumGothicCoding");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(SelectObject(dc, first), nullptr);
  EXPECT_EQ(SelectObject(dc, next), first);
  // Selecting null leaves the current font in place, which is why deleting next fails below.
  EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_FALSE(DeleteObject(next));   // still selected
  EXPECT_FALSE(DeleteObject(first));  // already gone
  // The context still holds next and second, so it has to go before either can be deleted.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(next));
  EXPECT_TRUE(DeleteObject(second));
}

TEST_F(PixelsTest, SurfacePixelsKeepTheirFormat) {
  struct Case {
    int bits;
    COLORREF asked;
    std::uint32_t raw;
    COLORREF written;
  };
  // In the last row 0x84, 0x86, 0x88 shrink to 16, 33, 17, which pack to 0x8431. Widening repeats
  // each value's high bits in its low ones: 17 becomes (17 << 3) | (17 >> 2) = 0x8C, so blue comes
  // back changed.
  const Case cases[] = {
      {32, RGB(1, 2, 3), 0x010203u, RGB(1, 2, 3)},
      {16, RGB(255, 255, 255), 0xFFFFu, RGB(255, 255, 255)},
      {16, RGB(7, 3, 7), 0x0000u, RGB(0, 0, 0)},
      {16, RGB(0x84, 0x86, 0x88), 0x8431u, RGB(0x84, 0x86, 0x8C)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    SurfaceBuffer surface(3, 2, c.bits);
    EXPECT_EQ(SetPixel(surface.dc(), 2, 1, c.asked), c.written);
    EXPECT_EQ(surface.Raw(2, 1), c.raw);
    EXPECT_EQ(GetPixel(surface.dc(), 2, 1), c.written);
    EXPECT_EQ(surface.Raw(1, 1), 0u);
  }
}

TEST_F(PixelsTest, CreateSurfaceDCRefusesMemoryItCannotDescribe) {
  platform::PixelMemory bytes = platform::PixelMemory::Allocate(64);
  platform::PixelMemory none;
  // The 64 bytes would hold 2 x 2 at 32 bits with 8-byte rows, so each entry fails for its own
  // reason. Six bytes are too few for two 32-bit pixels; they do fit three 16-bit ones, but 6 is
  // no multiple of 4. Nine rows of 8 bytes need 72.
  const platform::SurfaceMemory bad[] = {
      {nullptr, 2, 2, 8, 32}, {&none, 2, 2, 8, 32},   {&bytes, 0, 2, 8, 32},  {&bytes, 2, 2, 6, 32},
      {&bytes, 3, 2, 6, 16},  {&bytes, 2, 2, 8, 24},  {&bytes, 2, 9, 8, 32},  // more rows than the memory
  };
  for (const platform::SurfaceMemory& memory : bad) EXPECT_EQ(platform::CreateSurfaceDC(memory), nullptr);
}

TEST_F(PixelsTest, StretchBltCopiesIntoTheDestinationsFormat) {
  HDC source = CreateCompatibleDC(nullptr);
  SelectObject(source, m_bitmap);
  for (int bits : {32, 16}) {
    SCOPED_TRACE(bits);
    SurfaceBuffer surface(4, 3, bits);
    ASSERT_TRUE(StretchBlt(surface.dc(), 0, 0, 4, 3, source, 0, 0, 4, 3, SRCCOPY));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        // Raw values are compared, so a channel order or rounding mistake that GetPixel might undo
        // still shows.
        const std::uint32_t expected = bits == 32 ? Rgb(x, y) : As565(Color(x, y));
        EXPECT_EQ(surface.Raw(x, y), expected) << x << "," << y;
      }
    }
  }
  DeleteDC(source);
}

TEST_F(PixelsTest, StretchBltScalesByNearestNeighbourAndClips) {
  HDC source = CreateCompatibleDC(nullptr);
  SelectObject(source, m_bitmap);
  struct Case {
    const char* name;
    int dx, dy, dw, dh, sx, sy, sw, sh;
    // destination (x, y) -> source (x, y), or -1 where the destination keeps its value
    std::function<std::pair<int, int>(int, int)> from;
  };
  // Halving maps row 1 to 3 * 1 / 2 = 1, so source row 2 is never sampled. At (-1, -2) the first
  // visible pixel is source (1, 2), leaving three columns and one row. A source starting at (2, 1)
  // has only two columns and two rows left to give.
  const Case cases[] = {
      {"doubled", 0, 0, 8, 6, 0, 0, 4, 3,
       [](int x, int y) {
         return std::pair{x / 2, y / 2};
       }},
      {"halved", 0, 0, 2, 2, 0, 0, 4, 3,
       [](int x, int y) {
         return x < 2 && y < 2 ? std::pair{2 * x, (3 * y) / 2} : std::pair{-1, -1};
       }},
      {"part of the source", 1, 1, 2, 1, 2, 1, 2, 1,
       [](int x, int y) {
         return y == 1 && x >= 1 && x <= 2 ? std::pair{x + 1, 1} : std::pair{-1, -1};
       }},
      {"hanging off the top left", -1, -2, 4, 3, 0, 0, 4, 3,
       [](int x, int y) {
         return x < 3 && y < 1 ? std::pair{x + 1, y + 2} : std::pair{-1, -1};
       }},
      {"source beyond the picture", 0, 0, 4, 3, 2, 1, 4, 3,
       [](int x, int y) {
         return x < 2 && y < 2 ? std::pair{x + 2, y + 1} : std::pair{-1, -1};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceBuffer surface(8, 6, 32);
    // The filler's top byte is not zero, while Rgb leaves that byte zero, so an untouched pixel
    // cannot pass for a copied one.
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) surface.SetRaw(x, y, 0x12345678u);
    ASSERT_TRUE(StretchBlt(surface.dc(), c.dx, c.dy, c.dw, c.dh, source, c.sx, c.sy, c.sw, c.sh, SRCCOPY));
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        const auto [fx, fy] = c.from(x, y);
        const std::uint32_t expected = fx < 0 ? 0x12345678u : Rgb(fx, fy);
        EXPECT_EQ(surface.Raw(x, y), expected) << x << "," << y;
      }
    }
  }
  DeleteDC(source);
}

TEST_F(PixelsTest, StretchBltRefusesWhatItCannotDo) {
  HDC source = CreateCompatibleDC(nullptr);
  SurfaceBuffer surface(4, 3, 32);
  // Has to run before the selection below, while the source context is still empty.
  EXPECT_FALSE(StretchBlt(surface.dc(), 0, 0, 4, 3, source, 0, 0, 4, 3, SRCCOPY));  // no bitmap selected
  SelectObject(source, m_bitmap);
  constexpr DWORD kSrcAnd = 0x008800C6;
  EXPECT_FALSE(StretchBlt(surface.dc(), 0, 0, 4, 3, source, 0, 0, 4, 3, kSrcAnd));
  // A negative width, which would ask for a mirrored copy, is refused too.
  EXPECT_FALSE(StretchBlt(surface.dc(), 4, 0, -4, 3, source, 0, 0, 4, 3, SRCCOPY));
  EXPECT_FALSE(StretchBlt(surface.dc(), 0, 0, 4, 3, nullptr, 0, 0, 4, 3, SRCCOPY));
  // Source pixel (0, 0) is 0x0808C8, so a refused call that had still copied it would show here.
  EXPECT_EQ(surface.Raw(0, 0), 0u);
  DeleteDC(source);
}

}  // namespace
