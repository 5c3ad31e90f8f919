// Decoding a set ahead: LoadImageA gives, for every file of the set and in any order of asking, what
// reading the file then gives, on one worker or many; files it passes over are dropped, files not in
// the set are read as ever.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/decode_ahead.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/test_paths.h"

namespace {

using gdi_test::LoadBitmapFile;
using gdi_test::ReadBitmap;

// The picture of the file as read now; a null image when it does not load.
QImage Loaded(const std::string& path) {
  HBITMAP bitmap = LoadBitmapFile(path);
  if (bitmap == nullptr) return {};
  QImage pixels = ReadBitmap(bitmap);
  DeleteObject(bitmap);
  return pixels;
}

TEST(DecodeAheadTest, EveryFileLoadsAsReadingItWouldInAnyOrderOnAnyNumberOfWorkers) {
  QTemporaryDir folder;
  const std::string notBitmap = folder.filePath("text.bmp").toStdString();
  std::ofstream(notBitmap) << "not a bitmap";
  std::vector<std::string> set;
  for (int i = 1; i <= 12; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/samples/frame%02d.bmp", i);
    set.push_back(test_paths::SourceDir() + name);
  }
  set.insert(set.begin() + 3, notBitmap);
  set.insert(set.begin() + 5, folder.filePath("missing.bmp").toStdString());
  std::vector<QImage> expected;
  for (const std::string& path : set) expected.push_back(Loaded(path));
  const int handlesBefore = platform::testing::LiveGdiHandles();

  struct Case {
    const char* what;
    int workers;
    std::vector<int> asked;  // indexes into the set, in the order LoadImageA is called
  };
  const Case cases[] = {
      {"in order, one worker", 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"in order, four workers", 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"skipping ahead, then back", 3, {0, 9, 2, 10, 13, 11}},
      {"one file twice", 2, {4, 4, 5}},
  };
  platform::testing::SetSmallBitmapSetBytes(0);  // the samples are small
  for (const Case& c : cases) {
    SetBitmapDecodeWorkers(c.workers);
    {
      CBitmapDecodeAhead ahead(set);
      for (int index : c.asked) EXPECT_EQ(Loaded(set[index]), expected[index]) << c.what << ": file " << index;
    }
    EXPECT_EQ(platform::testing::LiveGdiHandles(), handlesBefore) << c.what;
  }
  SetBitmapDecodeWorkers(0);
  platform::testing::SetSmallBitmapSetBytes(std::nullopt);
  EXPECT_TRUE(expected[3].isNull());
  EXPECT_TRUE(expected[5].isNull());
}

}  // namespace
