// Pixel memory shared between bitmaps and surfaces: a writer un-shares before it writes, the last holder
// frees, and a copy is made only when a holder writes memory that another holds. Every order in which
// a bitmap decoded ahead and the surfaces it was copied into are written, let go and drawn on shows
// what the same order shows with a bitmap read from its file, with the copies the rules call for and
// none in the program's own order; a copy that finds no memory fails as out of memory and loses nothing.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/decode_ahead.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "platform/gdi/internal/pixel_memory.h"
#include "tests/platform/ddraw/SurfacePixels.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/BmpBytes.h"

namespace {

using platform::PixelMemory;
using platform::testing::LivePixelMemory;
using platform::testing::PixelMemoryCopies;

TEST(PixelMemoryTest, AWriterUnSharesAndTheLastHolderFrees) {
  const long live = LivePixelMemory();
  const long copies = PixelMemoryCopies();
  PixelMemory first = PixelMemory::Allocate(16);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.Bytes(), 16u);
  EXPECT_EQ(std::vector<std::uint8_t>(first.ReadableBits(), first.ReadableBits() + 16), std::vector<std::uint8_t>(16, 0));
  first.WritableBits()[3] = 7;

  PixelMemory second = first;  // shared: nothing copied
  EXPECT_TRUE(first.IsShared());
  EXPECT_TRUE(second.IsShared());
  EXPECT_EQ(second.ReadableBits(), first.ReadableBits());
  EXPECT_EQ(LivePixelMemory() - live, 1);
  EXPECT_EQ(PixelMemoryCopies() - copies, 0);

  ASSERT_TRUE(second.Unshare());
  EXPECT_NE(second.ReadableBits(), first.ReadableBits());
  EXPECT_EQ(std::memcmp(second.ReadableBits(), first.ReadableBits(), 16), 0);
  EXPECT_FALSE(first.IsShared());
  EXPECT_FALSE(second.IsShared());
  EXPECT_EQ(LivePixelMemory() - live, 2);
  EXPECT_EQ(PixelMemoryCopies() - copies, 1);
  second.WritableBits()[3] = 9;
  EXPECT_EQ(first.ReadableBits()[3], 7);

  ASSERT_TRUE(first.Unshare());  // alone: nothing to copy
  EXPECT_EQ(PixelMemoryCopies() - copies, 1);

  PixelMemory third = first;
  first = {};  // lets go; the other holder keeps the memory
  EXPECT_FALSE(third.IsShared());
  EXPECT_EQ(third.ReadableBits()[3], 7);
  EXPECT_EQ(LivePixelMemory() - live, 2);
  third = {};
  second = {};
  EXPECT_EQ(LivePixelMemory() - live, 0);
  EXPECT_EQ(PixelMemory::Allocate(0).Bytes(), 1u);
}

TEST(PixelMemoryTest, ACopyThatFindsNoMemoryFailsAndKeepsWhatItHeld) {
  PixelMemory first = PixelMemory::Allocate(8);
  first.WritableBits()[0] = 5;
  PixelMemory second = first;
  platform::testing::SetPixelMemoryRunsOut(true);
  EXPECT_FALSE(PixelMemory::Allocate(8));
  EXPECT_FALSE(second.Unshare());
  platform::testing::SetPixelMemoryRunsOut(false);
  EXPECT_EQ(second.ReadableBits(), first.ReadableBits());
  EXPECT_EQ(second.ReadableBits()[0], 5);
  EXPECT_TRUE(second.IsShared());
}

// A write by one of several holders would show in the others: checked builds stop it, and let the
// holder write once it has un-shared.
TEST(PixelMemoryDeathTest, AWriteWhileAnotherHolderHoldsTheMemoryStopsACheckedBuild) {
#ifndef VANTO_CHECKED
  GTEST_SKIP() << "only checked builds (Debug, the sanitizers) check the writer";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  PixelMemory first = PixelMemory::Allocate(8);
  PixelMemory second = first;
  EXPECT_DEATH(second.WritableBits(), "written while another holder holds it too");
  ASSERT_TRUE(second.Unshare());
  EXPECT_NE(second.WritableBits(), first.WritableBits());
#endif
}

// One step of an order in which a bitmap, the memory context it is selected into and two surfaces it
// may be copied into whole (A and B) are used. A's context stays lent between steps that draw through it.
enum class Step {
  CopyIntoA,       // the whole bitmap into A through A's context
  DrawOnA,         // a pixel through A's context
  ReleaseDCOfA,
  LockAndWriteA,   // a pixel through a lock
  BltOntoA,        // a corner from another surface
  ReleaseA,        // A goes
  CopyIntoB,       // the whole bitmap into B, its context given back
  DrawIntoBitmap,  // a pixel through the memory context
  DeleteDC,        // the memory context goes, the bitmap is no longer selected
  DeleteObject,    // the bitmap goes
};

class PixelSharingTest : public surface_pixels::WindowlessDirectDrawTest {
 protected:
  static constexpr int kWidth = 37;  // rows of a 24- and an 8-bit file both padded
  static constexpr int kHeight = 9;

  void TearDown() override {
    platform::testing::SetPixelMemoryRunsOut(false);
    platform::testing::SetSmallBitmapSetBytes(std::nullopt);
    SetBitmapDecodeWorkers(0);
    WindowlessDirectDrawTest::TearDown();
  }

  struct Outcome {
    std::vector<DWORD> pixels;  // A's, B's and the bitmap's at the end, of those still there
    long copies;
  };

  // Takes the steps with this bitmap, then reads what is left.
  Outcome Run(HBITMAP bitmap, const std::vector<Step>& steps) {
    m_bitmap = bitmap;
    m_memory = CreateCompatibleDC(nullptr);
    SelectObject(m_memory, m_bitmap);
    m_a = surface_pixels::MakeOffScreen(m_directDraw, kWidth, kHeight, 32);
    m_b = surface_pixels::MakeOffScreen(m_directDraw, kWidth, kHeight, 32);
    const long before = PixelMemoryCopies();
    for (Step step : steps) Take(step);
    GiveBackA();
    Outcome outcome{{}, PixelMemoryCopies() - before};
    for (IDirectDrawSurface* surface : {m_a, m_b}) {
      if (surface == nullptr) continue;
      surface_pixels::ForEach(surface, [&](int, int, DWORD value) { outcome.pixels.push_back(value); });
      surface->Release();
    }
    if (m_memory != nullptr) {
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) outcome.pixels.push_back(GetPixel(m_memory, x, y));
      }
      DeleteDC(m_memory);
    } else if (m_bitmap != nullptr) {
      const QImage own = gdi_test::ReadBitmap(m_bitmap);
      for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) outcome.pixels.push_back(own.pixel(x, y));
      }
    }
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    m_a = m_b = nullptr;
    m_memory = nullptr;
    m_bitmap = nullptr;
    return outcome;
  }

 private:
  HDC LendA() {
    if (m_aDC == nullptr) {
      EXPECT_EQ(m_a->GetDC(&m_aDC), DD_OK);
    }
    return m_aDC;
  }
  void GiveBackA() {
    if (m_aDC != nullptr) m_a->ReleaseDC(m_aDC);
    m_aDC = nullptr;
  }

  void Take(Step step) {
    switch (step) {
      case Step::CopyIntoA:
        EXPECT_TRUE(StretchBlt(LendA(), 0, 0, kWidth, kHeight, m_memory, 0, 0, kWidth, kHeight, SRCCOPY));
        break;
      case Step::DrawOnA:
        EXPECT_NE(SetPixel(LendA(), 0, 0, RGB(200, 100, 50)), CLR_INVALID);
        break;
      case Step::ReleaseDCOfA:
        GiveBackA();
        break;
      case Step::LockAndWriteA: {
        GiveBackA();
        const DDSURFACEDESC desc = surface_pixels::Locked(m_a);
        surface_pixels::Write(desc, 1, 0, 0x123456);
        m_a->Unlock(nullptr);
        break;
      }
      case Step::BltOntoA: {
        GiveBackA();
        IDirectDrawSurface* other = surface_pixels::MakeOffScreen(m_directDraw, 2, 2, 32);
        surface_pixels::Fill(other, [](int x, int y) { return DWORD(0x010203 * (x + 2 * y + 1)); });
        RECT corner{3, 3, 5, 5};
        EXPECT_EQ(m_a->Blt(&corner, other, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        other->Release();
        break;
      }
      case Step::ReleaseA:
        GiveBackA();
        m_a->Release();
        m_a = nullptr;
        break;
      case Step::CopyIntoB: {
        HDC dc = nullptr;
        EXPECT_EQ(m_b->GetDC(&dc), DD_OK);
        EXPECT_TRUE(StretchBlt(dc, 0, 0, kWidth, kHeight, m_memory, 0, 0, kWidth, kHeight, SRCCOPY));
        m_b->ReleaseDC(dc);
        break;
      }
      case Step::DrawIntoBitmap:
        EXPECT_NE(SetPixel(m_memory, 2, 1, RGB(10, 20, 30)), CLR_INVALID);
        break;
      case Step::DeleteDC:
        EXPECT_TRUE(::DeleteDC(m_memory));
        m_memory = nullptr;
        break;
      case Step::DeleteObject:
        EXPECT_TRUE(::DeleteObject(m_bitmap));
        m_bitmap = nullptr;
        break;
    }
  }

  HBITMAP m_bitmap = nullptr;
  HDC m_memory = nullptr;
  IDirectDrawSurface* m_a = nullptr;
  IDirectDrawSurface* m_b = nullptr;
  HDC m_aDC = nullptr;
};

TEST_F(PixelSharingTest, EveryOrderShowsWhatABitmapReadFromItsFileShowsAndCopiesOnlyWhenAHolderWritesShared) {
  QTemporaryDir folder;
  const std::string trueColor = folder.filePath("true.bmp").toStdString();  // decodes into surface form
  const std::string palette = folder.filePath("palette.bmp").toStdString();   // copied into it
  bmp_bytes::Write(trueColor, bmp_bytes::Make(kWidth, kHeight, [](int x, int y) { return 0x10305u * x + 0x70503u * y; }));
  bmp_bytes::Write(palette, bmp_bytes::MakePalette(kWidth, kHeight));

  using enum Step;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    long copies;  // with the bitmap decoded ahead
  };
  const Case cases[] = {
      {"the program's order, then the colour key's drawing and lock",
       {CopyIntoA, ReleaseDCOfA, DeleteDC, DeleteObject, DrawOnA, ReleaseDCOfA, LockAndWriteA},
       0},
      {"A drawn on while the bitmap lives", {CopyIntoA, DrawOnA, ReleaseDCOfA, DeleteDC, DeleteObject}, 1},
      {"A locked while the bitmap lives", {CopyIntoA, ReleaseDCOfA, LockAndWriteA, DeleteDC, DeleteObject}, 1},
      {"A blitted onto while the bitmap lives", {CopyIntoA, BltOntoA, DeleteDC, DeleteObject}, 1},
      {"the bitmap drawn into while A shares it, then A locked", {CopyIntoA, DrawIntoBitmap, LockAndWriteA, DeleteDC, DeleteObject}, 1},
      {"A goes first, then the bitmap is drawn into", {CopyIntoA, ReleaseA, DrawIntoBitmap, DeleteDC, DeleteObject}, 0},
      {"the bitmap goes while A's context is lent, then A drawn on", {CopyIntoA, DeleteDC, DeleteObject, DrawOnA}, 0},
      {"A and B share it, A is locked, the bitmap goes", {CopyIntoA, CopyIntoB, LockAndWriteA, DeleteDC, DeleteObject}, 1},
      {"A and B share it, A is locked, the bitmap is drawn into", {CopyIntoA, CopyIntoB, LockAndWriteA, DrawIntoBitmap}, 2},
      {"the bitmap drawn into before the copy", {DrawIntoBitmap, CopyIntoA, DrawOnA, LockAndWriteA}, 0},
      {"the bitmap outlives both surfaces", {CopyIntoA, CopyIntoB, ReleaseA}, 0},
  };
  platform::testing::SetSmallBitmapSetBytes(0);
  SetBitmapDecodeWorkers(2);
  for (const std::string& path : {trueColor, palette}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(path + ", " + c.what);
      const Outcome expected = Run(gdi_test::LoadBitmapFile(path), c.steps);
      EXPECT_EQ(expected.copies, 0);  // a bitmap read from its file is never shared

      const long live = LivePixelMemory();
      {
        CBitmapDecodeAhead ahead({path});
        platform::testing::WaitForBitmapDecodeAhead();
        const Outcome outcome = Run(gdi_test::LoadBitmapFile(path), c.steps);
        EXPECT_EQ(outcome.pixels, expected.pixels);
        EXPECT_EQ(outcome.copies, c.copies);
      }
      EXPECT_EQ(LivePixelMemory(), live);  // the last holder freed it
    }
  }
}

TEST_F(PixelSharingTest, ACopyThatFindsNoMemoryFailsAsOutOfMemoryAndLosesNoPicture) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("true.bmp").toStdString();
  bmp_bytes::Write(path, bmp_bytes::Make(kWidth, kHeight, [](int x, int y) { return 0x10305u * x + 0x70503u * y; }));
  HBITMAP read = gdi_test::LoadBitmapFile(path);
  const QImage picture = gdi_test::ReadBitmap(read);
  DeleteObject(read);

  platform::testing::SetSmallBitmapSetBytes(0);
  CBitmapDecodeAhead ahead({path});
  platform::testing::WaitForBitmapDecodeAhead();
  HBITMAP bitmap = gdi_test::LoadBitmapFile(path);
  HDC memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, bitmap);
  IDirectDrawSurface* surface = surface_pixels::MakeOffScreen(m_directDraw, kWidth, kHeight, 32);
  IDirectDrawSurface* other = surface_pixels::MakeOffScreen(m_directDraw, kWidth, kHeight, 32);
  HDC dc = nullptr;
  ASSERT_EQ(surface->GetDC(&dc), DD_OK);
  const long shared = platform::testing::SurfaceFormsHandedOver();
  EXPECT_TRUE(StretchBlt(dc, 0, 0, kWidth, kHeight, memory, 0, 0, kWidth, kHeight, SRCCOPY));
  EXPECT_EQ(platform::testing::SurfaceFormsHandedOver() - shared, 1);

  // Every write to the shared picture needs a copy, and there is no memory for one.
  platform::testing::SetPixelMemoryRunsOut(true);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_FALSE(StretchBlt(dc, 0, 0, 2, 2, memory, 0, 0, 1, 1, SRCCOPY));
  EXPECT_EQ(SetPixel(memory, 0, 0, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_FALSE(TextOutA(memory, 0, 0, "a", 1));
  surface->ReleaseDC(dc);
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_OUTOFMEMORY);
  EXPECT_EQ(surface->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr), DDERR_OUTOFMEMORY);
  platform::testing::SetPixelMemoryRunsOut(false);

  // Both still show the picture, and write once there is memory again.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const QRgb expected = picture.pixel(x, y);
      ASSERT_EQ(GetPixel(memory, x, y), RGB(qRed(expected), qGreen(expected), qBlue(expected))) << x << ", " << y;
      ASSERT_EQ(surface_pixels::At(surface, x, y), expected & 0x00FFFFFFu) << x << ", " << y;
    }
  }
  EXPECT_EQ(SetPixel(memory, 0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(surface->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  other->Release();
  surface->Release();
  DeleteDC(memory);
  DeleteObject(bitmap);
}

}  // namespace
