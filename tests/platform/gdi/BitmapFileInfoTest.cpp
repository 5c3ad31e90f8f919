// What a BMP file announces, read from its headers alone: for every file the size LoadImageA loads
// (or a refusal wherever LoadImageA gives null), and nothing opened but a regular file, so that a
// named pipe without a writer is refused at once instead of waited on.
#include "platform/gdi/bitmap_file_info.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/support/BmpBytes.h"
#include "tests/support/test_paths.h"

namespace {

struct Size {
  LONG width;
  LONG height;
  bool operator==(const Size&) const = default;
};

std::optional<Size> Announced(const std::string& path) {
  Size size{-1, -1};
  if (!GetBitmapFileDimensions(path.c_str(), &size.width, &size.height)) return std::nullopt;
  return size;
}

std::optional<Size> Loaded(const std::string& path) {
  HANDLE image = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  if (image == nullptr) return std::nullopt;
  auto* bitmap = static_cast<HBITMAP>(image);
  BITMAP info;
  GetObjectA(bitmap, sizeof info, &info);
  DeleteObject(bitmap);
  return Size{info.bmWidth, info.bmHeight};
}

TEST(BitmapFileInfoTest, EveryFileAnnouncesTheSizeItLoadsAtOrIsRefusedAsItsLoadIs) {
  QTemporaryDir folder;
  const auto path = [&](const char* name) { return folder.filePath(name).toStdString(); };
  const auto pixel = [](int x, int y) { return static_cast<std::uint32_t>(x * 40 << 16 | y * 40 << 8); };
  std::vector<std::uint8_t> truncated = bmp_bytes::Make(6, 4, pixel);
  truncated.resize(truncated.size() - 10);
  bmp_bytes::Write(path("bottom-up.bmp"), bmp_bytes::Make(5, 3, pixel));
  bmp_bytes::Write(path("top-down.bmp"), bmp_bytes::Make(5, 3, pixel, 32, true));
  bmp_bytes::Write(path("truncated.bmp"), truncated);
  std::ofstream(path("text.bmp")) << "not a bitmap";
  std::ofstream(path("empty.bmp"));
  struct Case {
    std::string path;
    std::optional<Size> size;
  };
  const Case cases[] = {
      {test_paths::SourceDir() + "/samples/frame01.bmp", Size{48, 48}},
      {path("bottom-up.bmp"), Size{5, 3}},
      {path("top-down.bmp"), Size{5, 3}},  // rows running down still make a positive height
      {path("truncated.bmp"), std::nullopt},
      {path("text.bmp"), std::nullopt},
      {path("empty.bmp"), std::nullopt},
      {path("gone.bmp"), std::nullopt},
      {folder.path().toStdString(), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Announced(c.path), c.size) << c.path;
    EXPECT_EQ(Loaded(c.path), c.size) << c.path;
  }
}

TEST(BitmapFileInfoTest, ANamedPipeOrAMissingArgumentIsRefusedWithoutWaiting) {
  QTemporaryDir folder;
  const std::string pipe = folder.filePath("frames.fifo").toStdString();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(Announced(pipe), std::nullopt);  // opening it for reading would block: the test would hang
  const std::string sample = test_paths::SourceDir() + "/samples/frame01.bmp";
  LONG width = 7;
  LONG height = 7;
  EXPECT_FALSE(GetBitmapFileDimensions(nullptr, &width, &height));
  EXPECT_FALSE(GetBitmapFileDimensions(sample.c_str(), nullptr, &height));
  EXPECT_FALSE(GetBitmapFileDimensions(sample.c_str(), &width, nullptr));
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 7);
}

}  // namespace
