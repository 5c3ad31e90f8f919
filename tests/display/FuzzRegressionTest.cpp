// Inputs that the bitmap fuzzer (fuzz/bitmap_fuzzer.cpp) turned up, kept in tests/data/fuzz-regressions/:
// each one goes the open command's way, LoadImageA and then CSurfaceLoader onto a 16- and a 32-bit
// display, and must hold what the fuzzer checks: a bitmap of positive size, a surface exactly that
// size or none at all when the file is refused, black as the colour key, pixel (0, 0) kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "display/SurfaceLoader.h"
#include "platform/gdi/gdi.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/support/test_paths.h"

namespace {

using display_test::TestDisplay;

std::vector<std::string> RegressionInputs() {
  std::vector<std::string> files;
  const std::filesystem::path folder = std::filesystem::path(test_paths::SourceDir()) / "tests/data/fuzz-regressions";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".bmp") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct Bitmap {
  bool loaded = false;
  LONG width = 0;
  LONG height = 0;
};

Bitmap ReadBitmap(const std::string& file) {
  Bitmap result;
  HANDLE handle = LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (handle == nullptr) return result;
  BITMAP info{};
  EXPECT_EQ(GetObjectA(static_cast<HGDIOBJ>(handle), sizeof info, &info), static_cast<int>(sizeof info));
  DeleteObject(static_cast<HGDIOBJ>(handle));
  result.loaded = true;
  result.width = info.bmWidth;
  result.height = info.bmHeight;
  return result;
}

class FuzzRegressionTest : public ::testing::TestWithParam<int> {};

TEST_P(FuzzRegressionTest, EveryKeptInputLoadsAsTheFuzzerDemands) {
  const int bits = GetParam();
  TestDisplay display(bits);
  ASSERT_TRUE(display.ready());
  const std::vector<std::string> files = RegressionInputs();
  ASSERT_FALSE(files.empty()) << "tests/data/fuzz-regressions/ holds no .bmp file";

  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const Bitmap bitmap = ReadBitmap(file);
    CSurfaceLoader loader;
    IDirectDrawSurface* surface = display.Keep(loader.LoadSurface(display.directDraw(), file.c_str()));
    if (!bitmap.loaded) {
      EXPECT_EQ(surface, nullptr);
      continue;
    }
    EXPECT_GT(bitmap.width, 0);
    EXPECT_GT(bitmap.height, 0);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(loader.GetSurfaceWidth(surface), bitmap.width);
    EXPECT_EQ(loader.GetSurfaceHeight(surface), bitmap.height);

    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, static_cast<DWORD>(bits));
    const DWORD key = desc.ddckCKSrcBlt.dwColorSpaceLowValue;
    EXPECT_EQ(desc.ddckCKSrcBlt.dwColorSpaceHighValue, key);
    EXPECT_EQ(key & (bits == 16 ? 0xFFFFFFFFu : 0x00FFFFFFu), 0u) << "black must key to the value 0";

    const DWORD before = loader.MatchColor(surface, CLR_INVALID);
    EXPECT_EQ(loader.MatchColor(surface, RGB(0, 0, 0)), key);
    EXPECT_EQ(loader.MatchColor(surface, CLR_INVALID), before) << "finding the key changed pixel (0, 0)";
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, FuzzRegressionTest, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Bit"; });

}  // namespace
