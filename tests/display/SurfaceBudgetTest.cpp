// The memory budget of a sprite set: the bytes of a surface for each size and depth, the sum over
// files reckoned from their headers alone (a file that is no bitmap or is gone counts nothing), and
// the limit, half of the memory available and never more than 4 GiB, here from a file in place of
// the kernel's figures.
#include "display/SurfaceBudget.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/decode_ahead.h"
#include "platform/win32/internal/win32_testing.h"
#include "tests/support/BmpBytes.h"
#include "tests/support/PngBytes.h"
#include "tests/support/test_paths.h"

namespace {

std::string Sample(int number) {
  return test_paths::SourceDir() + "/samples/frame0" + std::to_string(number) + ".bmp";
}

TEST(SurfaceBudgetTest, ASurfaceTakesItsRowsPaddedToFourBytes) {
  struct Case {
    LONG width;
    LONG height;
    DWORD bits;
    std::uint64_t bytes;
  };
  const Case cases[] = {
      {48, 48, 32, 48 * 48 * 4},
      {48, 48, 16, 48 * 48 * 2},
      {3, 2, 16, 8 * 2},  // 6 bytes a row, padded to 8
      {5, 1, 24, 16},
      {1, 1, 32, 4},
      {16384, 16384, 32, std::uint64_t{1} << 30},
      {0, 10, 32, 0},
      {10, 0, 32, 0},
      {-4, 10, 32, 0},
      {10, -1, 16, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SurfaceBytes(c.width, c.height, c.bits), c.bytes) << c.width << " x " << c.height << " x " << c.bits;
  }
}

TEST(SurfaceBudgetTest, FilesCountWhatTheirHeadersAnnounceAndUnreadableOnesNothing) {
  QTemporaryDir folder;
  const std::string notBitmap = folder.filePath("text.bmp").toStdString();
  std::ofstream(notBitmap) << "not a bitmap";
  const std::string gone = folder.filePath("gone.bmp").toStdString();
  const std::vector<std::string> samples = {Sample(1), Sample(2), notBitmap, Sample(3), gone, Sample(4)};
  EXPECT_EQ(SurfaceBytesOfFiles(samples, 32), 4u * 9216);
  EXPECT_EQ(SurfaceBytesOfFiles(samples, 16), 4u * 4608);
  EXPECT_EQ(SurfaceBytesOfFiles({}, 32), 0u);
  // A 1 KB file that announces 16384 x 16384 pixels counts all of them.
  const std::string large = test_paths::SourceDir() + "/tests/data/large-rle8.bmp";
  EXPECT_EQ(SurfaceBytesOfFiles({large, large}, 32), std::uint64_t{2} << 30);
}

// A 16-bit PNG is decoded through a picture of 64 bits per pixel beside the one it ends in: the budget
// counts that of the largest files decoded at once, one per worker and one for the caller.
TEST(SurfaceBudgetTest, DecodingA16BitPngCountsItsWiderPictureForTheFilesDecodedAtOnce) {
  QTemporaryDir folder;
  const auto write16Bit = [&folder](const char* name, std::uint32_t side) {
    png_bytes::Bytes file = png_bytes::PngStart(side, side);
    file[24] = 16;  // the depth; the header check reads no checksum
    png_bytes::PutChunk(file, "IEND", {});
    const std::string path = folder.filePath(name).toStdString();
    bmp_bytes::Write(path, file);
    return path;
  };
  const std::string small = write16Bit("small.png", 100), large = write16Bit("large.png", 1000);
  SetBitmapDecodeWorkers(1);
  EXPECT_EQ(SurfaceBytesOfFiles({large}, 32), 1000u * 1000 * (4 + 8));
  EXPECT_EQ(SurfaceBytesOfFiles({small, large, Sample(1)}, 32),
            (1000u * 1000 + 100 * 100) * (4 + 8) + 9216);  // two decoded at once
  EXPECT_EQ(SurfaceBytesOfFiles({small, small, large}, 32), 1000u * 1000 * (4 + 8) + 100 * 100 * (4 + 4 + 8));
  SetBitmapDecodeWorkers(0);
}

TEST(SurfaceBudgetTest, TheLimitIsHalfOfTheMemoryAvailableAndAtMostFourGiB) {
  QTemporaryDir folder;
  const std::string memInfo = folder.filePath("meminfo").toStdString();
  struct Case {
    std::optional<std::uint64_t> availableKb;  // none: no such file
    std::uint64_t limit;
  };
  const Case cases[] = {
      {72, 36864},
      {71, 36352},
      {0, 0},
      {std::uint64_t{8} << 20, std::uint64_t{4} << 30},  // 8 GiB available: exactly the most
      {std::uint64_t{64} << 20, kMaxSurfaceBudget},
      {std::nullopt, kMaxSurfaceBudget},
  };
  for (const Case& c : cases) {
    std::remove(memInfo.c_str());
    if (c.availableKb) std::ofstream(memInfo) << "MemTotal: 100000000 kB\nMemAvailable: " << *c.availableKb << " kB\n";
    platform::testing::SetMemInfoPath(memInfo);
    EXPECT_EQ(SurfaceBudgetLimit(), c.limit) << c.availableKb.value_or(0);
  }
  platform::testing::SetMemInfoPath(std::nullopt);
}

}  // namespace
