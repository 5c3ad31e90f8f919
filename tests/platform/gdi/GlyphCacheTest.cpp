// Text drawn from a font's glyph cache against what QPainter draws with the same font over the same
// pixels: every printable ASCII character and Korean text, at several places (some cut by the edges),
// in two colours, on 32- and 16-bit memory with a background that differs from pixel to pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/gdi_internal.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace {

using gdi_test::SurfaceBuffer;

// Both sides of the comparison use this one size, and IsNarrow relies on it: 200 x 40 pixels take
// 32000 bytes at 32 bits and 16000 at 16.
constexpr int kWidth = 200;
constexpr int kHeight = 40;

// Unsmoothed and not underlined, which is what gives the font a glyph cache; the second test shows
// that changing either loses it. The caller owns the handle and deletes it.
HFONT OverlayFont() {
  return CreateFontA(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_DONTCARE, "\xEA\xB5\xB4\xEB\xA6\xBC\xEC\xB2\xB4");
}

// The sum may pass 16 bits and the cast keeps the low ones: at (199, 39) it is 119212, stored as
// 53676.
std::uint16_t Background565(int x, int y) { return static_cast<std::uint16_t>(x * 397 + y * 1031); }

// Repeats a channel's top bits in its low ones, so 31 becomes 248 | 7 = 255 and 0 stays 0. Pack
// undoes this exactly, so both memory depths start from the same picture.
std::uint32_t Expand(std::uint16_t p) {
  const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Keeps the top 5, 6 and 5 bits of the channels and drops the top byte: (250, 200, 10) gives 31,
// 50 and 1, packed as 0xFE41.
std::uint16_t Pack(std::uint32_t c) {
  return static_cast<std::uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F));
}

// What QPainter draws over the 32-bit background, the top-left corner of the cell at (x, y).
std::vector<std::uint32_t> PainterPixels(HFONT font, int x, int y, const std::string& text, QRgb color) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column) pixels[row * kWidth + column] = Expand(Background565(column, row));
  }
  // The image draws in the vector's own memory without copying it, so the vector must outlive the
  // image and must not be resized while the painter works.
  QImage image(reinterpret_cast<uchar*>(pixels.data()), kWidth, kHeight, kWidth * 4, QImage::Format_RGB32);
  const platform::gdi::Font* own = platform::gdi::Handles().FindFont(font);
  QPainter painter(&image);
  painter.setFont(own->font);
  painter.setPen(QColor::fromRgb(color));
  // drawText puts the baseline at its point, while TextOutA is given the top of the cell; adding
  // the ascent makes the two agree.
  painter.drawText(QPoint(x, y + own->metrics.ascent()), QString::fromUtf8(text.data(), text.size()));
  return pixels;
}

struct Case {
  int x, y;
  std::string text;
};

// Gives 95 single characters and then three strings at four places, 107 cases in all. The space
// comes first and is the one case that may leave no ink.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (char c = 0x20; c <= 0x7E; ++c) cases.push_back({5, 10, std::string(1, c)});
  const std::string korean = "\xED\x99\x94\xEC\x9D\xBC\xEC\x97\xB4\xEA\xB8\xB0 \xEC\xA7\x80\xEC\x97\xB0\xEC\x8B\x9C"
                             "\xEA\xB0\x84 \xED\x94\x84\xEB\xA0\x88\xEC\x9E\x84 12";  // 화일열기 지연시간 프레임 12
  // These cases lend just their x and y. (-4, -6) cuts the text at the left and top; (150, 30)
  // leaves it 50 columns and 10 rows before the right and bottom edges.
  for (const Case& place : {Case{0, 0, ""}, Case{-4, -6, ""}, Case{150, 30, ""}, Case{37, 11, ""}}) {
    cases.push_back({place.x, place.y, korean});
    cases.push_back({place.x, place.y, "'Space' Key : Animation Off - Use to 'Left' or 'Right' Key"});
    cases.push_back({place.x, place.y, "frame07.bmp ~!@#$%^&*()_+{}|:\"<>?`-=[]\\;',./"});
  }
  return cases;
}

class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_font = OverlayFont();
    ASSERT_NE(m_font, nullptr);
  }
  // The surfaces that had the font selected are local to the test bodies, so their device contexts
  // are gone before the font is deleted.
  void TearDown() override { EXPECT_TRUE(DeleteObject(m_font)); }

  // Repaints the whole background first, so a surface can be used again. Transparent mode matters:
  // an opaque one would fill the cells behind the letters, which the painter does not do.
  void Draw(SurfaceBuffer& surface, const Case& c, COLORREF color) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint16_t p = Background565(x, y);
        surface.SetRaw(x, y, IsNarrow(surface) ? p : Expand(p));
      }
    }
    SetBkMode(surface.dc(), TRANSPARENT);
    SelectObject(surface.dc(), m_font);
    SetTextColor(surface.dc(), color);
    ASSERT_TRUE(TextOutA(surface.dc(), c.x, c.y, c.text.data(), static_cast<int>(c.text.size())));
  }

  // SurfaceBuffer does not tell its depth, so it is read from the size of its memory.
  static bool IsNarrow(const SurfaceBuffer& surface) {
    return surface.bytes().size() < static_cast<std::size_t>(kWidth) * kHeight * 4;
  }

  HFONT m_font = nullptr;
};

TEST_F(GlyphCacheTest, DrawsWhatThePainterDrawsOn32And16BitMemory) {
  for (const COLORREF color : {RGB(255, 255, 255), RGB(250, 200, 10)}) {
    const QRgb rgb = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    for (const Case& c : Cases()) {
      SCOPED_TRACE("\"" + c.text + "\" at " + std::to_string(c.x) + "," + std::to_string(c.y));
      const std::vector<std::uint32_t> expected = PainterPixels(m_font, c.x, c.y, c.text, rgb);
      SurfaceBuffer wide(kWidth, kHeight, 32), narrow(kWidth, kHeight, 16);
      Draw(wide, c, color);
      Draw(narrow, c, color);
      int wideDiffer = 0;
      int narrowDiffer = 0;
      int inked = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const std::uint32_t want = expected[y * kWidth + x];
          wideDiffer += wide.Raw(x, y) != want;
          // Packing the 32-bit result is enough for 16 bits: an untouched pixel packs back to its
          // background value, and unsmoothed ink is the plain text colour.
          narrowDiffer += narrow.Raw(x, y) != Pack(want);
          inked += want != Expand(Background565(x, y));
        }
      }
      EXPECT_EQ(wideDiffer, 0);
      EXPECT_EQ(narrowDiffer, 0);
      // Guards against both sides agreeing because neither drew anything; texts cut by an edge
      // must leave ink as well.
      EXPECT_EQ(inked > 0, c.text != " ");
    }
  }
}

TEST_F(GlyphCacheTest, EachGlyphIsRasterisedOnceAndOnlyForFontsWithoutSmoothing) {
  const platform::gdi::Font* own = platform::gdi::Handles().FindFont(m_font);
  ASSERT_TRUE(own->cached);
  SurfaceBuffer surface(kWidth, kHeight, 32);
  Draw(surface, {0, 0, "AAB"}, RGB(255, 255, 255));
  // Three characters but two different glyphs, A and B.
  EXPECT_EQ(own->glyphs.Count(), 2u);
  Draw(surface, {9, 9, "BA"}, RGB(10, 20, 30));  // another place and colour: the same glyphs
  EXPECT_EQ(own->glyphs.Count(), 2u);

  HFONT smooth = CreateFontA(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_DONTCARE, "\xEA\xB5\xB4\xEB\xA6\xBC\xEC\xB2\xB4");
  HFONT underlined = CreateFontA(16, 0, 0, 0, FW_BOLD, 0, 1, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_DONTCARE,
                                 "\xEA\xB5\xB4\xEB\xA6\xBC\xEC\xB2\xB4");
  for (HFONT font : {smooth, underlined}) {
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(platform::gdi::Handles().FindFont(font)->cached);
    SelectObject(surface.dc(), font);
    ASSERT_TRUE(TextOutA(surface.dc(), 0, 0, "AB", 2));
    EXPECT_EQ(platform::gdi::Handles().FindFont(font)->glyphs.Count(), 0u);
    // The font must not be selected in a device context when it is deleted, so the fixture's font
    // takes its place first.
    SelectObject(surface.dc(), m_font);
    EXPECT_TRUE(DeleteObject(font));
  }
}

}  // namespace
