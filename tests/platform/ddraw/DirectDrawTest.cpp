// DirectDraw objects: creation, cooperative levels, display modes and the surfaces they lose,
// ownership of surfaces and clippers, and the test seam that makes a chosen call fail.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "tests/platform/ddraw/SurfacePixels.h"
#include "tests/platform/win32/TestWindow.h"

namespace {

using platform::testing::DDrawCall;
using platform::testing::LiveDirectDrawClippers;
using platform::testing::LiveDirectDrawObjects;
using platform::testing::LiveDirectDrawSurfaces;

// Drives a DirectDraw object through cooperative levels and display modes and watches what happens
// to its window, its surfaces and its clippers. The order of calls matters: a display mode needs
// the exclusive level first, and off-screen surfaces made without a format take the one in force
// at that moment. Lifetimes are checked through process-wide live counts, which must be back at
// zero once a test's object is gone. Many tests therefore drop surface pointers without releasing
// them and rely on the object's last Release.
constexpr DWORD kExclusive = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;

// Without back buffers this asks for a single primary surface. With them it asks for a flip chain,
// which needs the count flag as well as the FLIP and COMPLEX capabilities. A failed creation is
// recorded as a test failure but does not stop the caller.
IDirectDrawSurface* MakePrimary(IDirectDraw* directDraw, DWORD backBuffers = 0) {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  if (backBuffers > 0) {
    desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = backBuffers;
  }
  IDirectDrawSurface* surface = nullptr;
  EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
  return surface;
}

DWORD BitsOf(IDirectDrawSurface* surface) {
  DDSURFACEDESC desc{};
  // DirectDraw descriptions carry their own size, which has to be filled in before the call.
  desc.dwSize = DDSURFACEDESC_SIZE;
  EXPECT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
  return desc.ddpfPixelFormat.dwRGBBitCount;
}

// Gives each test a fresh object and checks afterwards that nothing outlived it. A test that drops
// the last reference itself must set m_directDraw to null, or TearDown would release a dead
// object. The window is a member, so it is destroyed only after TearDown has released the object
// that refers to it.
class DirectDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(DirectDrawCreate(nullptr, &m_directDraw, nullptr), DD_OK); }
  void TearDown() override {
    // Done first, so that a failure still armed by a test that stopped early cannot strike a later
    // one.
    platform::testing::ClearDDrawFailures();
    if (m_directDraw != nullptr) m_directDraw->Release();
    EXPECT_EQ(LiveDirectDrawObjects(), 0);
    EXPECT_EQ(LiveDirectDrawSurfaces(), 0);
    EXPECT_EQ(LiveDirectDrawClippers(), 0);
  }

  TestWindow m_window{64, 48};  // outlives the object, which names it
  IDirectDraw* m_directDraw = nullptr;
};

TEST(DirectDrawCreateTest, OnlyTheDefaultDriverWithoutOuterObject) {
  int placeholder = 0;
  auto* driver = reinterpret_cast<GUID*>(&placeholder);
  struct Case {
    GUID* driver;
    void* outer;
  };
  for (const Case& c : {Case{driver, nullptr}, Case{nullptr, &placeholder}, Case{driver, &placeholder}}) {
    // Starts as a non-null junk pointer, so finding null afterwards proves that the failing call
    // cleared it.
    IDirectDraw* made = reinterpret_cast<IDirectDraw*>(&placeholder);
    EXPECT_EQ(DirectDrawCreate(c.driver, &made, c.outer), DDERR_INVALIDPARAMS);
    EXPECT_EQ(made, nullptr);
  }
  EXPECT_EQ(DirectDrawCreate(nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(LiveDirectDrawObjects(), 0);
}

TEST_F(DirectDrawTest, CooperativeLevelIsNormalOrExclusiveFullScreen) {
  TestWindow& window = m_window;
  struct Case {
    DWORD flags;
    HWND window;
    HRESULT expected;
  };
  // Exclusive and full screen are accepted only together and only with a window, while the normal
  // level works with or without one. The cases run in turn on one object, so the refusals are also
  // tried while an exclusive level is already set.
  const Case cases[] = {
      {DDSCL_NORMAL, nullptr, DD_OK},
      {DDSCL_NORMAL, window.handle(), DD_OK},
      {kExclusive, window.handle(), DD_OK},
      {kExclusive, nullptr, DDERR_INVALIDPARAMS},
      {DDSCL_EXCLUSIVE, window.handle(), DDERR_INVALIDPARAMS},
      {DDSCL_FULLSCREEN, window.handle(), DDERR_INVALIDPARAMS},
      {0, window.handle(), DDERR_INVALIDPARAMS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_directDraw->SetCooperativeLevel(c.window, c.flags), c.expected) << "flags " << c.flags;
  }
}

TEST_F(DirectDrawTest, DisplayModeNeedsExclusiveLevelAndSixteenBits) {
  TestWindow& window = m_window;
  ASSERT_EQ(m_directDraw->SetCooperativeLevel(window.handle(), DDSCL_NORMAL), DD_OK);
  // The size and depth are the ones accepted at the end, so the level alone causes this refusal.
  EXPECT_EQ(m_directDraw->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
  ASSERT_EQ(m_directDraw->SetCooperativeLevel(window.handle(), kExclusive), DD_OK);
  EXPECT_EQ(m_directDraw->SetDisplayMode(640, 480, 32), DDERR_UNSUPPORTED);
  EXPECT_EQ(m_directDraw->SetDisplayMode(0, 480, 16), DDERR_INVALIDPARAMS);
  // Neither the exclusive level nor a refused mode touches the window. It turns full screen only
  // when a mode is actually set.
  EXPECT_FALSE(window.top().isFullScreen());
  EXPECT_EQ(m_directDraw->SetDisplayMode(640, 480, 16), DD_OK);
}

TEST_F(DirectDrawTest, FullScreenModeTurnsTheWindowFullScreenWithSixteenBitSurfaces) {
  TestWindow& window = m_window;
  // Made without a format, so it follows the display: 32 bits on the desktop, and 16 for the same
  // request once the mode is set.
  IDirectDrawSurface* desktop = surface_pixels::MakeOffScreen(m_directDraw, 4, 4);
  EXPECT_EQ(BitsOf(desktop), 32u);

  ASSERT_EQ(m_directDraw->SetCooperativeLevel(window.handle(), kExclusive), DD_OK);
  ASSERT_EQ(m_directDraw->SetDisplayMode(320, 200, 16), DD_OK);
  EXPECT_TRUE(window.top().isFullScreen());
  IDirectDrawSurface* full = surface_pixels::MakeOffScreen(m_directDraw, 4, 4);
  EXPECT_EQ(BitsOf(full), 16u);
  IDirectDrawSurface* primary = MakePrimary(m_directDraw, 1);
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  ASSERT_EQ(primary->GetSurfaceDesc(&desc), DD_OK);
  // The primary takes its size from the display mode, not from the 64 by 48 window.
  EXPECT_EQ(desc.dwWidth, 320u);
  EXPECT_EQ(desc.dwHeight, 200u);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
  // The count leaves out the front buffer itself.
  EXPECT_EQ(desc.dwBackBufferCount, 1u);

  ASSERT_EQ(m_directDraw->RestoreDisplayMode(), DD_OK);
  EXPECT_FALSE(window.top().isFullScreen());
  IDirectDrawSurface* restored = surface_pixels::MakeOffScreen(m_directDraw, 4, 4);
  EXPECT_EQ(BitsOf(restored), 32u);
}

TEST_F(DirectDrawTest, ReleasingAFullScreenObjectGivesTheWindowBack) {
  TestWindow& window = m_window;
  ASSERT_EQ(m_directDraw->SetCooperativeLevel(window.handle(), kExclusive), DD_OK);
  ASSERT_EQ(m_directDraw->SetDisplayMode(320, 200, 16), DD_OK);
  m_directDraw->Release();
  // Keeps TearDown from releasing the object a second time.
  m_directDraw = nullptr;
  EXPECT_FALSE(window.top().isFullScreen());
}

TEST_F(DirectDrawTest, AModeChangeLosesSurfacesUntilRestoredZeroed) {
  TestWindow& window = m_window;
  IDirectDrawSurface* surface = surface_pixels::MakeOffScreen(m_directDraw, 5, 3);
  // A second surface that is never restored, to show that Restore revives only the surface it is
  // called on.
  IDirectDrawSurface* other = surface_pixels::MakeOffScreen(m_directDraw, 5, 3);
  // Non-zero content, so that the zeros found after Restore prove the memory was cleared and not
  // kept.
  surface_pixels::Fill(surface, [](int, int) { return 0x00ABCDEFu; });
  ASSERT_EQ(surface->IsLost(), DD_OK);

  ASSERT_EQ(m_directDraw->SetCooperativeLevel(window.handle(), kExclusive), DD_OK);
  ASSERT_EQ(m_directDraw->SetDisplayMode(320, 200, 16), DD_OK);
  EXPECT_EQ(surface->IsLost(), DDERR_SURFACELOST);
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  // A lost surface refuses access by lock, blit and device context alike, each with the same code,
  // so a caller can react to any of them by restoring.
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(other->Blt(nullptr, surface, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
  HDC dc = nullptr;
  EXPECT_EQ(surface->GetDC(&dc), DDERR_SURFACELOST);

  // Setting the same mode again changes nothing; a surface made in the new mode is not lost.
  IDirectDrawSurface* fresh = surface_pixels::MakeOffScreen(m_directDraw, 5, 3);
  ASSERT_EQ(m_directDraw->SetDisplayMode(320, 200, 16), DD_OK);
  EXPECT_EQ(fresh->IsLost(), DD_OK);

  EXPECT_EQ(surface->Restore(), DD_OK);
  EXPECT_EQ(surface->IsLost(), DD_OK);
  EXPECT_EQ(other->IsLost(), DDERR_SURFACELOST);
  int nonZero = 0;
  // The size is kept while the pixels are not, so whoever restores a surface has to draw its
  // content again.
  surface_pixels::ForEach(surface, [&](int, int, DWORD value) { nonZero += value != 0; });
  EXPECT_EQ(nonZero, 0);

  // Going back to the desktop is a mode change as well.
  ASSERT_EQ(m_directDraw->RestoreDisplayMode(), DD_OK);
  // Restoring lasts only until the next mode change: the surface revived under the 16-bit mode is
  // lost again on the desktop.
  EXPECT_EQ(surface->IsLost(), DDERR_SURFACELOST);
}

TEST_F(DirectDrawTest, SurfacesAndClippersGoWithTheirObject) {
  // The returned pointer is dropped on purpose. The object keeps track of the surface and frees it
  // in the end.
  surface_pixels::MakeOffScreen(m_directDraw, 8, 8);
  IDirectDrawSurface* held = surface_pixels::MakeOffScreen(m_directDraw, 8, 8);
  // The extra reference must not save this surface: the object's last Release frees it even though
  // its count stands at two. After that the pointer is dangling.
  EXPECT_EQ(held->AddRef(), 2u);
  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(m_directDraw->CreateClipper(0, &clipper, nullptr), DD_OK);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 2);
  EXPECT_EQ(LiveDirectDrawClippers(), 1);

  EXPECT_EQ(m_directDraw->AddRef(), 2u);
  // Only the last reference tears things down. This one brings the count from two to one, and both
  // surfaces stay.
  EXPECT_EQ(m_directDraw->Release(), 1u);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 2);
  EXPECT_EQ(m_directDraw->Release(), 0u);
  m_directDraw = nullptr;
  EXPECT_EQ(LiveDirectDrawSurfaces(), 0);
  EXPECT_EQ(LiveDirectDrawClippers(), 0);
}

TEST_F(DirectDrawTest, ALastReleaseFreesASurfaceEarly) {
  IDirectDrawSurface* surface = surface_pixels::MakeOffScreen(m_directDraw, 8, 8);
  surface_pixels::MakeOffScreen(m_directDraw, 8, 8);
  // A new surface starts with one reference, the caller's. The object's tracking of it is not part
  // of the count, so two releases after this AddRef reach zero.
  EXPECT_EQ(surface->AddRef(), 2u);
  EXPECT_EQ(surface->Release(), 1u);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 2);
  EXPECT_EQ(surface->Release(), 0u);
  // Only the released surface is gone. The other stays until TearDown releases the object.
  EXPECT_EQ(LiveDirectDrawSurfaces(), 1);
}

TEST_F(DirectDrawTest, ThePrimaryKeepsItsClipperAlive) {
  TestWindow& window = m_window;
  ASSERT_EQ(m_directDraw->SetCooperativeLevel(window.handle(), DDSCL_NORMAL), DD_OK);
  IDirectDrawSurface* primary = MakePrimary(m_directDraw);
  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(m_directDraw->CreateClipper(0, &clipper, nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, window.handle()), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
  // Gives up the test's own reference. The one left belongs to the primary, which is why the
  // clipper pointer can still be used below.
  EXPECT_EQ(clipper->Release(), 1u);
  EXPECT_EQ(LiveDirectDrawClippers(), 1);
  HWND named = nullptr;
  EXPECT_EQ(clipper->GetHWnd(&named), DD_OK);
  EXPECT_EQ(named, window.handle());
  // Freeing the primary drops the last reference to the clipper, so both disappear together while
  // the DirectDraw object lives on.
  EXPECT_EQ(primary->Release(), 0u);
  EXPECT_EQ(LiveDirectDrawClippers(), 0);
}

TEST_F(DirectDrawTest, AClipperOfAnotherObjectIsRefused) {
  ASSERT_EQ(m_directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  IDirectDrawSurface* primary = MakePrimary(m_directDraw);
  IDirectDraw* other = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &other, nullptr), DD_OK);
  IDirectDrawClipper* foreign = nullptr;
  ASSERT_EQ(other->CreateClipper(0, &foreign, nullptr), DD_OK);
  // A clipper dies with the object that made it. Had the primary accepted this one, releasing the
  // other object below would leave it holding a freed clipper.
  EXPECT_EQ(primary->SetClipper(foreign), DDERR_INVALIDPARAMS);
  other->Release();
}

TEST_F(DirectDrawTest, TheFlipChainGoesWithItsPrimary) {
  TestWindow& window = m_window;
  ASSERT_EQ(m_directDraw->SetCooperativeLevel(window.handle(), kExclusive), DD_OK);
  ASSERT_EQ(m_directDraw->SetDisplayMode(64, 48, 16), DD_OK);
  IDirectDrawSurface* primary = MakePrimary(m_directDraw, 2);
  // Two back buffers and the front buffer, each counted as a surface of its own.
  EXPECT_EQ(LiveDirectDrawSurfaces(), 3);
  DDSCAPS caps{DDSCAPS_BACKBUFFER};
  IDirectDrawSurface* back = nullptr;
  ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
  ASSERT_NE(back, nullptr);
  // GetAttachedSurface adds a reference for the caller, which has to be given back. Doing so does
  // not take the buffer out of the chain.
  EXPECT_EQ(back->Release(), 1u);  // the chain's own reference remains
  EXPECT_EQ(LiveDirectDrawSurfaces(), 3);
  // One release of the front buffer frees all three surfaces, so back must not be used after this.
  EXPECT_EQ(primary->Release(), 0u);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 0);
}

// Checks the failure seam for each listed call with three runs: the first succeeds, the second
// returns the armed error and the third succeeds again. This shows that the count starts at arming
// and that a failure fires only once. Several cases share the same surfaces, so each has to leave
// them usable for the next.
TEST_F(DirectDrawTest, TheSeamFailsExactlyTheArmedCall) {
  TestWindow& window = m_window;
  ASSERT_EQ(m_directDraw->SetCooperativeLevel(window.handle(), kExclusive), DD_OK);
  ASSERT_EQ(m_directDraw->SetDisplayMode(64, 48, 16), DD_OK);
  IDirectDrawSurface* primary = MakePrimary(m_directDraw, 1);
  IDirectDrawSurface* plain = surface_pixels::MakeOffScreen(m_directDraw, 4, 4);
  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(m_directDraw->CreateClipper(0, &clipper, nullptr), DD_OK);

  IDirectDraw* created = nullptr;
  IDirectDrawSurface* surface = nullptr;
  IDirectDrawClipper* madeClipper = nullptr;
  HDC dc = nullptr;
  DDSURFACEDESC lockDesc{};
  lockDesc.dwSize = DDSURFACEDESC_SIZE;
  DDSURFACEDESC plainDesc{};
  plainDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  plainDesc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  plainDesc.dwWidth = plainDesc.dwHeight = 2;
  DDSCAPS backCaps{DDSCAPS_BACKBUFFER};
  IDirectDrawSurface* windowedPrimary = nullptr;
  // Each call once with its failure armed for the second call: the first runs, the second fails.
  struct Case {
    DDrawCall call;
    std::function<HRESULT()> run;
    std::function<void()> undo;  // releases what a successful run made
  };
  // The undo steps matter beyond leaks: a lock left on the plain surface would make the later Blt
  // case fail as busy. The SetDisplayMode case repeats the mode already in force, because a
  // different one would lose the primary and the plain surface that later cases use.
  const Case cases[] = {
      {DDrawCall::Create, [&] { return DirectDrawCreate(nullptr, &created, nullptr); }, [&] { created->Release(); }},
      {DDrawCall::SetCooperativeLevel, [&] { return m_directDraw->SetCooperativeLevel(window.handle(), kExclusive); },
       [] {}},
      {DDrawCall::SetDisplayMode, [&] { return m_directDraw->SetDisplayMode(64, 48, 16); }, [] {}},
      {DDrawCall::CreateSurface, [&] { return m_directDraw->CreateSurface(&plainDesc, &surface, nullptr); },
       [&] { surface->Release(); }},
      {DDrawCall::CreateClipper, [&] { return m_directDraw->CreateClipper(0, &madeClipper, nullptr); },
       [&] { madeClipper->Release(); }},
      {DDrawCall::GetAttachedSurface, [&] { return primary->GetAttachedSurface(&backCaps, &surface); },
       [&] { surface->Release(); }},
      {DDrawCall::Lock, [&] { return plain->Lock(nullptr, &lockDesc, DDLOCK_WAIT, nullptr); },
       [&] { plain->Unlock(nullptr); }},
      {DDrawCall::GetDC, [&] { return plain->GetDC(&dc); }, [&] { plain->ReleaseDC(dc); }},
      {DDrawCall::Blt, [&] { return plain->Blt(nullptr, plain, nullptr, DDBLT_WAIT, nullptr); }, [] {}},
      {DDrawCall::Flip, [&] { return primary->Flip(nullptr, DDFLIP_WAIT); }, [] {}},
      {DDrawCall::SetHWnd, [&] { return clipper->SetHWnd(0, window.handle()); }, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    // The 2 counts calls of this kind from now on, so the run just below passes and the next one
    // fails.
    platform::testing::FailDDrawCall(c.call, 2, DDERR_WASSTILLDRAWING);
    ASSERT_EQ(c.run(), DD_OK);
    c.undo();
    // Cleared because the first run left stale pointers here. The null checks after the failing
    // run then show that it handed out no object.
    surface = nullptr;
    created = nullptr;
    EXPECT_EQ(c.run(), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(created, nullptr);
    // The seam disarms itself after firing, so no explicit clearing is needed between cases.
    ASSERT_EQ(c.run(), DD_OK);
    c.undo();
  }

  // SetClipper belongs to the windowed primary.
  ASSERT_EQ(m_directDraw->RestoreDisplayMode(), DD_OK);
  ASSERT_EQ(m_directDraw->SetCooperativeLevel(window.handle(), DDSCL_NORMAL), DD_OK);
  windowedPrimary = MakePrimary(m_directDraw);
  // A count of 1 strikes the very next call. The repeat after it succeeds with the same arguments,
  // so the error came from the seam and not from the clipper.
  platform::testing::FailDDrawCall(DDrawCall::SetClipper, 1, DDERR_GENERIC);
  EXPECT_EQ(windowedPrimary->SetClipper(clipper), DDERR_GENERIC);
  EXPECT_EQ(windowedPrimary->SetClipper(clipper), DD_OK);
}

}  // namespace
