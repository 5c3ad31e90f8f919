// CDisplayScreen on the software DirectDraw and a real window: both set-ups and every way they fail,
// the release rules, clipping, clearing, lost surfaces and presentation into a client area that is
// not 640 x 480.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "display/DisplayScreen.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/ddraw/internal/presenter.h"
#include "tests/platform/ddraw/SurfacePixels.h"
#include "tests/platform/win32/TestWindow.h"
#include "tests/support/MessageBoxCapture.h"

namespace {

using platform::testing::DDrawCall;
using platform::testing::LiveDirectDrawClippers;
using platform::testing::LiveDirectDrawObjects;
using platform::testing::LiveDirectDrawSurfaces;

// What was alive at the moment a message box was shown.
struct AtBox {
  // Recorded inside the message box callback. Once Init has returned, the counts could no longer
  // tell whether the release came before the box or after it.
  int liveObjects, liveSurfaces, liveClippers;
  bool windowFullScreen;
};

// GoogleTest builds a new fixture for each test, so window, screen and captured boxes start clean.
// The client area is deliberately not 640 x 480, so presenting has to scale.
class DisplayScreenTest : public ::testing::Test {
 protected:
  static constexpr int kClientWidth = 480;
  static constexpr int kClientHeight = 360;

  // Releasing comes before counting, so a surface, clipper or DirectDraw object left alive fails
  // the test that left it. Armed failures are cleared too, since one that was not reached would
  // otherwise strike in a later test.
  void TearDown() override {
    m_screen.ReleaseAll();
    platform::testing::ClearDDrawFailures();
    EXPECT_EQ(LiveDirectDrawObjects(), 0);
    EXPECT_EQ(LiveDirectDrawSurfaces(), 0);
    EXPECT_EQ(LiveDirectDrawClippers(), 0);
  }

  // ASSERT returns only from this helper, so after a failed set-up the calling test still runs on.
  void InitWindowed() { ASSERT_EQ(m_screen.Init(m_window.handle(), 640, 480, MODE_WINDOWED), 1); }

  // An off-screen picture from the display's own DirectDraw object, each pixel naming its position.
  IDirectDrawSurface* Picture(int width, int height) {
    // Needs a set-up display, because the surface comes from its DirectDraw object. The pixel
    // values use 24 bits, so the display must be the windowed one with 32-bit pixels.
    IDirectDrawSurface* picture = surface_pixels::MakeOffScreen(m_screen.GetDirectDraw(), width, height);
    surface_pixels::Fill(picture, [](int x, int y) { return Encode(x, y); });
    return picture;
  }
  // Bit 23 marks a picture pixel, so that even position (0, 0) differs from the cleared
  // background. x takes bits 0 to 9 and y bits 10 to 19, which limits both to 1023. Encode(10, 5)
  // gives 0x80140A.
  static DWORD Encode(int x, int y) { return 0x800000u | static_cast<DWORD>(y) << 10 | static_cast<DWORD>(x); }

  // Where the picture landed on the back surface and which part of it: read back from the pixels.
  struct Landed {
    // Both rectangles exclude their right and bottom edges, as RECTs do in Win32, and stay all
    // zero when nothing was drawn.
    RECT dest{};
    RECT source{};
    int pixels = 0;
    // Marked pixels whose value is not the one expected at their place. Holes do not show here,
    // only in a pixel count smaller than the area.
    int misplaced = 0;
  };
  // Takes the first and last marked pixels as opposite corners, which relies on ForEach going row
  // by row from the top left. The values at those corners, decoded, give the part of the picture
  // that was copied.
  Landed Read() {
    Landed landed;
    std::vector<std::pair<POINT, DWORD>> marked;
    surface_pixels::ForEach(m_screen.GetBackSurface(), [&](int x, int y, DWORD value) {
      if ((value & 0x800000u) != 0) marked.push_back({POINT{x, y}, value});
    });
    landed.pixels = static_cast<int>(marked.size());
    // front() and back() must not be called on an empty vector.
    if (marked.empty()) return landed;
    const auto [first, firstValue] = marked.front();
    const auto [last, lastValue] = marked.back();
    landed.dest = {first.x, first.y, last.x + 1, last.y + 1};
    landed.source = {static_cast<LONG>(firstValue & 0x3FF), static_cast<LONG>(firstValue >> 10 & 0x3FF),
                     static_cast<LONG>((lastValue & 0x3FF) + 1), static_cast<LONG>((lastValue >> 10 & 0x3FF) + 1)};
    for (const auto& [at, value] : marked) {
      // Expects an unscaled copy: the offset from the destination corner equals the offset from
      // the source corner. With dest starting at (0, 0) and source at (10, 5), the pixel at (3, 2)
      // must hold Encode(13, 7). The comparison adds 1 for each mismatch.
      landed.misplaced += value != Encode(landed.source.left + at.x - landed.dest.left,
                                          landed.source.top + at.y - landed.dest.top);
    }
    return landed;
  }

  TestWindow m_window{kClientWidth, kClientHeight};  // outlives the display screen's objects
  CDisplayScreen m_screen;
  std::vector<AtBox> m_atBoxes;
  // Declared after m_atBoxes, which its callback fills, so the vector is built first and destroyed
  // last. Both lists get one entry per box and their indexes match.
  MessageBoxCapture m_boxes{IDOK, [this](const MessageBoxCapture::Call&) {
                              m_atBoxes.push_back({LiveDirectDrawObjects(), LiveDirectDrawSurfaces(),
                                                   LiveDirectDrawClippers(), m_window.top().isFullScreen()});
                            }};
};

TEST_F(DisplayScreenTest, WindowedSetUpMakesA640x480BackSurfaceAndShowsNothingYet) {
  InitWindowed();
  ASSERT_NE(m_screen.GetDirectDraw(), nullptr);
  ASSERT_NE(m_screen.GetBackSurface(), nullptr);
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  ASSERT_EQ(m_screen.GetBackSurface()->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 640u);
  EXPECT_EQ(desc.dwHeight, 480u);
  // Compared whole, not masked: the windowed back surface is a plain off-screen surface with no
  // other capability bits.
  EXPECT_EQ(desc.ddsCaps.dwCaps, DDSCAPS_OFFSCREENPLAIN);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(m_screen.m_clipper, nullptr);  // given up to the primary surface
  // The clipper is still alive though m_clipper is null, because the primary surface holds the
  // remaining reference.
  EXPECT_EQ(LiveDirectDrawClippers(), 1);
  EXPECT_TRUE(platform::ddraw::PresentedPicture(m_window.handle()).isNull());
  EXPECT_EQ(m_window.Grab().pixel(kClientWidth / 2, kClientHeight / 2), qRgb(0, 0, 0));
}

TEST_F(DisplayScreenTest, FullScreenSetUpChangesTheModeUntilReleased) {
  ASSERT_EQ(m_screen.Init(m_window.handle(), 640, 480, MODE_FULLSCREEN), 1);
  EXPECT_TRUE(m_window.top().isFullScreen());
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  ASSERT_EQ(m_screen.GetBackSurface()->GetSurfaceDesc(&desc), DD_OK);
  // Masked, because a back buffer in a flipping chain carries other capability bits as well.
  EXPECT_EQ(desc.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER, DDSCAPS_BACKBUFFER);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
  EXPECT_EQ(desc.dwWidth, 640u);
  m_screen.ReleaseAll();
  EXPECT_FALSE(m_window.top().isFullScreen());
  EXPECT_EQ(LiveDirectDrawSurfaces(), 0);
}

// Makes one DirectDraw call fail per case and checks that Init returns 0, shows exactly one box,
// and had already released everything and left full screen when the box appeared. Otherwise the
// box could be hidden behind an exclusive screen.
TEST_F(DisplayScreenTest, EveryFailedStepIsNamedAfterEverythingIsReleased) {
  struct Case {
    LONG mode;
    DDrawCall call;
    int nth;
    const char* text;
  };
  // nth picks which call of that kind fails. Windowed set-up creates two surfaces, so failing the
  // first hits the primary and failing the second hits the back surface. Texts are compared letter
  // for letter, and the two modes spell the cooperative level message differently.
  const Case cases[] = {
      {MODE_FULLSCREEN, DDrawCall::Create, 1, "Direct Draw Create Error!"},
      {MODE_FULLSCREEN, DDrawCall::SetCooperativeLevel, 1, "CoorperativeLevel mode Error!"},
      {MODE_FULLSCREEN, DDrawCall::SetDisplayMode, 1, "Display Mode Error!"},
      {MODE_FULLSCREEN, DDrawCall::CreateSurface, 1, "Create Surface Error!"},
      {MODE_FULLSCREEN, DDrawCall::GetAttachedSurface, 1, "BackSurface Create Error!"},
      {MODE_WINDOWED, DDrawCall::Create, 1, "Direct Draw Create Error!"},
      {MODE_WINDOWED, DDrawCall::SetCooperativeLevel, 1, "CooperativeLevel mode Error!"},
      {MODE_WINDOWED, DDrawCall::CreateSurface, 1, "Create Surface Error!"},
      {MODE_WINDOWED, DDrawCall::CreateSurface, 2, "BackSurface Surface Error!"},
      {MODE_WINDOWED, DDrawCall::CreateClipper, 1, "Clipper Create Error!"},
      {MODE_WINDOWED, DDrawCall::SetHWnd, 1, "Clipper Setting Error! - Window -"},
      {MODE_WINDOWED, DDrawCall::SetClipper, 1, "Clipper Setting Error! - Primary Surface -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both lists grow across the cases, so they are emptied together to keep front() on the
    // current case.
    m_boxes.clear();
    m_atBoxes.clear();
    platform::testing::FailDDrawCall(c.call, c.nth, DDERR_GENERIC);
    EXPECT_EQ(m_screen.Init(m_window.handle(), 640, 480, c.mode), 0);
    platform::testing::ClearDDrawFailures();
    // Must stop the test on failure, since front() below needs an entry in each list.
    ASSERT_EQ(m_boxes.size(), 1u);
    const MessageBoxCapture::Call& box = m_boxes.front();
    const AtBox& atBox = m_atBoxes.front();
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "Class Dromak Message");
    EXPECT_EQ(box.owner, m_window.handle());
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(atBox.liveObjects, 0);
    EXPECT_EQ(atBox.liveSurfaces, 0);
    EXPECT_EQ(atBox.liveClippers, 0);
    EXPECT_FALSE(atBox.windowFullScreen);
    EXPECT_EQ(m_screen.GetDirectDraw(), nullptr);
    EXPECT_EQ(m_screen.GetBackSurface(), nullptr);
    // The text outlives the release: m_errorText still names the failed step after the objects are
    // gone.
    EXPECT_STREQ(m_screen.m_errorText, c.text);
  }
}

TEST_F(DisplayScreenTest, ReportErrorWithoutATextReleasesAndShowsTheDefault) {
  InitWindowed();
  // Returns 0 like a failed Init, and a set-up that had succeeded is torn down all the same.
  EXPECT_EQ(m_screen.ReportError(), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "Direct Draw Init Error!");
  EXPECT_EQ(m_boxes[0].caption, "Class Dromak Message");
  EXPECT_EQ(m_atBoxes[0].liveObjects, 0);
  EXPECT_EQ(m_screen.GetDirectDraw(), nullptr);
}

TEST_F(DisplayScreenTest, AModeThatDoesNotExistIsAFailedSetUp) {
  // 16 matches neither set-up, so no step names an error and the default text appears.
  EXPECT_EQ(m_screen.Init(m_window.handle(), 640, 480, 16), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "Direct Draw Init Error!");
  EXPECT_EQ(m_screen.GetDirectDraw(), nullptr);
}

// The first release has to null the pointers. Otherwise the second would release the same objects
// again.
TEST_F(DisplayScreenTest, ReleaseAllTwiceReleasesOnce) {
  InitWindowed();
  m_screen.ReleaseAll();
  EXPECT_EQ(LiveDirectDrawObjects(), 0);
  EXPECT_EQ(m_screen.GetDirectDraw(), nullptr);
  EXPECT_EQ(m_screen.GetBackSurface(), nullptr);
  m_screen.ReleaseAll();
  EXPECT_EQ(m_screen.GetDirectDraw(), nullptr);
  // And it can be set up again afterwards.
  InitWindowed();
  EXPECT_NE(m_screen.GetBackSurface(), nullptr);
}

// Covers two ways of being empty: a screen whose set-up failed and one on which Init was not
// called.
TEST_F(DisplayScreenTest, WhileEmptyEveryOperationDoesNothing) {
  platform::testing::FailDDrawCall(DDrawCall::Create, 1, DDERR_GENERIC);
  EXPECT_EQ(m_screen.Init(m_window.handle(), 640, 480, MODE_WINDOWED), 0);
  CDisplayScreen neverSetUp;
  for (CDisplayScreen* screen : {&m_screen, &neverSetUp}) {
    screen->ClearBackSurface();
    screen->BltClipped(0, 0, nullptr, RECT{0, 0, 10, 10}, 0);
    screen->Present();
    screen->RestoreSurfaces();
    // Only a negative HRESULT means failure here. A zero would tell the caller that the surface
    // memory may be written.
    EXPECT_LT(screen->LockBackSurface(), 0);
    screen->UnlockBackSurface();
    EXPECT_EQ(screen->GetDirectDraw(), nullptr);
    EXPECT_EQ(screen->GetBackSurface(), nullptr);
  }
  EXPECT_TRUE(platform::ddraw::PresentedPicture(m_window.handle()).isNull());
}

TEST_F(DisplayScreenTest, BltClippedCutsThePictureToTheDisplay) {
  struct Case {
    LONG x, y;
    int width, height;
    RECT dest;
    RECT source;
  };
  // At (-10, -5) the first 10 columns and 5 rows are cut, so source (10, 5) lands at (0, 0) and 90
  // x 45 pixels remain. The third case ends exactly at 640 and 480 and must stay uncut. The last
  // is larger than the display and is cut on all four sides.
  const Case cases[] = {
      {-10, -5, 100, 50, {0, 0, 90, 45}, {10, 5, 100, 50}},
      {600, 450, 100, 50, {600, 450, 640, 480}, {0, 0, 40, 30}},
      {540, 430, 100, 50, {540, 430, 640, 480}, {0, 0, 100, 50}},
      {270, 215, 100, 50, {270, 215, 370, 265}, {0, 0, 100, 50}},
      {-80, -60, 800, 600, {0, 0, 640, 480}, {80, 60, 720, 540}},
  };
  InitWindowed();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    IDirectDrawSurface* picture = Picture(c.width, c.height);
    m_screen.ClearBackSurface();
    m_screen.BltClipped(c.x, c.y, picture, RECT{0, 0, c.width, c.height}, 0);
    const Landed landed = Read();
    EXPECT_EQ(landed.dest, c.dest);
    EXPECT_EQ(landed.source, c.source);
    // Together with the corners this rules out holes: the count must fill the whole destination
    // rectangle.
    EXPECT_EQ(landed.pixels, (c.dest.right - c.dest.left) * (c.dest.bottom - c.dest.top));
    EXPECT_EQ(landed.misplaced, 0);
    picture->Release();
  }
}

TEST_F(DisplayScreenTest, APictureWhollyOutsideDrawsNothing) {
  struct Case {
    LONG x, y;
  };
  InitWindowed();
  IDirectDrawSurface* picture = Picture(100, 50);
  // Includes pictures that only touch an edge. At x = 640 the first column is already outside, and
  // at x = -100 a picture 100 wide ends at 0, which is excluded.
  for (const Case& c : {Case{640, 0}, Case{700, 100}, Case{-100, 0}, Case{-150, 10}, Case{0, 480}, Case{0, -50}}) {
    m_screen.ClearBackSurface();
    m_screen.BltClipped(c.x, c.y, picture, RECT{0, 0, 100, 50}, 0);
    EXPECT_EQ(Read().pixels, 0) << c.x << "," << c.y;
  }
}

TEST_F(DisplayScreenTest, BltClippedAppliesTheColourKeyOnlyWhenAsked) {
  InitWindowed();
  IDirectDrawSurface* picture = Picture(4, 1);
  // The key is the colour of the picture's second pixel, so exactly one of the four pixels can
  // drop out.
  const DWORD keyValue = Encode(1, 0);
  DDCOLORKEY key{keyValue, keyValue};
  ASSERT_EQ(picture->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  for (const DWORD flags : {DDBLT_KEYSRC, 0u}) {
    m_screen.ClearBackSurface();
    m_screen.BltClipped(10, 10, picture, RECT{0, 0, 4, 1}, flags);
    // Drawn at x = 10, the keyed pixel falls on 11. With the flag the cleared 0 shows through;
    // without it the key colour itself is copied.
    EXPECT_EQ(surface_pixels::At(m_screen.GetBackSurface(), 11, 10), flags != 0 ? 0u : keyValue);
    EXPECT_EQ(surface_pixels::At(m_screen.GetBackSurface(), 12, 10), Encode(2, 0));
  }
}

TEST_F(DisplayScreenTest, ClearBackSurfaceZeroesEveryRowIncludingItsPadding) {
  // 13 pixels of 16 bits are 26 bytes, padded to a 28-byte pitch.
  ASSERT_EQ(m_screen.Init(m_window.handle(), 13, 7, MODE_FULLSCREEN), 1);
  ASSERT_EQ(m_screen.LockBackSurface(), DD_OK);
  ASSERT_EQ(m_screen.m_desc.lPitch, 28);
  const std::size_t bytes = 28 * 7;
  // A non-zero pattern over all 196 bytes, padding included, so that a clear covering only the 26
  // visible bytes of each row would be caught.
  std::memset(m_screen.m_desc.lpSurface, 0xAB, bytes);
  // Has to come before ClearBackSurface, which takes its own lock.
  m_screen.UnlockBackSurface();

  m_screen.ClearBackSurface();
  ASSERT_EQ(m_screen.LockBackSurface(), DD_OK);
  const auto* memory = static_cast<const unsigned char*>(m_screen.m_desc.lpSurface);
  // Counts zero bytes, not pixels, so the two padding bytes of each row are checked too.
  EXPECT_EQ(std::count(memory, memory + bytes, 0), static_cast<std::ptrdiff_t>(bytes));
  EXPECT_EQ(m_screen.m_desc.dwHeight, 7u);
  m_screen.UnlockBackSurface();
}

TEST_F(DisplayScreenTest, ALostDisplayIsRestoredByTheNextPresentOrFailedBlit) {
  enum class Recovery { Present, BltClipped };
  for (const Recovery recovery : {Recovery::Present, Recovery::BltClipped}) {
    InitWindowed();
    IDirectDrawSurface* picture = Picture(8, 8);
    // Another mode comes and goes under the windowed display.
    IDirectDraw* directDraw = m_screen.GetDirectDraw();
    // The order matters: a display mode can be set only at the exclusive level, and going back to
    // normal ends that mode. The mode change is what loses the surfaces made before it.
    ASSERT_EQ(directDraw->SetCooperativeLevel(m_window.handle(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(directDraw->SetDisplayMode(320, 240, 16), DD_OK);
    ASSERT_EQ(directDraw->SetCooperativeLevel(m_window.handle(), DDSCL_NORMAL), DD_OK);
    // Checks the precondition: unless both surfaces really are lost, the recovery below would
    // prove nothing.
    ASSERT_EQ(m_screen.GetBackSurface()->IsLost(), DDERR_SURFACELOST);
    ASSERT_EQ(m_screen.m_primary->IsLost(), DDERR_SURFACELOST);

    m_screen.ClearBackSurface();  // the lock fails: nothing is written, nothing breaks
    if (recovery == Recovery::Present) {
      m_screen.Present();
      EXPECT_TRUE(platform::ddraw::PresentedPicture(m_window.handle()).isNull());  // that frame is not shown
    } else {
      // Blitting to a lost surface fails, and that failure is what triggers the restore. The
      // picture is not drawn by this call.
      m_screen.BltClipped(0, 0, picture, RECT{0, 0, 8, 8}, 0);
    }
    EXPECT_EQ(m_screen.GetBackSurface()->IsLost(), DD_OK);
    EXPECT_EQ(m_screen.m_primary->IsLost(), DD_OK);
    EXPECT_EQ(picture->IsLost(), DDERR_SURFACELOST);  // not the display screen's to restore

    // The next frame goes through.
    picture->Restore();
    m_screen.ClearBackSurface();
    // Filled again because restoring a lost surface brings back its memory but not its contents.
    surface_pixels::Fill(picture, [](int x, int y) { return Encode(x, y); });
    m_screen.BltClipped(0, 0, picture, RECT{0, 0, 8, 8}, 0);
    m_screen.Present();
    EXPECT_FALSE(platform::ddraw::PresentedPicture(m_window.handle()).isNull());
    EXPECT_EQ(Read().pixels, 64);
    // Lets the next round set up from nothing, so the second way of recovering does not profit
    // from the first.
    m_screen.ReleaseAll();
  }
}

TEST_F(DisplayScreenTest, PresentScalesTheBackSurfaceIntoTheClientArea) {
  InitWindowed();
  // Four quadrants of different colours, so that the scaled edges show where they land.
  const DWORD colours[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFF00}};
  m_screen.ClearBackSurface();
  // The comparisons serve as 0 or 1 indexes, row first: the top right quadrant is colours[0][1],
  // green.
  surface_pixels::Fill(m_screen.GetBackSurface(), [&](int x, int y) { return colours[y >= 240][x >= 320]; });
  m_screen.Present();

  const QImage shown = m_window.Grab();
  ASSERT_EQ(shown.size(), QSize(kClientWidth, kClientHeight));
  int wrong = 0;
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) {
      // Nearest neighbour: the source pixel under the centre of each client pixel.
      const int sourceX = (2 * x + 1) * 640 / (2 * kClientWidth);
      // Doubling both sides keeps the half-pixel centre in integers. Client row 179 gives 359 *
      // 480 / 720 = 239, still the upper half, and row 180 gives 361 * 480 / 720 = 240, the first
      // of the lower.
      const int sourceY = (2 * y + 1) * 480 / (2 * kClientHeight);
      // The mask drops the alpha byte that QImage::pixel returns, which the colour table lacks.
      wrong += (shown.pixel(x, y) & 0xFFFFFF) != colours[sourceY >= 240][sourceX >= 320];
    }
  }
  EXPECT_EQ(wrong, 0);
  // These two pixels touch diagonally where the four quadrants meet, so an edge off by one pixel
  // in either direction shows up here with plain numbers.
  EXPECT_EQ(shown.pixel(239, 179), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(240, 180), qRgb(255, 255, 0));
}

TEST_F(DisplayScreenTest, FullScreenPresentFlipsTheBackBufferOntoTheScreen) {
  ASSERT_EQ(m_screen.Init(m_window.handle(), 64, 48, MODE_FULLSCREEN), 1);
  IDirectDrawSurface* back = m_screen.GetBackSurface();
  m_screen.ClearBackSurface();
  surface_pixels::Fill(back, [](int, int) { return 0x07E0u; });  // green in RGB565
  m_screen.Present();
  EXPECT_EQ(m_window.Grab().pixel(10, 10), qRgb(0, 255, 0));
  EXPECT_EQ(m_screen.GetBackSurface(), back);  // the buffers swap memory, not identity
  // After the flip the back surface holds the memory that was on screen before, which is still 0.
  // Had Present copied instead of flipping, the green would still be here.
  EXPECT_EQ(surface_pixels::At(back, 0, 0), 0u);
}

}  // namespace
