// The open command's memory check on the running program: a chosen set whose surfaces would not fit
// the memory budget is refused with a message before anything of it is decoded, and the earlier set
// stays as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <optional>

#include "platform/win32/internal/win32_testing.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;

using SpriteSetFitsMemoryTest = ViewerTest;

// A set is checked against the memory budget before anything of it is decoded. Four 48 x 48 samples
// take 4 x 9216 bytes as 32-bit surfaces; a file that is no bitmap counts nothing. The budget is half
// of MemAvailable, here from a file in place of the kernel's.
TEST_F(SpriteSetFitsMemoryTest, ASetOverTheMemoryBudgetIsRefusedWithNothingChangedAndOneJustWithinItLoads) {
  QTemporaryDir folder;
  const std::string memInfo = folder.filePath("meminfo").toStdString();
  const std::string notBitmap = folder.filePath("text.bmp").toStdString();
  std::ofstream(notBitmap) << "not a bitmap";
  platform::testing::SetMemInfoPath(memInfo);
  MessageBoxCapture boxes;
  ASSERT_TRUE(StartActive());
  LoadSamples(3);
  View()->ApplyKey(VK_SPACE);
  View()->m_playList.cursor = 2;
  const std::vector<std::string> earlier = LoadedNames();
  const std::vector<std::string> chosen = {SamplePath(9), SamplePath(10), notBitmap, SamplePath(11), SamplePath(12)};

  struct Case {
    int availableKb;
    LONG taken;
  };
  const Case cases[] = {{71, 0}, {72, 1}};  // a limit of 36352 bytes, then 36864: exactly what is needed
  for (const Case& c : cases) {
    std::ofstream(memInfo) << "MemTotal: 8000000 kB\nMemAvailable: " << c.availableKb << " kB\n";
    boxes.clear();
    const LONG taken = View()->TakeSpriteNames(chosen);
    ASSERT_EQ(taken, c.taken) << c.availableKb;
    if (taken == 0) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text,
                "고른 그림들이 너무 커서 한꺼번에 담을 수 없습니다. 필요한 메모리 1 MB, 한도 0 MB. 더 적게 골라 "
                "주십시오.");
      EXPECT_EQ(boxes[0].caption, "화일열기");
      EXPECT_EQ(boxes[0].owner, View()->m_hWnd);
      EXPECT_EQ(LoadedNames(), earlier);
      EXPECT_EQ(View()->m_animating, 1);
      EXPECT_EQ(View()->m_playList.cursor, 2);
      EXPECT_NE(View()->m_sprites[2].surface, nullptr);
      EXPECT_EQ(LiveDirectDrawSurfaces(), 3 + kScreenSurfaces);
    } else {
      EXPECT_TRUE(boxes.empty());
      View()->LoadSprites();
      EXPECT_EQ(View()->m_fileCount, 5);
      EXPECT_EQ(LiveDirectDrawSurfaces(), 4 + kScreenSurfaces);
    }
  }
  platform::testing::SetMemInfoPath(std::nullopt);
}

// Five 1 KB files that each announce 16384 x 16384 pixels would take 5 GiB of surfaces: more than the
// budget ever allows, whatever the machine has.
TEST_F(SpriteSetFitsMemoryTest, TinyFilesAnnouncingHugePicturesAreRefusedBeforeAnyIsDecoded) {
  QTemporaryDir folder;
  std::vector<std::string> names;
  for (int i = 0; i < 5; ++i) {
    names.push_back(folder.filePath(QString("r%1.bmp").arg(i)).toStdString());
    QFile::copy(QString::fromStdString(test_paths::SourceDir() + "/tests/data/large-rle8.bmp"),
                QString::fromStdString(names.back()));
  }
  MessageBoxCapture boxes;
  ASSERT_TRUE(StartActive());
  LoadSamples(2);
  EXPECT_EQ(View()->TakeSpriteNames(names), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("고른 그림들이 너무 커서 한꺼번에 담을 수 없습니다. 필요한 메모리 5120 MB, 한도 ", 0), 0u)
      << boxes[0].text;
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{SamplePath(1), SamplePath(2)}));
  EXPECT_EQ(LiveDirectDrawSurfaces(), 2 + kScreenSurfaces);
}

}  // namespace
