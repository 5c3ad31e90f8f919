// COverlayFont: the font's life, literal text through the fixed buffer, top-left placement, a
// transparent background, and 16-bit surfaces drawn as 32-bit ones are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/OverlayFont.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

using display_test::ReadPixels;
using display_test::TestDisplay;

// A surface of the display to draw on, filled with one value, and its device context while drawing.
class Canvas {
 public:
  // The fill is a raw value in the surface's own format, so a 16-bit canvas must be given an
  // RGB565 value. Colours are not converted here.
  Canvas(TestDisplay& display, int width, int height, std::uint32_t fill = 0)
      : m_surface(display.Surface(width, height)) {
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    // GoogleTest's fatal assertions cannot be used in a constructor, so a missing surface or a
    // failed lock just returns. m_bits then stays 0, which a test can check through bits().
    if (m_surface == nullptr || FAILED(m_surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return;
    m_bits = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
      // Rows are stepped by lPitch, in bytes, because a surface's rows may be longer than its
      // visible pixels.
      auto* row = static_cast<std::uint8_t*>(desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * desc.lPitch;
      for (DWORD x = 0; x < desc.dwWidth; ++x) {
        if (m_bits == 16) {
          reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(fill);
        } else {
          reinterpret_cast<std::uint32_t*>(row)[x] = fill;
        }
      }
    }
    // The lock has to end here: DirectDraw gives no device context for a surface that is still
    // locked.
    m_surface->Unlock(nullptr);
  }
  // Runs `draw` with the surface's device context.
  template <typename Draw>
  void With(Draw draw) {
    HDC dc = nullptr;
    // A failed assertion leaves With alone, not the calling test. `draw` is then not run and the
    // canvas keeps its fill.
    ASSERT_EQ(m_surface->GetDC(&dc), DD_OK);
    draw(dc);
    m_surface->ReleaseDC(dc);
  }
  display_test::Pixels Pixels() const { return ReadPixels(m_surface); }
  int bits() const { return m_bits; }

 private:
  IDirectDrawSurface* m_surface;
  int m_bits = 0;
};

// A 32-bit pixel as RGB565.
std::uint32_t To565(std::uint32_t value) {
  // Each channel is cut to its top bits, not rounded. 0x102030 gives 0x1000 for red, 0x0100 for
  // green and 0x0006 for blue, together 0x1106. A top byte falls outside the three masks.
  return ((value >> 8) & 0xF800) | ((value >> 5) & 0x07E0) | ((value >> 3) & 0x001F);
}

class OverlayFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_display.ready());
    ASSERT_EQ(m_font.CreateOverlayFont(16, 0), 1);
  }
  void TearDown() override {
    // Some tests have deleted the font already, so this relies on a second delete doing nothing.
    m_font.DeleteOverlayFont();
    EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);
  }
  // What the platform draws for exactly these bytes, white, transparent, with the same font.
  display_test::Pixels Reference(int width, const std::string& bytes, int x = 0, int y = 0) {
    // The byte count goes to TextOutA directly, so neither a format string nor a buffer length can
    // touch the reference. It selects m_font's own handle, so the font must exist when this is
    // called.
    Canvas canvas(m_display, width, 20);
    canvas.With([&](HDC dc) {
      // A fresh context paints an opaque white box behind its text, in which white letters could
      // not be seen.
      SetBkMode(dc, TRANSPARENT);
      SelectObject(dc, m_font.m_hFont);
      SetTextColor(dc, RGB(255, 255, 255));
      TextOutA(dc, x, y, bytes.data(), static_cast<int>(bytes.size()));
    });
    return canvas.Pixels();
  }
  display_test::Pixels Put(int width, const std::string& text, int x = 0, int y = 0) {
    Canvas canvas(m_display, width, 20);
    canvas.With(
        [&](HDC dc) { EXPECT_EQ(m_font.PutText(dc, x, y, text.c_str(), TA_LEFT | TA_TOP | TA_NOUPDATECP), 1); });
    return canvas.Pixels();
  }

  // Members are initialised in the order they are declared, so this count is taken before the
  // display and the font exist. SetUp makes the font later, and TearDown expects its handle to be
  // gone again.
  const int m_handlesBefore = platform::testing::LiveGdiHandles();
  TestDisplay m_display{32};
  COverlayFont m_font;
};

TEST_F(OverlayFontTest, CreatesAWhiteFontAndDeletesItOnce) {
  EXPECT_NE(m_font.m_hFont, nullptr);
  EXPECT_EQ(m_font.m_textColor, RGB(255, 255, 255));
  m_font.DeleteOverlayFont();
  EXPECT_EQ(m_font.m_hFont, nullptr);
  EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);
  m_font.DeleteOverlayFont();  // nothing left to delete
  EXPECT_EQ(m_font.m_hFont, nullptr);

  COverlayFont unmade;
  // A failed creation returns 0 and leaves the handle null, yet the colour is still set to white.
  // `unmade` therefore needs no delete.
  EXPECT_EQ(unmade.CreateOverlayFont(100000, 0), 0);  // no font is that tall
  EXPECT_EQ(unmade.m_hFont, nullptr);
  EXPECT_EQ(unmade.m_textColor, RGB(255, 255, 255));
}

TEST_F(OverlayFontTest, DrawsTheTextLiterally) {
  // The percent signs would be swallowed or read missing arguments if the text were used as a
  // format. 119 bytes is the longest text that is drawn whole.
  const std::string texts[] = {
      "C:\\sprites\\100%d%s%n%%.bmp",
      std::string(119, 'M'),
      "",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const display_test::Pixels drawn = Put(1000, text);
    EXPECT_EQ(drawn.values, Reference(1000, text).values);
    // Two blank pictures would also be equal, so ink is demanded for each text but the empty one.
    const bool blank = std::all_of(drawn.values.begin(), drawn.values.end(), [](std::uint32_t v) { return v == 0; });
    EXPECT_EQ(blank, text.empty());
  }
}

TEST_F(OverlayFontTest, CutsALongerTextToTheBuffer) {
  const std::string path = std::string(130, 'A') + "END";
  EXPECT_EQ(Put(1100, path).values, Reference(1100, path.substr(0, 119)).values);
  // This guards the check above: the canvas must be wide enough for the bytes after the 119th to
  // show, or cut and uncut text would look the same.
  EXPECT_NE(Put(1100, path).values, Reference(1100, path).values);
  // A cut through a multi-byte character leaves its first byte alone at the end; it must not break.
  const std::string korean = std::string(118, 'B') + "\xED\x95\x9C";  // ... 한
  EXPECT_EQ(Put(1100, korean).values, Reference(1100, korean.substr(0, 119)).values);
}

TEST_F(OverlayFontTest, PutsTheTopLeftCornerOfTheTextAtThePoint) {
  const display_test::Pixels corner = Put(60, "Tg", 0, 0);
  const display_test::Pixels moved = Put(60, "Tg", 5, 3);
  // The limits start at the far ends, so the first inked pixel replaces them.
  int top = 20, bottom = -1, left = 60, inked = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (corner.at(x, y) == 0) continue;
      ++inked;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, x);
      // Ink that the move by (5, 3) would push off the 60 x 20 canvas has no counterpart to
      // compare.
      if (x + 5 < 60 && y + 3 < 20) {
        EXPECT_EQ(moved.at(x + 5, y + 3), corner.at(x, y));
      }
    }
  }
  // Without ink the loop compares nothing and `bottom` stays at -1, which would pass its check.
  ASSERT_GT(inked, 0);
  EXPECT_LE(top, 3);      // the capital reaches the top of the cell, not above the point
  EXPECT_LE(bottom, 15);  // the descender stays within the 16-pixel cell
  EXPECT_LE(left, 1);
}

TEST_F(OverlayFontTest, PaintsOnlyTheGlyphsInTheFontsColour) {
  constexpr std::uint32_t kBackground = 0x336699u;
  Canvas canvas(m_display, 60, 20, kBackground);
  m_font.SetFontColor(RGB(255, 0, 0));
  // The alignment 0 is the same as TA_LEFT | TA_TOP | TA_NOUPDATECP, since each of those flags is
  // 0.
  canvas.With([&](HDC dc) { m_font.PutText(dc, 2, 2, "Wx", 0); });
  int red = 0, other = 0;
  for (std::uint32_t value : canvas.Pixels().values) {
    const std::uint32_t rgb = value & 0xFFFFFFu;
    if (rgb == 0xFF0000u) {
      ++red;
    } else if (rgb != kBackground) {
      // A background box would land here, and so would smoothed glyph edges, which mix red with
      // the background.
      ++other;
    }
  }
  EXPECT_GT(red, 10);
  EXPECT_EQ(other, 0);
}

TEST_F(OverlayFontTest, WithoutAFontTheTextIsStillDrawnWhiteAndTransparent) {
  m_font.DeleteOverlayFont();
  const display_test::Pixels drawn = Put(100, "no font");
  int white = 0, coloured = 0;
  for (std::uint32_t value : drawn.values) {
    const int r = (value >> 16) & 0xFF, g = (value >> 8) & 0xFF, b = value & 0xFF;
    white += r == 255 && g == 255 && b == 255;
    coloured += r != g || g != b;  // the context's own font may be smoothed: white over black is grey
  }
  EXPECT_GT(white, 0);
  EXPECT_EQ(coloured, 0);
}

TEST_F(OverlayFontTest, SixteenBitSurfacesShowWhat32BitSurfacesShow) {
  // The font of the 32-bit fixture is used on this second display too, as a GDI font is not tied
  // to one surface format.
  TestDisplay narrow(16);
  ASSERT_TRUE(narrow.ready());
  const std::string text = "Frame Delay : 30  File Name : /home/user/sprites/walk_%03d.bmp";
  Canvas wide(m_display, 500, 20, 0x102030u);
  Canvas deep(narrow, 500, 20, 0x1106u);  // 0x102030 in RGB565
  // This also catches a canvas that could not be locked, whose depth would read 0.
  ASSERT_EQ(deep.bits(), 16);
  wide.With([&](HDC dc) { m_font.PutText(dc, 3, 2, text.c_str(), 0); });
  deep.With([&](HDC dc) { m_font.PutText(dc, 3, 2, text.c_str(), 0); });
  const display_test::Pixels a = wide.Pixels(), b = deep.Pixels();
  int differ = 0, inked = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 500; ++x) {
      // The 32-bit pixel is narrowed, not the 16-bit one widened, because the low bits RGB565
      // drops cannot be recovered.
      differ += To565(a.at(x, y)) != b.at(x, y);
      inked += b.at(x, y) == 0xFFFFu;
    }
  }
  EXPECT_GT(inked, 100);
  EXPECT_EQ(differ, 0);
}

}  // namespace
