// Fonts and text: face resolution, smoothing, placement, background modes, and 16-bit memory drawn
// exactly as 32-bit memory is.
#include <gtest/gtest.h>

#include <QRect>

#include <set>
#include <string>

#include "platform/gdi/bitmap_resources.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/BmpBytes.h"

namespace {

using gdi_test::SurfaceBuffer;

// Writes text with TextOutA into in-memory surfaces and judges the pixels, mostly by drawing the
// same thing a second way and comparing the two, so no reference images are stored.
// OverlayLikeFont makes the fonts, Draw applies the settings and writes, and Ink boxes what
// changed. The fixture compares the count of live GDI handles before and after each test, so fonts
// and contexts made in a test must be gone by its end. Inner braces around the buffers end their
// use of a font before DeleteObject is called on it.
const char* const kGulimChe = "\xEA\xB5\xB4\xEB\xA6\xBC\xEC\xB2\xB4";  // 굴림체

// The width argument is 0, which leaves the width to the face; a chosen width gives no font. The
// sign of height matters: positive asks for a cell height, negative for a character height.
HFONT OverlayLikeFont(const char* face, DWORD quality = NONANTIALIASED_QUALITY, int height = 16) {
  return CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality,
                     VARIABLE_PITCH | FF_DONTCARE, face);
}

// Sets mode, font and colour on each call, so the result doesn't depend on what was drawn before
// on the same context. A failed ASSERT here leaves only this helper, and the calling test goes on.
void Draw(const SurfaceBuffer& surface, HFONT font, int x, int y, const std::string& text, int mode = TRANSPARENT,
          COLORREF color = RGB(255, 255, 255)) {
  SetBkMode(surface.dc(), mode);
  SelectObject(surface.dc(), font);
  SetTextColor(surface.dc(), color);
  ASSERT_TRUE(TextOutA(surface.dc(), x, y, text.data(), static_cast<int>(text.size())));
}

// Where pixels differ from `background`.
QRect Ink(const SurfaceBuffer& surface, std::uint32_t background = 0) {
  QRect ink;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      // Uniting a null QRect with a pixel's rectangle gives that rectangle, so the first differing
      // pixel starts the box and an empty result means nothing differed. The whole raw value is
      // compared, top byte included.
      if (surface.Raw(x, y) != background) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_font = OverlayLikeFont(kGulimChe);
    ASSERT_NE(m_font, nullptr);
  }
  void TearDown() override {
    // The font holds a handle itself, so it must be deleted before the count is compared.
    EXPECT_TRUE(DeleteObject(m_font));
    EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);
  }

  // Read while the fixture is constructed, before SetUp makes m_font.
  const int m_handlesBefore = platform::testing::LiveGdiHandles();
  HFONT m_font = nullptr;
};

TEST_F(TextTest, GulimCheIsTheKoreanFixedWidthFace) {
  HFONT nanum = OverlayLikeFont("NanumGothicCoding");
  ASSERT_NE(nanum, nullptr);
  {
    // Mixes Latin and Hangul so both scripts are compared; the percent sequence is drawn as plain
    // text.
    const std::string text = "Gulim \xED\x95\x9C\xEA\xB8\x80 %d";  // "Gulim 한글 %d"
    SurfaceBuffer gulim(200, 20, 32), reference(200, 20, 32);
    Draw(gulim, m_font, 0, 0, text);
    Draw(reference, nanum, 0, 0, text);
    // Two blank surfaces would be equal too, so there must be ink first.
    EXPECT_FALSE(Ink(gulim).isEmpty());
    EXPECT_EQ(gulim.bytes(), reference.bytes());
  }
  EXPECT_TRUE(DeleteObject(nanum));
}

TEST_F(TextTest, FacesThatResolveToNothingGiveNoFont) {
  // The cast gives the null the same type as the literals, without which the list's element type
  // can't be deduced.
  for (const char* face : {"No Such Face Anywhere", "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(OverlayLikeFont(face), nullptr) << (face != nullptr ? face : "(null)");
  }
  EXPECT_EQ(CreateFontA(16, 8, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, kGulimChe), nullptr);  // a chosen width
}

TEST_F(TextTest, APositiveHeightIsTheCellANegativeOneTheCharacter) {
  // NanumGothic at 16 pixels a character has a 19-pixel cell; NanumGothicCoding's cell is its character.
  struct Case {
    const char* face;
    int cell;
    int character;
  };
  for (const Case& c : {Case{"NanumGothic", 19, 16}, Case{"NanumGothicCoding", 16, 16}}) {
    SCOPED_TRACE(c.face);
    HFONT byCell = OverlayLikeFont(c.face, NONANTIALIASED_QUALITY, c.cell);
    HFONT byCharacter = OverlayLikeFont(c.face, NONANTIALIASED_QUALITY, -c.character);
    // Two pixels less must change the picture; otherwise fonts that ignored the height would pass
    // the equality check.
    HFONT smaller = OverlayLikeFont(c.face, NONANTIALIASED_QUALITY, c.cell - 2);
    {
      SurfaceBuffer a(100, 30, 32), b(100, 30, 32), d(100, 30, 32);
      Draw(a, byCell, 0, 0, "Hg 12");
      Draw(b, byCharacter, 0, 0, "Hg 12");
      Draw(d, smaller, 0, 0, "Hg 12");
      EXPECT_FALSE(Ink(a).isEmpty());
      EXPECT_EQ(a.bytes(), b.bytes());
      EXPECT_NE(a.bytes(), d.bytes());
    }
    for (HFONT font : {byCell, byCharacter, smaller}) EXPECT_TRUE(DeleteObject(font));
  }
}

TEST_F(TextTest, NonAntialiasedTextHasOnlyTheTextColour) {
  struct Case {
    DWORD quality;
    bool twoColours;
  };
  for (const Case& c : {Case{NONANTIALIASED_QUALITY, true}, Case{ANTIALIASED_QUALITY, false}}) {
    SCOPED_TRACE(c.quality);
    HFONT font = OverlayLikeFont(kGulimChe, c.quality);
    {
      SurfaceBuffer surface(200, 20, 32);
      Draw(surface, font, 2, 2, "Smooth edges? @#&");
      std::set<std::uint32_t> colours;
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) colours.insert(surface.Raw(x, y) & 0xFFFFFFu);
      // The black background counts as one colour, so unsmoothed white text gives exactly two,
      // while smoothing adds shades in between.
      EXPECT_EQ(colours.size() == 2, c.twoColours) << colours.size();
    }
    EXPECT_TRUE(DeleteObject(font));
  }
}

TEST_F(TextTest, ThePointIsTheTopLeftCornerOfTheCharacterCell) {
  const std::string text = "Hgjy|";  // tall capitals and descenders
  SurfaceBuffer corner(120, 40, 32), moved(120, 40, 32);
  Draw(corner, m_font, 0, 0, text);
  Draw(moved, m_font, 7, 11, text);
  const QRect ink = Ink(corner);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.top(), 0);
  EXPECT_LE(ink.top(), 3);      // capitals reach up to near the cell's top
  // QRect's bottom is the last row inside it, so a 16-pixel cell starting at 0 ends at 15.
  EXPECT_LE(ink.bottom(), 15);  // descenders stay inside the 16-pixel cell
  EXPECT_LE(ink.left(), 2);
  // A glyph reaching left of or above its point would lose pixels at 0,0 but not at 7,11, and the
  // two boxes would then differ.
  EXPECT_EQ(Ink(moved), ink.translated(7, 11));  // nothing was cut off at the corner
}

TEST_F(TextTest, BackgroundModesPaintGlyphsOnlyOrTheWholeCell) {
  constexpr std::uint32_t kPattern = 0x204060u;
  struct Case {
    int mode;
    bool cellIsWhiteOrText;
  };
  for (const Case& c : {Case{TRANSPARENT, false}, Case{OPAQUE, true}}) {
    SCOPED_TRACE(c.mode);
    SurfaceBuffer surface(100, 30, 32);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 100; ++x) surface.SetRaw(x, y, kPattern);
    Draw(surface, m_font, 4, 5, "Ab", c.mode, RGB(255, 0, 0));
    int text = 0, white = 0, pattern = 0;
    // The cells start at the point 4,5, so they cover x 4 to 19 and y 5 to 20, 256 pixels in all.
    for (int y = 5; y < 21; ++y) {
      for (int x = 4; x < 20; ++x) {  // the two 8-pixel cells
        const std::uint32_t p = surface.Raw(x, y) & 0xFFFFFFu;
        text += p == 0xFF0000u;
        white += p == 0xFFFFFFu;
        pattern += p == kPattern;
      }
    }
    EXPECT_GT(text, 20);
    // The counts must add up to the full 256, so a pixel of any other colour, such as a smoothed
    // edge, fails the test.
    EXPECT_EQ(text + (c.cellIsWhiteOrText ? white : pattern), 16 * 16);
    // This pixel and the next one checked lie just left and just right of the cells, where even
    // opaque mode must not paint.
    EXPECT_EQ(surface.Raw(3, 5), kPattern);
    EXPECT_EQ(surface.Raw(20, 5), kPattern);
  }
}

TEST_F(TextTest, SixteenBitMemoryGetsThe32BitRenderingPixelForPixel) {
  const std::string texts[] = {
      "File Name : C:\\sprites\\100% done.bmp",
      "\xED\x95\x9C\xEA\xB8\x80 \xEB\xB3\xB4\xEA\xB8\xB0 \xC3\x80\xC3\x89\xC3\x96 gjpqy",  // 한글 보기 ÀÉÖ
      std::string(119, 'W'),
      "edge",
  };
  struct Place {
    int x, y, mode;
  };
  // The negative point cuts text at the left and top edges; 150,25 cuts it at the bottom, since 25
  // + 16 passes 40, and at the right.
  const Place places[] = {{3, 4, TRANSPARENT}, {-5, -7, TRANSPARENT}, {150, 25, TRANSPARENT}, {10, 10, OPAQUE}};
  for (DWORD quality : {NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY}) {
    HFONT font = OverlayLikeFont(kGulimChe, quality);
    for (const std::string& text : texts) {
      for (const Place& place : places) {
        SCOPED_TRACE(text + " at " + std::to_string(place.x) + "," + std::to_string(place.y) + " quality " +
                     std::to_string(quality));
        SurfaceBuffer wide(180, 40, 32), narrow(180, 40, 16);
        for (int y = 0; y < 40; ++y) {
          for (int x = 0; x < 180; ++x) {  // a background that differs from pixel to pixel
            // The sum goes past 65535 towards the far corner, and the cast wraps it.
            const std::uint16_t p = static_cast<std::uint16_t>(x * 397 + y * 1031);
            narrow.SetRaw(x, y, p);
            const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            // Widens each channel by repeating its high bits in the low ones, so 31 becomes 248 |
            // 7 = 255 and 17 becomes 136 | 4 = 140. Packing drops those low bits again, 140 >> 3 =
            // 17, so pixels the text doesn't touch compare equal.
            wide.SetRaw(x, y, ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2));
          }
        }
        Draw(wide, font, place.x, place.y, text, place.mode, RGB(250, 200, 10));
        Draw(narrow, font, place.x, place.y, text, place.mode, RGB(250, 200, 10));
        int differ = 0;
        for (int y = 0; y < 40; ++y) {
          for (int x = 0; x < 180; ++x) {
            const std::uint32_t c = wide.Raw(x, y);
            const auto packed =
                static_cast<std::uint32_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F));
            differ += packed != narrow.Raw(x, y);
          }
        }
        EXPECT_EQ(differ, 0);
      }
    }
    EXPECT_TRUE(DeleteObject(font));
  }
}

TEST_F(TextTest, AsciiLaidOutHereLooksAsQtShapesIt) {
  // Printable ASCII is laid out by the drawing services; one character beyond ASCII hands the whole
  // line to Qt's shaping. Everything left of that last character must be the same.
  const std::string ascii = "AVATAR Wo.To fi ffl 1234.5 /home/user/walk_0017.bmp";
  SurfaceBuffer own(500, 20, 32), shaped(500, 20, 32);
  Draw(own, m_font, 0, 0, ascii);
  Draw(shaped, m_font, 0, 0, ascii + "\xC3\xA9");  // + é
  // The 51 characters at 8 pixels each put the added one at x = 408; comparing columns 0 to 405
  // leaves a margin of two before it.
  const int compared = 8 * static_cast<int>(ascii.size()) - 2;
  int differ = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < compared; ++x) differ += own.Raw(x, y) != shaped.Raw(x, y);
  }
  EXPECT_FALSE(Ink(own).isEmpty());
  EXPECT_EQ(differ, 0);
}

TEST_F(TextTest, DrawsExactlyTheBytesCounted) {
  SurfaceBuffer counted(200, 20, 32), whole(200, 20, 32), none(200, 20, 32);
  const std::string text = "Frame 12%s";
  Draw(whole, m_font, 0, 0, "Frame 12");
  // Set up by hand because Draw passes the text's full size, and here only 8 of its 10 bytes are
  // to be drawn.
  SelectObject(counted.dc(), m_font);
  SetBkMode(counted.dc(), TRANSPARENT);
  SetTextColor(counted.dc(), RGB(255, 255, 255));
  EXPECT_TRUE(TextOutA(counted.dc(), 0, 0, text.c_str(), 8));
  EXPECT_EQ(counted.bytes(), whole.bytes());
  EXPECT_TRUE(TextOutA(none.dc(), 0, 0, text.c_str(), 0));
  EXPECT_FALSE(TextOutA(none.dc(), 0, 0, text.c_str(), -1));
  EXPECT_FALSE(TextOutA(none.dc(), 0, 0, nullptr, 3));
  // Must come before the next call, which draws on the same surface.
  EXPECT_TRUE(Ink(none).isEmpty());
  const char broken[] = {'A', '\xED', '\x95', 'B', '\xFF', '\xC3'};  // cut and invalid sequences
  // The array has no terminating zero, so the count alone ends the text.
  EXPECT_TRUE(TextOutA(none.dc(), 0, 0, broken, sizeof broken));
  EXPECT_FALSE(Ink(none).isEmpty());  // drawn in the context's own font, none being selected
}

TEST_F(TextTest, SettingsAnswerThePreviousValue) {
  SurfaceBuffer surface(4, 4, 32);
  EXPECT_EQ(SetBkMode(surface.dc(), TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(surface.dc(), 7), 0);
  // The answer also shows that the refused mode 7 left the earlier setting in place.
  EXPECT_EQ(SetBkMode(surface.dc(), OPAQUE), TRANSPARENT);
  EXPECT_EQ(SetTextColor(surface.dc(), RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(surface.dc(), RGB(4, 5, 6)), RGB(1, 2, 3));
  EXPECT_EQ(SetTextAlign(surface.dc(), TA_LEFT | TA_TOP | TA_NOUPDATECP), 0u);
  constexpr UINT kBaseline = 24;
  EXPECT_EQ(SetTextAlign(surface.dc(), kBaseline), GDI_ERROR);
  EXPECT_EQ(SetBkMode(nullptr, TRANSPARENT), 0);
  // Failure can't be 0 here as it is for the mode, because 0 is black, a valid previous colour.
  EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
}

TEST_F(TextTest, DrawsIntoABitmapThroughAMemoryContext) {
  // Static, like the table below that points into it, so the bytes stay valid after the test ends.
  // It must be filled before the table reads its address and size.
  static const std::vector<std::uint8_t> black = bmp_bytes::Make(40, 20, [](int, int) { return 0u; });
  static const platform::BitmapResource kBlack[] = {{"TEXT_TEST_BLACK", black.data(), black.size()}};
  platform::RegisterBitmapResources(kBlack);
  auto bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), "TEXT_TEST_BLACK", IMAGE_BITMAP, 0, 0, 0));
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  // SelectObject goes by the object's kind, so the bitmap and the font are both selected at once.
  SelectObject(dc, bitmap);
  SelectObject(dc, m_font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  ASSERT_TRUE(TextOutA(dc, 1, 1, "Hi", 2));
  {
    SurfaceBuffer surface(40, 20, 32);
    Draw(surface, m_font, 1, 1, "Hi");
    ASSERT_FALSE(Ink(surface).isEmpty());
    int differ = 0;
    for (int y = 0; y < 20; ++y) {
      // GetPixel answers a COLORREF on both sides, so the two memories need not share a pixel
      // format.
      for (int x = 0; x < 40; ++x) differ += GetPixel(dc, x, y) != GetPixel(surface.dc(), x, y);
    }
    EXPECT_EQ(differ, 0);
  }
  // The context goes first, so neither the bitmap nor the fixture's font is still selected when it
  // is deleted.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bitmap));
}

}  // namespace
