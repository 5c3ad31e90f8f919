// Surfaces: what creation accepts and refuses, row padding, locks, descriptions, colour keys and
// device contexts over surface memory.
#include <gtest/gtest.h>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/ddraw/SurfacePixels.h"

namespace {

using surface_pixels::MakeOffScreen;

// Calls a DirectDraw object and its surfaces and compares the result codes, descriptions and
// pixels that come back with fixed expectations. The base fixture makes a new object at the normal
// cooperative level for each test, and the tests build their surfaces from it. Several tests never
// release their surfaces: the teardown releases the object first and then expects no live surface,
// so the surfaces have to go with it. A lock and a device context exclude each other on one
// surface, so the order of acquiring and giving back is part of what is checked.
class SurfaceTest : public surface_pixels::WindowlessDirectDrawTest {
 protected:
  // The size has to be filled in before the record is passed on, because Lock and GetSurfaceDesc
  // refuse a record whose dwSize is still zero.
  static DDSURFACEDESC Blank() {
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    return desc;
  }

};

TEST_F(SurfaceTest, RowsArePaddedToFourBytes) {
  struct Case {
    int width;
    int bits;
    LONG pitch;
  };
  // The pitch is width times bytes per pixel, rounded up to a multiple of four: 13 pixels of 16
  // bits take 26 bytes and get 28, while 640 take 1280 and need no padding. Rows of 32-bit pixels
  // are multiples of four already, so 13 give exactly 52.
  for (const Case& c : {Case{1, 16, 4}, Case{2, 16, 4}, Case{3, 16, 8}, Case{13, 16, 28}, Case{640, 16, 1280},
                        Case{1, 32, 4}, Case{13, 32, 52}}) {
    IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, c.width, 3, c.bits);
    const DDSURFACEDESC locked = surface_pixels::Locked(surface);
    EXPECT_EQ(locked.lPitch, c.pitch) << c.width << " x " << c.bits;
    EXPECT_EQ(locked.dwWidth, static_cast<DWORD>(c.width));
    surface->Unlock(nullptr);
    surface->Release();
  }
}

TEST_F(SurfaceTest, LockDescribesTheMemoryAndItsFormat) {
  struct Case {
    int bits;
    DWORD red, green, blue;
  };
  // The 16-bit masks give red five bits, green six and blue five; the 32-bit ones give each
  // channel a byte and leave the top byte unclaimed.
  for (const Case& c : {Case{16, 0xF800, 0x07E0, 0x001F}, Case{32, 0xFF0000, 0x00FF00, 0x0000FF}}) {
    IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, 7, 5, c.bits);
    DDSURFACEDESC desc = Blank();
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_NE(desc.lpSurface, nullptr);
    EXPECT_EQ(desc.dwWidth, 7u);
    EXPECT_EQ(desc.dwHeight, 5u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, static_cast<DWORD>(c.bits));
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, c.red);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, c.green);
    EXPECT_EQ(desc.ddpfPixelFormat.dwBBitMask, c.blue);
    // An exact comparison, so a capability bit added to the ones asked for at creation would fail
    // here.
    EXPECT_EQ(desc.ddsCaps.dwCaps, DDSCAPS_OFFSCREENPLAIN);
    EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
  }
}

TEST_F(SurfaceTest, ALockedSurfaceCannotBeLockedAgain) {
  IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, 4, 4);
  DDSURFACEDESC desc = Blank();
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
  ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  DDSURFACEDESC second = Blank();
  // The refused attempts must leave the first lock in force: the Unlock after them still succeeds,
  // and only then can the surface be locked again.
  EXPECT_EQ(surface->Lock(nullptr, &second, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(surface->Lock(nullptr, &second, 0, nullptr), DDERR_SURFACEBUSY);  // never "still drawing"
  EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
  EXPECT_EQ(surface->Lock(nullptr, &second, 0, nullptr), DD_OK);
  EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
}

TEST_F(SurfaceTest, LockAndDescriptionRefuseOtherRecordSizes) {
  IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, 4, 4);
  // 107 and 109 lie one byte either side of 108, the record's size in the 32-bit API, so the size
  // has to match exactly and not merely be large enough.
  for (const DWORD size : {0u, 107u, 109u}) {
    DDSURFACEDESC desc{};
    desc.dwSize = size;
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(surface->GetSurfaceDesc(&desc), DDERR_INVALIDPARAMS);
  }
  // The rectangle fits inside the 4 x 4 surface, so it is refused for asking for a part and not
  // for being out of bounds.
  RECT part{0, 0, 2, 2};
  DDSURFACEDESC desc = Blank();
  EXPECT_EQ(surface->Lock(&part, &desc, DDLOCK_WAIT, nullptr), DDERR_UNSUPPORTED);
  EXPECT_EQ(surface->Lock(nullptr, nullptr, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 4u);
  // A description gives the size and format but no address; the pixel pointer comes from Lock.
  EXPECT_EQ(desc.lpSurface, nullptr);
}

TEST_F(SurfaceTest, CreationRefusesWhatItDoesNotSupport) {
  struct Case {
    const char* what;
    DWORD flags;
    DWORD caps;
    DWORD width, height;
    DWORD bits;
    HRESULT expected;
  };
  constexpr DWORD kSized = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  // The flags say which fields count. "no caps" and "no width" do fill in those fields but leave
  // out their flag, and that alone makes them invalid. The last row fails because the fixture's
  // normal cooperative level is not exclusive.
  const Case cases[] = {
      {"no caps", DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 4, 4, 0, DDERR_INVALIDPARAMS},
      {"no width", DDSD_CAPS | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 4, 4, 0, DDERR_INVALIDPARAMS},
      {"zero width", kSized, DDSCAPS_OFFSCREENPLAIN, 0, 4, 0, DDERR_INVALIDPARAMS},
      {"too tall", kSized, DDSCAPS_OFFSCREENPLAIN, 4, 16385, 0, DDERR_INVALIDPARAMS},
      {"caller's memory", kSized | DDSD_PITCH, DDSCAPS_OFFSCREENPLAIN, 4, 4, 0, DDERR_UNSUPPORTED},
      {"24-bit format", kSized | DDSD_PIXELFORMAT, DDSCAPS_OFFSCREENPLAIN, 4, 4, 24, DDERR_UNSUPPORTED},
      {"unknown kind", kSized, DDSCAPS_BACKBUFFER, 4, 4, 0, DDERR_UNSUPPORTED},
      {"sized primary", kSized, DDSCAPS_PRIMARYSURFACE, 4, 4, 0, DDERR_INVALIDPARAMS},
      {"windowed flip chain", DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
       DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, 0, 0, 0, DDERR_NOEXCLUSIVEMODE},
  };
  for (const Case& c : cases) {
    DDSURFACEDESC desc = Blank();
    desc.dwFlags = c.flags;
    desc.ddsCaps.dwCaps = c.caps;
    desc.dwWidth = c.width;
    desc.dwHeight = c.height;
    // Set for every row, but announced by DDSD_BACKBUFFERCOUNT only in the flip chain row; the
    // pixel format below likewise counts only with DDSD_PIXELFORMAT.
    desc.dwBackBufferCount = 1;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = c.bits;
    // A non-null start value that is never dereferenced. It proves that a failing CreateSurface
    // clears the pointer; starting from null, the check below would pass even if the call left it
    // untouched.
    IDirectDrawSurface* surface = reinterpret_cast<IDirectDrawSurface*>(&desc);
    EXPECT_EQ(m_directDraw->CreateSurface(&desc, &surface, nullptr), c.expected) << c.what;
    EXPECT_EQ(surface, nullptr) << c.what;
  }
  EXPECT_EQ(platform::testing::LiveDirectDrawSurfaces(), 0);
}

TEST_F(SurfaceTest, APrimaryNeedsACooperativeLevel) {
  // The fixture's own object already has a cooperative level, so a second one without it is
  // needed. The request is the same one that succeeds in the next test, which leaves the missing
  // level as the only difference.
  IDirectDraw* fresh = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &fresh, nullptr), DD_OK);
  DDSURFACEDESC desc = Blank();
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  EXPECT_EQ(fresh->CreateSurface(&desc, &primary, nullptr), DDERR_INVALIDPARAMS);
  fresh->Release();
}

TEST_F(SurfaceTest, TheWindowedPrimaryIsTheDesktopAndHasNoMemory) {
  DDSURFACEDESC desc = Blank();
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(m_directDraw->CreateSurface(&desc, &primary, nullptr), DD_OK);
  DDSURFACEDESC described = Blank();
  ASSERT_EQ(primary->GetSurfaceDesc(&described), DD_OK);
  // The size depends on the desktop the test runs on, so only its being non-zero can be checked.
  EXPECT_GT(described.dwWidth, 0u);
  EXPECT_EQ(described.ddpfPixelFormat.dwRGBBitCount, 32u);
  EXPECT_EQ(described.ddsCaps.dwCaps, DDSCAPS_PRIMARYSURFACE);
  DDSURFACEDESC locked = Blank();
  EXPECT_EQ(primary->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DDERR_UNSUPPORTED);
  HDC dc = nullptr;
  EXPECT_EQ(primary->GetDC(&dc), DDERR_UNSUPPORTED);
  IDirectDrawSurface* plain = MakeOffScreen(m_directDraw, 4, 4);
  EXPECT_EQ(plain->Blt(nullptr, primary, nullptr, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTED);
}

TEST_F(SurfaceTest, AColourKeyIsOneValueForSourceBlits) {
  IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, 4, 4);
  // Low and high value differ, which makes this a range; the key below has both equal and is
  // accepted.
  DDCOLORKEY range{1, 2};
  EXPECT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &range), DDERR_UNSUPPORTED);
  DDCOLORKEY key{0x1234, 0x1234};
  EXPECT_EQ(surface->SetColorKey(0x2 /* destination key */, &key), DDERR_UNSUPPORTED);
  ASSERT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  DDSURFACEDESC desc = Blank();
  ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.ddckCKSrcBlt.dwColorSpaceLowValue, 0x1234u);

  IDirectDrawSurface* target = MakeOffScreen(m_directDraw, 4, 4);
  // The same keyed blit runs twice. It succeeds while the source has a key and is refused once a
  // null key has removed it, so DDBLT_KEYSRC without a key is an error and not a plain copy.
  EXPECT_EQ(target->Blt(nullptr, surface, nullptr, DDBLT_KEYSRC, nullptr), DD_OK);
  ASSERT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);  // no key any more
  EXPECT_EQ(target->Blt(nullptr, surface, nullptr, DDBLT_KEYSRC, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(SurfaceTest, ADeviceContextDrawsIntoTheSurfaceInItsFormat) {
  struct Case {
    int bits;
    DWORD red;
  };
  for (const Case& c : {Case{16, 0xF800}, Case{32, 0xFF0000}}) {
    IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, 3, 2, c.bits);
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    ASSERT_NE(dc, nullptr);
    // The last pixel of the 3 x 2 surface, so a wrong pitch would show: with 16 bits a row is 8
    // bytes and the pixel starts at byte 12, with 32 bits a row is 12 bytes and it starts at 20.
    SetPixel(dc, 2, 1, RGB(255, 0, 0));
    // Has to come before the pixels are read, since At locks the surface and a held device context
    // makes that fail.
    ASSERT_EQ(surface->ReleaseDC(dc), DD_OK);
    // The mask drops the top byte of a 32-bit pixel, which belongs to no channel; a 16-bit value
    // passes unchanged.
    EXPECT_EQ(surface_pixels::At(surface, 2, 1) & 0xFFFFFF, c.red) << c.bits;
    EXPECT_EQ(surface_pixels::At(surface, 1, 1), 0u);
  }
}

TEST_F(SurfaceTest, ADeviceContextHoldsTheSurfaceLikeALock) {
  IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, 4, 4);
  IDirectDrawSurface* other = MakeOffScreen(m_directDraw, 4, 4);
  EXPECT_EQ(surface->ReleaseDC(nullptr), DDERR_NODC);
  HDC dc = nullptr;
  ASSERT_EQ(surface->GetDC(&dc), DD_OK);
  HDC second = nullptr;
  EXPECT_EQ(surface->GetDC(&second), DDERR_SURFACEBUSY);
  DDSURFACEDESC desc = Blank();
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(other->Blt(nullptr, surface, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
  // The address of a local record stands in for a handle the surface never gave out. Refusing it
  // must not end the real hold, which the next line still releases.
  EXPECT_EQ(surface->ReleaseDC(reinterpret_cast<HDC>(&desc)), DDERR_INVALIDPARAMS);
  EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
  // One still held when the surface goes is given back with it (the leak check sees it).
  ASSERT_EQ(other->GetDC(&dc), DD_OK);
}

}  // namespace
