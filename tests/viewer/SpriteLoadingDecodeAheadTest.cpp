// A set decoded ahead on workers while it loads into the running program: whatever the number of
// workers, the rows, pixels, sizes, failures and debug texts are those of a load one file after the
// other.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/gdi/decode_ahead.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;

using SpriteLoadingDecodeAheadTest = ViewerTest;

// Decoding ahead on several workers changes nothing that a load shows: the same rows in the same
// order, the same pixels and sizes, the same failures and the same debug texts in the same order.
TEST_F(SpriteLoadingDecodeAheadTest, ASetDecodedAheadLoadsExactlyAsOneFileAfterTheOther) {
  QTemporaryDir folder;
  const std::string notBitmap = folder.filePath("frame04x.bmp").toStdString();
  std::ofstream(notBitmap) << "not a bitmap";
  std::vector<std::string> names;
  for (int i = 12; i >= 1; --i) names.push_back(SamplePath(i));
  names.push_back(notBitmap);
  names.push_back(folder.filePath("gone.bmp").toStdString());
  ASSERT_TRUE(StartActive());

  struct Load {
    std::vector<std::string> names;
    std::vector<Pixels> pixels;  // empty for a row without a surface
    std::vector<LONG> sizes;
    std::string debugOutput;
  };
  const auto load = [&](std::optional<std::uint64_t> smallSet, int workers) {
    platform::testing::SetSmallBitmapSetBytes(smallSet);
    SetBitmapDecodeWorkers(workers);
    debugOutput.clear();
    platform::testing::FailDDrawCall(platform::testing::DDrawCall::CreateSurface, 5, DDERR_OUTOFMEMORY);
    LoadNames(names);
    Load result{LoadedNames(), {}, {}, debugOutput};
    for (int i = 0; i < View()->m_fileCount; ++i) {
      const SpriteEntry& row = View()->m_sprites[i];
      result.pixels.push_back(row.surface != nullptr ? Read(row.surface) : Pixels{});
      result.sizes.push_back(row.width);
      result.sizes.push_back(row.height);
    }
    return result;
  };
  const Load oneByOne = load(std::numeric_limits<std::uint64_t>::max(), 0);
  EXPECT_EQ(oneByOne.debugOutput, "CreateSurface failed\n");
  EXPECT_EQ(LiveDirectDrawSurfaces(), 11 + kScreenSurfaces);
  for (int workers : {1, 4, 16}) {
    const Load ahead = load(0, workers);
    EXPECT_EQ(ahead.names, oneByOne.names) << workers;
    EXPECT_EQ(ahead.sizes, oneByOne.sizes) << workers;
    EXPECT_EQ(ahead.debugOutput, oneByOne.debugOutput) << workers;
    ASSERT_EQ(ahead.pixels.size(), oneByOne.pixels.size());
    for (std::size_t i = 0; i < ahead.pixels.size(); ++i) {
      EXPECT_EQ(ahead.pixels[i].values, oneByOne.pixels[i].values) << workers << ": row " << i;
    }
    EXPECT_EQ(LiveDirectDrawSurfaces(), 11 + kScreenSurfaces);
  }
  platform::testing::SetSmallBitmapSetBytes(std::nullopt);
  SetBitmapDecodeWorkers(0);
}

}  // namespace
