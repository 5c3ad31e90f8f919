// The display screen's steps for the artist's view, on the software DirectDraw and a real window:
// zoomed blits exact to the screen pixel and clipped at every edge, the backdrop, keyed drawing on
// the checkerboard, the choice of transparency flags, filled areas and the whole-factor presentation.
#include <gtest/gtest.h>

#include "display/DisplayScreen.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "tests/platform/ddraw/SurfacePixels.h"
#include "tests/platform/win32/TestWindow.h"

namespace {

constexpr DWORD kFirst = 0xC0C0C0;   // RGB(0xC0, 0xC0, 0xC0) as a pixel
constexpr DWORD kSecond = 0x808080;  // RGB(0x80, 0x80, 0x80)

DWORD Position(int x, int y) { return 0x800000u | static_cast<DWORD>(y) << 8 | static_cast<DWORD>(x + 1); }

class ViewDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(m_screen.Init(m_window.handle(), 640, 480, MODE_WINDOWED), 1); }
  void TearDown() override {
    m_screen.ReleaseAll();
    EXPECT_EQ(platform::testing::LiveDirectDrawSurfaces(), 0);
  }

  // A small picture in the display's format whose pixels name their place.
  IDirectDrawSurface* Fixture(int width, int height) {
    IDirectDrawSurface* picture = surface_pixels::MakeOffScreen(m_screen.GetDirectDraw(), width, height);
    surface_pixels::Fill(picture, Position);
    return picture;
  }

  static DWORD Board(int x, int y) { return (x / 8 + y / 8) % 2 == 0 ? kFirst : kSecond; }

  TestWindow m_window{700, 500};
  CDisplayScreen m_screen;
};

TEST_F(ViewDrawingTest, AZoomedBlitRepeatsEveryPixelAndIsClippedToTheScreenPixel) {
  IDirectDrawSurface* fixture = Fixture(3, 2);
  struct Case {
    LONG x, y, zoom;
  };
  // Centred, reaching past the top-left corner by part of a sprite pixel, and past the bottom-right.
  const Case cases[] = {{317, 238, 2}, {-4, -5, 3}, {635, 477, 3}, {-7, 470, 2}};
  for (const Case& c : cases) {
    m_screen.ClearBackSurface();
    m_screen.BltZoomed(c.x, c.y, fixture, RECT{0, 0, 3, 2}, c.zoom, 0, nullptr);
    int wrong = 0;
    surface_pixels::ForEach(m_screen.GetBackSurface(), [&](int x, int y, DWORD value) {
      const bool inside = x >= c.x && x < c.x + 3 * c.zoom && y >= c.y && y < c.y + 2 * c.zoom;
      const DWORD expected = inside ? Position((x - c.x) / c.zoom, (y - c.y) / c.zoom) : 0;
      wrong += (value & 0xFFFFFF) != expected;
    });
    EXPECT_EQ(wrong, 0) << c.x << "," << c.y << " at " << c.zoom << "x";
  }
  // Wholly outside: nothing is drawn.
  m_screen.ClearBackSurface();
  m_screen.BltZoomed(640, 0, fixture, RECT{0, 0, 3, 2}, 2, 0, nullptr);
  m_screen.BltZoomed(-6, 0, fixture, RECT{0, 0, 3, 2}, 2, 0, nullptr);
  int lit = 0;
  surface_pixels::ForEach(m_screen.GetBackSurface(), [&](int, int, DWORD value) { lit += value != 0; });
  EXPECT_EQ(lit, 0);
}

TEST_F(ViewDrawingTest, TheCheckerboardBackdropCoversTheAreaInEightPixelSquares) {
  ASSERT_EQ(m_screen.MakeBackdrop(RGB(0xC0, 0xC0, 0xC0), RGB(0x80, 0x80, 0x80), 8), 1);
  m_screen.DrawBackdrop();
  int wrong = 0;
  surface_pixels::ForEach(m_screen.GetBackSurface(),
                          [&](int x, int y, DWORD value) { wrong += (value & 0xFFFFFF) != Board(x, y); });
  EXPECT_EQ(wrong, 0);
  // One colour: magenta, as COLORREF 0x00BBGGRR becomes 0x00RRGGBB on the surface.
  ASSERT_EQ(m_screen.MakeBackdrop(RGB(0xFF, 0x00, 0x80), 0, 0), 1);
  m_screen.DrawBackdrop();
  EXPECT_EQ(surface_pixels::At(m_screen.GetBackSurface(), 639, 479) & 0xFFFFFF, 0xFF0080u);
}

TEST_F(ViewDrawingTest, KeyedDrawingOnTheCheckerboardShowsTheBoardWhereTheKeyIs) {
  // Black, the loader's colour key, in every other pixel of a 4 x 4 sprite.
  IDirectDrawSurface* sprite = surface_pixels::MakeOffScreen(m_screen.GetDirectDraw(), 4, 4);
  surface_pixels::Fill(sprite, [](int x, int y) { return (x + y) % 2 == 0 ? 0 : Position(x, y); });
  DDCOLORKEY black{};
  ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &black), DD_OK);
  ASSERT_EQ(CDisplayScreen::TransparencyFlags(sprite), DDBLT_KEYSRC);
  ASSERT_EQ(m_screen.MakeBackdrop(RGB(0xC0, 0xC0, 0xC0), RGB(0x80, 0x80, 0x80), 8), 1);
  m_screen.DrawBackdrop();
  const LONG x = 4;
  const LONG y = 2;
  const LONG zoom = 3;  // squares of 8 and sprite pixels of 3 cross each other's edges
  m_screen.BltZoomed(x, y, sprite, RECT{0, 0, 4, 4}, zoom, CDisplayScreen::TransparencyFlags(sprite), nullptr);
  int wrong = 0;
  surface_pixels::ForEach(m_screen.GetBackSurface(), [&](int px, int py, DWORD value) {
    DWORD expected = Board(px, py);
    if (px >= x && px < x + 4 * zoom && py >= y && py < y + 4 * zoom) {
      const int sx = (px - x) / zoom;
      const int sy = (py - y) / zoom;
      if ((sx + sy) % 2 != 0) expected = Position(sx, sy);
    }
    wrong += (value & 0xFFFFFF) != expected;
  });
  EXPECT_EQ(wrong, 0);
}

TEST_F(ViewDrawingTest, TransparencyIsTheAlphaChannelWhenThereIsOneElseTheKeyElseNone) {
  IDirectDrawSurface* plain = Fixture(2, 2);
  EXPECT_EQ(CDisplayScreen::TransparencyFlags(plain), 0u);
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = 2;
  desc.dwHeight = 2;
  desc.ddpfPixelFormat = {32, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
  IDirectDrawSurface* withAlpha = nullptr;
  ASSERT_EQ(m_screen.GetDirectDraw()->CreateSurface(&desc, &withAlpha, nullptr), DD_OK);
  DDCOLORKEY black{};
  ASSERT_EQ(withAlpha->SetColorKey(DDCKEY_SRCBLT, &black), DD_OK);
  EXPECT_EQ(CDisplayScreen::TransparencyFlags(withAlpha), DDBLT_ALPHASRC);  // the channel wins over the key
  EXPECT_EQ(CDisplayScreen::TransparencyFlags(nullptr), 0u);
}

TEST_F(ViewDrawingTest, AFilledAreaIsClippedToTheDisplay) {
  m_screen.ClearBackSurface();
  m_screen.FillArea(RECT{630, 470, 700, 500}, RGB(0x20, 0x20, 0x40));
  int filled = 0;
  surface_pixels::ForEach(m_screen.GetBackSurface(), [&](int x, int y, DWORD value) {
    const bool inside = x >= 630 && y >= 470;
    EXPECT_EQ(value & 0xFFFFFF, inside ? 0x202040u : 0u) << x << "," << y;  // red 0x20, green 0x20, blue 0x40
    filled += inside;
  });
  EXPECT_EQ(filled, 100);
}

TEST_F(ViewDrawingTest, TheWholeFactorPresentationShowsThePictureUnscaledAndCentredOnBlack) {
  m_screen.ClearBackSurface();
  surface_pixels::Fill(m_screen.GetBackSurface(), [](int x, int y) { return Position(x % 200, y % 200); });
  m_screen.PresentWholeFactor(1);
  m_screen.Present();
  const QImage shown = m_window.Grab();
  ASSERT_EQ(shown.size(), QSize(700, 500));
  // 700 x 500 holds the picture once: it starts at (30, 10).
  int wrong = 0;
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < 700; ++x) {
      const bool inside = x >= 30 && x < 670 && y >= 10 && y < 490;
      const DWORD expected = inside ? Position((x - 30) % 200, (y - 10) % 200) : 0;
      wrong += (shown.pixel(x, y) & 0xFFFFFF) != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
