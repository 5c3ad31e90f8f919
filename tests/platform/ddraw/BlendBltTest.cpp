// The blits of the artist's view between memory surfaces: colour fills, blits clipped by a clipper on
// a surface in memory, enlargements exact to the pixel, keyed copies, a constant opacity and the
// alpha channel of a premultiplied ARGB surface, each checked pixel by pixel on tiny surfaces.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ddraw/ddraw.h"
#include "tests/platform/ddraw/SurfacePixels.h"

namespace {

using surface_pixels::At;
using surface_pixels::Fill;
using surface_pixels::MakeOffScreen;

constexpr DWORD kBoard = 0x00204060;

DWORD Position(int x, int y) { return static_cast<DWORD>(0x010000 * (y + 1) + x + 1); }

class BlendBltTest : public surface_pixels::WindowlessDirectDrawTest {
 protected:
  // A surface in premultiplied ARGB8888, the format a picture with an alpha channel has.
  IDirectDrawSurface* MakeAlphaSurface(int width, int height) {
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
    desc.ddpfPixelFormat.dwRGBBitCount = 32;
    desc.ddpfPixelFormat.dwRBitMask = 0xFF0000;
    desc.ddpfPixelFormat.dwGBitMask = 0x00FF00;
    desc.ddpfPixelFormat.dwBBitMask = 0x0000FF;
    desc.ddpfPixelFormat.dwRGBAlphaBitMask = 0xFF000000;
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(m_directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
    return surface;
  }

  IDirectDrawSurface* MakeClipped(int width, int height) {
    IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, width, height);
    IDirectDrawClipper* clipper = nullptr;
    EXPECT_EQ(m_directDraw->CreateClipper(0, &clipper, nullptr), DD_OK);
    EXPECT_EQ(surface->SetClipper(clipper), DD_OK);
    clipper->Release();  // the surface holds it
    return surface;
  }

  static std::vector<DWORD> Row(IDirectDrawSurface* surface, int y, int width) {
    std::vector<DWORD> row;
    for (int x = 0; x < width; ++x) row.push_back(At(surface, x, y) & 0x00FFFFFF);
    return row;
  }
};

TEST_F(BlendBltTest, AColourFillWritesItsRectangleOnly) {
  IDirectDrawSurface* target = MakeOffScreen(m_directDraw, 5, 4);
  DDBLTFX fill;
  fill.dwFillColor = 0x00123456;
  RECT area{1, 1, 4, 3};
  ASSERT_EQ(target->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill), DD_OK);
  surface_pixels::ForEach(target, [](int x, int y, DWORD value) {
    EXPECT_EQ(value, x >= 1 && x < 4 && y >= 1 && y < 3 ? 0x00123456u : 0u) << x << "," << y;
  });
  RECT outside{3, 0, 6, 2};
  EXPECT_EQ(target->Blt(&outside, nullptr, nullptr, DDBLT_COLORFILL, &fill), DDERR_INVALIDRECT);  // no clipper
}

TEST_F(BlendBltTest, AClipperLetsABlitReachPastTheEdgesAndWritesOnlyThePartInside) {
  IDirectDrawSurface* source = MakeOffScreen(m_directDraw, 3, 2);
  IDirectDrawSurface* target = MakeClipped(4, 3);
  Fill(source, Position);
  Fill(target, [](int, int) { return kBoard; });
  // Enlarged twice, from (-3, -1): source column 1 half shown at x 0, column 2 at x 1 and 2.
  RECT dest{-3, -1, 3, 3};
  ASSERT_EQ(target->Blt(&dest, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Row(target, 0, 4), (std::vector<DWORD>{Position(1, 0), Position(2, 0), Position(2, 0), kBoard}));
  EXPECT_EQ(Row(target, 1, 4), (std::vector<DWORD>{Position(1, 1), Position(2, 1), Position(2, 1), kBoard}));
  EXPECT_EQ(Row(target, 2, 4), (std::vector<DWORD>{Position(1, 1), Position(2, 1), Position(2, 1), kBoard}));
  // Wholly outside: nothing to write, and that is no failure.
  RECT away{10, 10, 16, 14};
  EXPECT_EQ(target->Blt(&away, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  RECT reversed{3, 0, 1, 2};
  EXPECT_EQ(target->Blt(&reversed, source, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
}

TEST_F(BlendBltTest, EnlargementsByAWholeFactorRepeatEveryPixelExactly) {
  IDirectDrawSurface* source = MakeOffScreen(m_directDraw, 3, 2);
  Fill(source, Position);
  for (const int factor : {2, 3}) {
    for (const bool keyed : {false, true}) {
      IDirectDrawSurface* target = MakeOffScreen(m_directDraw, 3 * factor, 2 * factor);
      RECT dest{0, 0, 3 * factor, 2 * factor};
      if (keyed) {
        DDCOLORKEY key{0x00FFFFFF, 0x00FFFFFF};  // a key no pixel has
        ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
      }
      ASSERT_EQ(target->Blt(&dest, source, nullptr, DDBLT_WAIT | (keyed ? DDBLT_KEYSRC : 0), nullptr), DD_OK);
      surface_pixels::ForEach(target, [&](int x, int y, DWORD value) {
        EXPECT_EQ(value, Position(x / factor, y / factor)) << factor << "x " << x << "," << y << " keyed " << keyed;
      });
      target->Release();
    }
  }
}

TEST_F(BlendBltTest, AConstantOpacityBlendsEveryChannelAndTheKeyStillSkips) {
  // 77 of 255 is the onion skin's 30 %: source * 77 / 256 + destination * 179 / 256, each truncated.
  struct Case {
    DWORD source, dest, expected;
  };
  const Case cases[] = {
      {0x00FF0000, 0x00000000, 0x004C0000},  // 255 * 77 >> 8 = 76
      {0x00FF0000, 0x00FFFFFF, 0x00FEB2B2},  // 76 + (255 * 179 >> 8 = 178)
      {0x00FFFFFF, 0x00808080, 0x00A5A5A5},  // 76 + (128 * 179 >> 8 = 89)
      {0x00102030, 0x00C0C0C0, 0x008A8F94},  // 4, 9, 14 + (192 * 179 >> 8 = 134)
  };
  IDirectDrawSurface* source = MakeOffScreen(m_directDraw, 2, 1);
  IDirectDrawSurface* target = MakeOffScreen(m_directDraw, 2, 1);
  DDCOLORKEY black{};
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &black), DD_OK);
  DDBLTFX ghost;
  ghost.dwAlphaSrcConst = 77;
  for (const Case& c : cases) {
    Fill(source, [&](int x, int) { return x == 0 ? c.source : 0; });
    Fill(target, [&](int, int) { return c.dest; });
    ASSERT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_KEYSRC | DDBLT_ALPHASRCCONSTOVERRIDE, &ghost), DD_OK);
    EXPECT_EQ(At(target, 0, 0) & 0x00FFFFFF, c.expected) << std::hex << c.source << " over " << c.dest;
    EXPECT_EQ(At(target, 1, 0) & 0x00FFFFFF, c.dest) << "the key shows the destination";
  }
}

TEST_F(BlendBltTest, TheAlphaChannelOfASurfaceThatHasOneLaysItOverTheDestination) {
  IDirectDrawSurface* picture = MakeAlphaSurface(4, 1);
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  ASSERT_EQ(picture->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_NE(desc.ddpfPixelFormat.dwFlags & DDPF_ALPHAPIXELS, 0u);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBAlphaBitMask, 0xFF000000u);
  // Premultiplied: opaque red, half-transparent green (0x80 of green at alpha 0x80), transparent,
  // and a quarter-opaque white.
  const DWORD pixels[] = {0xFFFF0000, 0x80008000, 0x00000000, 0x40404040};
  Fill(picture, [&](int x, int) { return pixels[x]; });
  IDirectDrawSurface* target = MakeOffScreen(m_directDraw, 4, 1);
  Fill(target, [](int, int) { return 0x00C0C0C0; });
  ASSERT_EQ(target->Blt(nullptr, picture, nullptr, DDBLT_ALPHASRC, nullptr), DD_OK);
  // keep = 256 - (alpha + alpha >> 7): 0x80 keeps 127 of 256 (0xC0 * 127 >> 8 = 95 = 0x5F), 0x40 keeps 192
  // (0xC0 * 192 >> 8 = 144 = 0x90).
  EXPECT_EQ(Row(target, 0, 4), (std::vector<DWORD>{0x00FF0000, 0x005FDF5F, 0x00C0C0C0, 0x00D0D0D0}));
  // At the onion skin's opacity as well: the channel times 77 / 256.
  Fill(target, [](int, int) { return 0x00000000; });
  DDBLTFX ghost;
  ghost.dwAlphaSrcConst = 77;
  ASSERT_EQ(target->Blt(nullptr, picture, nullptr, DDBLT_ALPHASRC | DDBLT_ALPHASRCCONSTOVERRIDE, &ghost), DD_OK);
  EXPECT_EQ(Row(target, 0, 4), (std::vector<DWORD>{0x004C0000, 0x00002600, 0x00000000, 0x00131313}));
  // A surface without an alpha channel is opaque under DDBLT_ALPHASRC.
  IDirectDrawSurface* opaque = MakeOffScreen(m_directDraw, 4, 1);
  Fill(opaque, [](int x, int) { return Position(x, 0); });
  ASSERT_EQ(target->Blt(nullptr, opaque, nullptr, DDBLT_ALPHASRC, nullptr), DD_OK);
  EXPECT_EQ(Row(target, 0, 4), (std::vector<DWORD>{Position(0, 0), Position(1, 0), Position(2, 0), Position(3, 0)}));
}

TEST_F(BlendBltTest, BlendsOntoSixteenBitSurfacesWorkInTheirFormat) {
  IDirectDrawSurface* source = MakeOffScreen(m_directDraw, 1, 1, 16);
  IDirectDrawSurface* target = MakeOffScreen(m_directDraw, 1, 1, 16);
  Fill(source, [](int, int) { return 0xF800; });  // red
  Fill(target, [](int, int) { return 0x001F; });  // blue
  DDBLTFX half;
  half.dwAlphaSrcConst = 128;  // 128 + 128 >> 7 = 129 of 256
  ASSERT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_ALPHASRCCONSTOVERRIDE, &half), DD_OK);
  // Red 255 * 129 >> 8 = 128, blue 255 * 127 >> 8 = 126: packed to 5 bits each, 16 and 15.
  EXPECT_EQ(At(target, 0, 0), (16u << 11) | 15u);
}

}  // namespace
