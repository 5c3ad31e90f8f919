// A surface's device context: one context kept for the surface's whole life, refused between uses,
// fresh settings on every use, drawing over whatever the memory holds now, following its memory
// through flips, and destroyed with its surface or its DirectDraw object.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "tests/platform/ddraw/FlipChain.h"
#include "tests/platform/ddraw/SurfacePixels.h"
#include "tests/platform/win32/TestWindow.h"

namespace {

using platform::testing::HeldSurfaceDCs;
using platform::testing::LiveGdiHandles;
using surface_pixels::MakeOffScreen;

DWORD White(int bits) { return bits == 16 ? 0xFFFFu : 0xFFFFFFu; }

// A pixel's colour bits: the painter may set the unused top byte of 32-bit memory.
DWORD ColorAt(IDirectDrawSurface* surface, int x, int y) { return surface_pixels::At(surface, x, y) & 0xFFFFFFu; }

// An opaque space: the background cell, white, with no ink in it.
void Space(HDC dc, int x, int y) { ASSERT_TRUE(TextOutA(dc, x, y, " ", 1)); }

HFONT SomeFont() {
  return CreateFontA(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_DONTCARE, "NanumGothicCoding");
}

class SurfaceDCTest : public surface_pixels::WindowlessDirectDrawTest {
 protected:
  void TearDown() override {
    WindowlessDirectDrawTest::TearDown();
    EXPECT_EQ(HeldSurfaceDCs(), m_heldBefore);
    EXPECT_EQ(LiveGdiHandles(), m_handlesBefore);
  }

  // Runs `draw` with the surface's device context and gives it back.
  static HDC With(IDirectDrawSurface* surface, const std::function<void(HDC)>& draw) {
    HDC dc = nullptr;
    EXPECT_EQ(surface->GetDC(&dc), DD_OK);
    if (dc == nullptr) return nullptr;
    draw(dc);
    EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
    return dc;
  }

  const int m_handlesBefore = LiveGdiHandles();
  const int m_heldBefore = HeldSurfaceDCs();
  TestWindow m_window{64, 48};  // outlives the DirectDraw object, released in TearDown
};

TEST_F(SurfaceDCTest, OneContextServesEveryUseAndIsHeldBackBetweenUses) {
  IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, 8, 8, 32);
  const HDC first = With(surface, [&](HDC) {
    EXPECT_EQ(LiveGdiHandles(), m_handlesBefore + 1);
    EXPECT_EQ(HeldSurfaceDCs(), m_heldBefore);
  });
  EXPECT_EQ(LiveGdiHandles(), m_handlesBefore);  // the program holds no handle now
  EXPECT_EQ(HeldSurfaceDCs(), m_heldBefore + 1);
  const HDC second = With(surface, [](HDC) {});
  EXPECT_EQ(second, first);
  EXPECT_EQ(HeldSurfaceDCs(), m_heldBefore + 1);
}

TEST_F(SurfaceDCTest, AContextGivenBackIsRefusedLikeADeletedOne) {
  for (int bits : {16, 32}) {
    IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, 8, 8, bits);
    const HDC dc = With(surface, [](HDC) {});
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(255, 255, 255)), CLR_INVALID) << bits;
    EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);
    EXPECT_FALSE(TextOutA(dc, 0, 0, " ", 1));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(surface->ReleaseDC(dc), DDERR_NODC);
    surface_pixels::ForEach(surface, [&](int x, int y, DWORD value) { EXPECT_EQ(value, 0u) << x << "," << y; });
    // And lent again, it draws.
    With(surface, [](HDC again) { Space(again, 0, 0); });
    EXPECT_EQ(ColorAt(surface, 1, 1), White(bits));
  }
}

TEST_F(SurfaceDCTest, EveryUseStartsWithAFreshContextsSettings) {
  for (int bits : {16, 32}) {
    IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, 16, 20, bits);
    const HFONT first = SomeFont();
    const HFONT second = SomeFont();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    With(surface, [&](HDC dc) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(255, 0, 0));
      SelectObject(dc, first);
    });
    EXPECT_TRUE(DeleteObject(first)) << bits;  // the context given back no longer has it selected
    With(surface, [&](HDC dc) {
      Space(dc, 0, 0);  // in the opaque background mode again
      EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
      EXPECT_EQ(SetTextColor(dc, RGB(255, 0, 0)), RGB(0, 0, 0));
      EXPECT_EQ(SelectObject(dc, second), nullptr);  // nothing was selected
    });
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_EQ(ColorAt(surface, 1, 1), White(bits));
  }
}

TEST_F(SurfaceDCTest, DrawsOverWhatTheMemoryHoldsNowNotWhatItHeldBefore) {
  IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, 24, 20, 32);
  IDirectDrawSurface* source = MakeOffScreen(m_directDraw, 24, 20, 32);
  surface_pixels::Fill(source, [](int x, int) { return x < 12 ? 0x00123456u : 0x00654321u; });
  With(surface, [](HDC dc) { Space(dc, 0, 0); });  // the context's painter is begun over the memory
  surface_pixels::Fill(surface, [](int, int) { return 0x00ABCDEFu; });  // a lock in between
  With(surface, [](HDC dc) { Space(dc, 12, 0); });
  EXPECT_EQ(ColorAt(surface, 1, 1), 0x00ABCDEFu);
  EXPECT_EQ(ColorAt(surface, 13, 1), 0x00FFFFFFu);
  ASSERT_EQ(surface->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);  // a blit in between
  With(surface, [](HDC dc) { Space(dc, 0, 0); });
  EXPECT_EQ(ColorAt(surface, 1, 1), 0x00FFFFFFu);
  EXPECT_EQ(ColorAt(surface, 13, 1), 0x00654321u);
  EXPECT_EQ(ColorAt(surface, 1, 18), 0x00123456u);
}

TEST_F(SurfaceDCTest, AFlipTakesTheContextAlongWithTheMemory) {
  // 16 bits in a full-screen mode; 32 bits in exclusive use before any mode is set.
  for (int bits : {16, 32}) {
    ASSERT_EQ(m_directDraw->SetCooperativeLevel(m_window.handle(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    if (bits == 16) {
      ASSERT_EQ(m_directDraw->SetDisplayMode(64, 48, 16), DD_OK);
    }
    const auto [front, back] = flip_chain::Make(m_directDraw);
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(surface_pixels::Locked(back).ddpfPixelFormat.dwRGBBitCount, static_cast<DWORD>(bits));
    back->Unlock(nullptr);

    With(front, [](HDC dc) { Space(dc, 0, 20); });
    With(back, [](HDC dc) { Space(dc, 0, 0); });
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    With(front, [](HDC dc) { Space(dc, 20, 20); });
    With(back, [](HDC dc) { Space(dc, 20, 0); });
    // Each surface's drawing landed in the memory it had at the time, and nowhere else.
    EXPECT_EQ(ColorAt(front, 1, 1), White(bits)) << bits;  // drawn before the flip, now in front
    EXPECT_EQ(ColorAt(front, 21, 21), White(bits));
    EXPECT_EQ(ColorAt(front, 21, 1), 0u);
    EXPECT_EQ(ColorAt(front, 1, 21), 0u);
    EXPECT_EQ(ColorAt(back, 21, 1), White(bits));
    EXPECT_EQ(ColorAt(back, 1, 1), 0u);  // the third memory came to the first back buffer
    EXPECT_EQ(ColorAt(back, 21, 21), 0u);
    EXPECT_EQ(back->Release(), 1u);
    EXPECT_EQ(front->Release(), 0u);
    EXPECT_EQ(HeldSurfaceDCs(), m_heldBefore);
    ASSERT_EQ(m_directDraw->RestoreDisplayMode(), DD_OK);
  }
}

TEST_F(SurfaceDCTest, TheContextGoesWithItsSurfaceOrItsDirectDraw) {
  struct Case {
    const char* name;
    bool givenBack;
    bool releaseDirectDraw;
  };
  for (const Case& c : {Case{"held, surface released", true, false}, Case{"lent, surface released", false, false},
                        Case{"held, object released", true, true}, Case{"lent, object released", false, true}}) {
    IDirectDraw* directDraw = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
    ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    IDirectDrawSurface* surface = MakeOffScreen(directDraw, 8, 8, 32);
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    Space(dc, 0, 0);  // with its painter begun
    if (c.givenBack) {
      ASSERT_EQ(surface->ReleaseDC(dc), DD_OK);
    }
    if (!c.releaseDirectDraw) {
      EXPECT_EQ(surface->Release(), 0u) << c.name;
    }
    directDraw->Release();
    EXPECT_EQ(HeldSurfaceDCs(), m_heldBefore) << c.name;
    EXPECT_EQ(LiveGdiHandles(), m_handlesBefore) << c.name;
  }
}

}  // namespace
