// Blits between memory surfaces: plain copies, nearest-neighbour stretching, colour keys, format
// conversion, and the refusals that must draw nothing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "tests/platform/ddraw/SurfacePixels.h"
#include "tests/support/CountingSurface.h"

namespace {

using surface_pixels::At;
using surface_pixels::Fill;
using surface_pixels::MakeOffScreen;

// Fills small source surfaces with pixels that encode their own position, blits them and reads the
// target back, so a wrong pixel tells which source position it came from. Targets that must stay
// partly or wholly unpainted are first filled with this marker, which no position on these small
// surfaces can produce. Refusals are checked by their exact error code. Surfaces made once per
// test are left to the DirectDraw object, while those made inside a loop are released after each
// case.
constexpr DWORD kUntouched = 0x00BADBAD;

// A pixel value naming its own position.
DWORD Position(int x, int y) { return static_cast<DWORD>(0x010000 * (y + 1) + x + 1); }

class BltTest : public surface_pixels::WindowlessDirectDrawTest {
 protected:
  // The row of source columns that each destination column shows (row y of the destination).
  static std::vector<DWORD> Row(IDirectDrawSurface* surface, int y, int width) {
    std::vector<DWORD> row;
    for (int x = 0; x < width; ++x) row.push_back(At(surface, x, y));
    return row;
  }

};

TEST_F(BltTest, CopiesARectangleAndNothingElse) {
  IDirectDrawSurface* source = MakeOffScreen(m_directDraw, 6, 5);
  IDirectDrawSurface* target = MakeOffScreen(m_directDraw, 8, 7);
  Fill(source, Position);
  Fill(target, [](int, int) { return kUntouched; });
  RECT from{1, 2, 4, 5};
  // Both rectangles are 3 by 3 with right and bottom exclusive, so nothing is scaled. The shift is
  // 3 across and 1 down: target pixel (4, 3) must show source pixel (1, 2).
  RECT to{4, 3, 7, 6};
  ASSERT_EQ(target->Blt(&to, source, &from, DDBLT_WAIT, nullptr), DD_OK);
  surface_pixels::ForEach(target, [](int x, int y, DWORD value) {
    const bool inside = x >= 4 && x < 7 && y >= 3 && y < 6;
    EXPECT_EQ(value, inside ? Position(x - 3, y - 1) : kUntouched) << x << "," << y;
  });
}

TEST_F(BltTest, StretchesByNearestNeighbour) {
  struct Case {
    int sourceWidth;
    int destWidth;
    std::vector<int> columns;  // the source column shown in each destination column
  };
  // Each destination pixel takes the source pixel under its centre, (2 * d + 1) * source / (2 *
  // dest) rounded down. For 3 to 5, column 1 gives 9 / 10 = 0 and column 3 gives 21 / 10 = 2. For
  // 4 to 2 the centres fall on 1 and 3, not on 0 and 2.
  const Case cases[] = {
      {2, 4, {0, 0, 1, 1}},
      {4, 2, {1, 3}},
      {3, 2, {0, 2}},
      {1, 3, {0, 0, 0}},
      {3, 5, {0, 0, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    // Stretch both ways at once: the height follows the same rule as the width.
    IDirectDrawSurface* source = MakeOffScreen(m_directDraw, c.sourceWidth, c.sourceWidth);
    IDirectDrawSurface* target = MakeOffScreen(m_directDraw, c.destWidth, c.destWidth);
    Fill(source, Position);
    ASSERT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    for (int y = 0; y < c.destWidth; ++y) {
      std::vector<DWORD> expected;
      // Both surfaces are square, so the column table serves for rows too: destination row y shows
      // source row columns[y].
      for (const int column : c.columns) expected.push_back(Position(column, c.columns[y]));
      EXPECT_EQ(Row(target, y, c.destWidth), expected) << c.sourceWidth << " -> " << c.destWidth << " row " << y;
    }
    source->Release();
    target->Release();
  }
}

TEST_F(BltTest, ASourceKeySkipsExactlyTheKeyedPixels) {
  struct Case {
    int bits;
    DWORD key;
    DWORD keyedPixel;  // a pixel that counts as the key
  };
  // On 32-bit surfaces the unused top byte does not take part: GDI may write 0xFF there.
  for (const Case& c : {Case{16, 0x0000, 0x0000}, Case{16, 0xF800, 0xF800}, Case{32, 0x000000, 0xFF000000},
                        Case{32, 0x00FF00, 0x0000FF00}}) {
    IDirectDrawSurface* source = MakeOffScreen(m_directDraw, 3, 1, c.bits);
    IDirectDrawSurface* target = MakeOffScreen(m_directDraw, 3, 1, c.bits);
    // Only the middle pixel carries the key. Its neighbours become 0x0011 and 0x0013, which match
    // none of the keys.
    Fill(source, [&](int x, int) { return x == 1 ? c.keyedPixel : static_cast<DWORD>(0x0011 + x); });
    // Low and high ends are equal, so the key range holds a single colour.
    DDCOLORKEY key{c.key, c.key};
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    // The background fits in 16 bits and differs from the keys and the source pixels, so finding
    // it afterwards proves that the pixel was skipped.
    Fill(target, [](int, int) { return 0x0777u; });
    ASSERT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Row(target, 0, 3), (std::vector<DWORD>{0x0011, 0x0777, 0x0013})) << c.bits << " bits";
    // Without the flag the key is an ordinary colour.
    ASSERT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Compared without a mask, so in the 0xFF000000 case the plain copy must carry the top byte
    // across as well.
    EXPECT_EQ(At(target, 1, 0), c.keyedPixel);
    source->Release();
    target->Release();
  }
}

TEST_F(BltTest, ConvertsBetweenSixteenAndThirtyTwoBits) {
  struct Case {
    int fromBits;
    DWORD from;
    DWORD to;  // colour bits only
  };
  // Worked through for 0x8410: red and blue are 10000, widened to 10000100 = 0x84, and green is
  // 100000, widened to 10000010 = 0x82. Going down, 0xFF8040 keeps red 31, green 32 and blue 8,
  // which pack to 0xFC08.
  const Case cases[] = {
      {16, 0xF800, 0xFF0000}, {16, 0x07E0, 0x00FF00}, {16, 0x001F, 0x0000FF},
      {16, 0x8410, 0x848284},  // channels widen by repeating their top bits
      {32, 0xFF8040, 0xFC08},  {32, 0x070307, 0x0000},  // bits below the 5/6-bit channels drop
  };
  for (const Case& c : cases) {
    IDirectDrawSurface* source = MakeOffScreen(m_directDraw, 1, 1, c.fromBits);
    IDirectDrawSurface* target = MakeOffScreen(m_directDraw, 1, 1, c.fromBits == 16 ? 32 : 16);
    Fill(source, [&](int, int) { return c.from; });
    ASSERT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // The mask leaves the unused top byte of a 32-bit result out of the comparison.
    EXPECT_EQ(At(target, 0, 0) & 0xFFFFFF, c.to) << std::hex << c.from;
    source->Release();
    target->Release();
  }
}

TEST_F(BltTest, EmptyReversedOrOutsideRectanglesFailAndDrawNothing) {
  IDirectDrawSurface* source = MakeOffScreen(m_directDraw, 8, 6);
  IDirectDrawSurface* target = MakeOffScreen(m_directDraw, 10, 8);
  Fill(source, Position);
  Fill(target, [](int, int) { return kUntouched; });
  struct Case {
    const char* what;
    RECT dest;
    RECT source;
  };
  // Each case spoils one rectangle and keeps the other valid, so the error can only come from the
  // named one. Rectangles that stick out are refused whole, not clipped: on the 10 by 8 target a
  // right edge of 11 is already too far.
  const Case cases[] = {
      {"empty destination", {2, 2, 2, 5}, {0, 0, 4, 4}},
      {"reversed destination", {5, 2, 2, 5}, {0, 0, 4, 4}},
      {"destination past the right", {7, 0, 11, 4}, {0, 0, 4, 4}},
      {"destination past the bottom", {0, 5, 4, 9}, {0, 0, 4, 4}},
      {"destination before the left", {-1, 0, 3, 4}, {0, 0, 4, 4}},
      {"empty source", {0, 0, 4, 4}, {3, 0, 3, 4}},
      {"reversed source", {0, 0, 4, 4}, {0, 4, 4, 0}},
      {"source past the right", {0, 0, 4, 4}, {5, 0, 9, 4}},
      {"source above the top", {0, 0, 4, 4}, {0, -2, 4, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(target->Blt(&c.dest, source, &c.source, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT) << c.what;
  }
  // Counted once after all the refusals, since a single stray pixel from any of them would remain
  // visible here.
  int touched = 0;
  surface_pixels::ForEach(target, [&](int, int, DWORD value) { touched += value != kUntouched; });
  EXPECT_EQ(touched, 0);
}

TEST_F(BltTest, OverlappingPartsOfOneSurfaceCopyAsIfReadFirst) {
  IDirectDrawSurface* surface = MakeOffScreen(m_directDraw, 6, 1);
  Fill(surface, Position);
  // The source covers columns 0 to 4 and the destination 1 to 5. Copying left to right in place
  // would read pixels already overwritten and smear column 0 over the whole row.
  RECT from{0, 0, 5, 1};
  RECT to{1, 0, 6, 1};
  ASSERT_EQ(surface->Blt(&to, surface, &from, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Row(surface, 0, 6), (std::vector<DWORD>{Position(0, 0), Position(0, 0), Position(1, 0), Position(2, 0),
                                                    Position(3, 0), Position(4, 0)}));
}

TEST_F(BltTest, RefusesWhatItCannotDo) {
  IDirectDrawSurface* source = MakeOffScreen(m_directDraw, 4, 4);
  IDirectDrawSurface* target = MakeOffScreen(m_directDraw, 4, 4);
  CountingSurface foreign;
  DDBLTFX effects;
  EXPECT_EQ(target->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
  // A surface that implements the interface but was not made by this DirectDraw is refused with
  // its own code, distinct from the one for a null source.
  EXPECT_EQ(target->Blt(nullptr, &foreign, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDOBJECT);
  EXPECT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_WAIT, &effects), DDERR_UNSUPPORTED);  // nothing reads them
  EXPECT_EQ(target->Blt(nullptr, source, nullptr, 0x10000000 /* unknown */, nullptr), DDERR_UNSUPPORTED);
  EXPECT_EQ(target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);  // no record
  EXPECT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_COLORFILL, &effects), DDERR_INVALIDPARAMS);  // a source
  DDBLTFX wrongSize;
  wrongSize.dwSize = 4;
  EXPECT_EQ(target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &wrongSize), DDERR_INVALIDPARAMS);
  // The lock blocks the surface both as source and as target. DDBLT_WAIT does not wait for an
  // unlock: the call returns busy at once.
  const DDSURFACEDESC locked = surface_pixels::Locked(source);
  EXPECT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(source->Blt(nullptr, target, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
  static_cast<void>(locked);
  source->Unlock(nullptr);
  // The same copy succeeds after the unlock, so the refusals above came from the lock alone.
  EXPECT_EQ(target->Blt(nullptr, source, nullptr, 0, nullptr), DD_OK);  // waiting is optional
}

}  // namespace
