// Animated pictures opened as sets, on the running program, from files other programs made
// (ImageMagick's GIF, img2webp's WebP) or put together chunk by chunk (animated PNG): every frame a row with its
// duration, played and shown on the overlay at that duration; the frames past 100 left out and said
// once; a canvas over the budget or beyond the largest picture refused with the earlier set kept; a
// damaged GIF and a WebP cut short keep the frames before, a damaged animated PNG becomes its default
// picture; a rewritten file reloads the whole set.
#include <gtest/gtest.h>

#include <QFile>

#include "tests/platform/gdi/AnimationTestSupport.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;
using animation_test::ApngChunks;
using animation_test::ApngFrameLayout;
using animation_test::Pattern;
using animation_test::PngFile;
using animation_test::ToolFolder;

class AnimatedSetTest : public ViewerTest {
 protected:
  // ImageMagick's GIF of 16 x 12 frames, red, blue, green, ..., each shown for its hundredths.
  void MakeGif(const QString& name, const std::vector<int>& hundredths) {
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)};
    QStringList arguments;
    for (std::size_t i = 0; i < hundredths.size(); ++i) {
      const QString frame = QStringLiteral("f%1.png").arg(i % 3);
      if (i < 3) {
        ASSERT_TRUE(folder.Save(Pattern(16, 12, colours[i]), frame));
      }
      arguments << "-delay" << QString::number(hundredths[i]) << frame;
    }
    ASSERT_TRUE(folder.Run("convert", arguments << name + ".tmp.gif"));
    // Renamed into place, as a program saves, so that a watch sees one whole file.
    ASSERT_TRUE(std::rename(folder.PathBytes(name + ".tmp.gif").c_str(), folder.PathBytes(name).c_str()) == 0);
  }

  // img2webp's lossless WebP of 12 x 10 frames, each shown for its milliseconds.
  void MakeWebP(const QString& name, const std::vector<int>& milliseconds) {
    QStringList arguments = {"-lossless", "-loop", "0"};
    for (int i = 0; i < static_cast<int>(milliseconds.size()); ++i) {
      const QString frame = QStringLiteral("in-%1.png").arg(i);
      ASSERT_TRUE(folder.Save(Pattern(12, 10, qRgb(60 * i, 200, 40), i + 2), frame));
      arguments << "-d" << QString::number(milliseconds[static_cast<std::size_t>(i)]) << frame;
    }
    ASSERT_TRUE(folder.Run("img2webp", arguments << "-o" << name));
  }

  static std::vector<LONG> PlayList() {
    return std::vector<LONG>(View()->m_playList.entries, View()->m_playList.entries + View()->m_playList.count);
  }

  static std::vector<LONG> Durations() {
    std::vector<LONG> durations;
    for (int i = 0; i < View()->m_fileCount; ++i) durations.push_back(View()->m_sprites[i].duration);
    return durations;
  }

  ToolFolder folder;
};

TEST_F(AnimatedSetTest, AGifOpensAsItsFramesWithTheirDurationsPlayedAndShown) {
  ANIMATION_NEEDS_TOOLS("convert");
  MakeGif("walk.gif", {10, 25, 40});
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({folder.PathBytes("walk.gif")}, SubFolders::Left);
  CVantoView& view = *View();
  ASSERT_EQ(view.m_fileCount, 3);
  EXPECT_EQ(view.m_playList.count, 3);
  for (int i = 0; i < 3; ++i) {
    const SpriteEntry& row = view.m_sprites[i];
    EXPECT_EQ(row.name, folder.PathBytes("walk.gif"));
    EXPECT_EQ(row.source.kind, FrameSourceKind::AnimationFrame);
    EXPECT_EQ(row.source.frame, i);
    EXPECT_EQ(row.index, i);
    EXPECT_EQ(row.width, 16);
    EXPECT_EQ(row.height, 12);
    ASSERT_NE(row.surface, nullptr);
  }
  EXPECT_EQ(Durations(), (std::vector<LONG>{100, 250, 400}));
  // Each frame its own picture: red, blue, green at its centre.
  EXPECT_NE(Read(view.m_sprites[0].surface).At(8, 6), Read(view.m_sprites[1].surface).At(8, 6));
  EXPECT_NE(Read(view.m_sprites[1].surface).At(8, 6), Read(view.m_sprites[2].surface).At(8, 6));
  EXPECT_EQ(LiveDirectDrawSurfaces(), 3 + kScreenSurfaces);

  // Paused on the first frame; played, the second shows once the first's 100 ms are over.
  view.ApplyKey(VK_SPACE);
  ASSERT_EQ(view.RenderFrame(), 1);
  EXPECT_EQ(view.m_playList.cursor, 0);
  platform::testing::SetPerformanceCounter(std::int64_t{100} * 1000 + 4);
  ASSERT_EQ(view.RenderFrame(), 1);
  ASSERT_EQ(view.m_playList.cursor, 1);
  const SpriteEntry& row = view.m_sprites[1];
  OverlayValues values{row.name, 16, 12, 3, 1, 3, 1, 250, "", true, true};
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values), {row.surface, 320 - 8, 240 - 6})));
}

TEST_F(AnimatedSetTest, AWebPOpensAsItsFramesWithTheirDurations) {
  ANIMATION_NEEDS_TOOLS("img2webp");
  MakeWebP("walk.webp", {70, 100, 130});
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({folder.PathBytes("walk.webp")}, SubFolders::Left);
  ASSERT_EQ(View()->m_fileCount, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(View()->m_sprites[i].source.kind, FrameSourceKind::AnimationFrame);
    EXPECT_EQ(View()->m_sprites[i].width, 12);
    EXPECT_NE(View()->m_sprites[i].surface, nullptr);
  }
  EXPECT_EQ(Durations(), (std::vector<LONG>{70, 100, 130}));
  EXPECT_EQ(View()->CurrentFrameDelay(), 70);
}

TEST_F(AnimatedSetTest, FramesPastAHundredAreLeftOutAndSaidOnce) {
  ANIMATION_NEEDS_TOOLS("convert");
  MakeGif("long.gif", std::vector<int>(103, 5));
  ASSERT_TRUE(StartActive());
  MessageBoxCapture boxes;
  View()->OpenFilesAndFolders({folder.PathBytes("long.gif"), SamplePath(1)}, SubFolders::Left);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("처음 100개를 읽고 나머지 4개는 뺍니다"), std::string::npos) << boxes[0].text;
  ASSERT_EQ(View()->m_fileCount, 100);
  EXPECT_EQ(View()->m_sprites[99].source.frame, 99);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 100 + kScreenSurfaces);

  // Loaded again, the set does not say it again.
  View()->ReloadSet();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(View()->m_fileCount, 100);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 100 + kScreenSurfaces);
}

// A canvas over the budget, or larger than a picture may be (which no budget would show), is refused
// with its own message before anything is decoded, and the earlier set stays.
TEST_F(AnimatedSetTest, ACanvasOverTheBudgetOrTheLargestPictureIsRefusedBeforeDecodingAndTheEarlierSetStays) {
  ANIMATION_NEEDS_TOOLS("convert");
  MakeGif("canvas.gif", std::vector<int>(8, 10));
  const png_bytes::Bytes gif = folder.Read("canvas.gif");
  const struct {
    std::uint16_t width;
    std::uint16_t height;
    std::string says;
  } cases[] = {
      {16384, 16384, "고른 그림들이 너무 커서 한꺼번에 담을 수 없습니다."},  // eight frames, and two more canvases
      {20000, 12,
       folder.PathBytes("huge.gif") +
           " 의 캔버스는 20000 x 12 이라 너무 커서 읽을 수 없습니다. 읽을 수 있는 가장 큰 캔버스는 16384 x 16384 입니다."},
      {65535, 65535, folder.PathBytes("huge.gif") + " 의 캔버스는 65535 x 65535 이라"},
  };
  ASSERT_TRUE(StartActive());
  LoadSamples(2);
  const std::vector<std::string> before = LoadedNames();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    png_bytes::Bytes huge = gif;
    const std::uint8_t screen[] = {static_cast<std::uint8_t>(c.width), static_cast<std::uint8_t>(c.width >> 8),
                                   static_cast<std::uint8_t>(c.height), static_cast<std::uint8_t>(c.height >> 8)};
    std::copy(std::begin(screen), std::end(screen), huge.begin() + 6);
    ASSERT_TRUE(folder.Write(huge, "huge.gif"));
    MessageBoxCapture boxes;
    View()->OpenFilesAndFolders({folder.PathBytes("huge.gif")}, SubFolders::Left);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind(c.says, 0), 0u) << boxes[0].text;
    EXPECT_EQ(LoadedNames(), before);
    EXPECT_EQ(LiveDirectDrawSurfaces(), 2 + kScreenSurfaces);
  }
}

// Cut short within the third frame's data: the two before it load, and nothing after.
TEST_F(AnimatedSetTest, ADamagedGifOrWebPKeepsTheFramesBeforeTheDamage) {
  ANIMATION_NEEDS_TOOLS("convert", "img2webp");
  MakeGif("cut.gif", {10, 20, 30, 40});
  MakeWebP("cut.webp", {100, 200, 300, 400});
  ASSERT_TRUE(StartActive());
  for (const char* name : {"cut.gif", "cut.webp"}) {
    SCOPED_TRACE(name);
    png_bytes::Bytes file = folder.Read(name);
    file.resize(file.size() * 5 / 8);
    ASSERT_TRUE(folder.Write(file, name));
    View()->OpenFilesAndFolders({folder.PathBytes(name), SamplePath(1)}, SubFolders::Left);
    // The sample's path sorts first or last, whichever the temporary folder's name gives.
    const std::vector<std::string> names = LoadedNames();
    ASSERT_EQ(names.size(), 3u);
    const int cutFirst = names[0] == folder.PathBytes(name) ? 0 : 1;
    EXPECT_EQ(View()->m_sprites[cutFirst].source.frame, 0);
    EXPECT_EQ(View()->m_sprites[cutFirst + 1].source.frame, 1);
    EXPECT_EQ(View()->m_sprites[cutFirst + 1].duration, 200);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NE(View()->m_sprites[i].surface, nullptr) << i;
      EXPECT_EQ(View()->m_sprites[i].index, i);
      EXPECT_EQ(View()->m_playList.entries[i], i);
    }
    EXPECT_EQ(View()->m_playList.count, 3);
    EXPECT_EQ(LiveDirectDrawSurfaces(), 3 + kScreenSurfaces);
  }
}

// An animated PNG whose fourth frame cannot be decoded: one row, its default picture.
TEST_F(AnimatedSetTest, AnAnimatedPngWhoseFrameCannotBeDecodedShowsItsDefaultPicture) {
  std::vector<ApngFrameLayout> frames = {{Pattern(16, 12, qRgb(250, 0, 0))}};
  for (int i = 1; i < 6; ++i) frames.push_back({Pattern(4, 3, qRgb(0, 30 * i, 255)), i, i, 1, 1});
  animation_test::Chunks chunks = ApngChunks(frames);
  int fdat = 0;
  for (auto& [type, data] : chunks) {
    if (type == "fdAT" && fdat++ == 2) std::fill(data.begin() + 4, data.end(), 0xFF);
  }
  ASSERT_TRUE(folder.Write(PngFile(chunks), "broken.png"));
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({folder.PathBytes("broken.png")}, SubFolders::Left);
  ASSERT_EQ(View()->m_fileCount, 1);
  const SpriteEntry& row = View()->m_sprites[0];
  EXPECT_EQ(row.source.kind, FrameSourceKind::WholeFile);
  EXPECT_EQ(row.duration, 0);
  EXPECT_EQ(row.width, 16);
  ASSERT_NE(row.surface, nullptr);
  EXPECT_EQ(View()->m_playList.count, 1);
  EXPECT_EQ(View()->CurrentFrameDelay(), 30);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 1 + kScreenSurfaces);
}

// Rewritten with other frames, the file is loaded again as a whole: the position kept while the new
// set has it, the chosen delay and the playing too.
TEST_F(AnimatedSetTest, ARewrittenAnimatedFileReloadsTheWholeSetKeepingThePosition) {
  ANIMATION_NEEDS_TOOLS("convert");
  MakeGif("live.gif", {10, 20, 30});
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({folder.PathBytes("live.gif")}, SubFolders::Left);
  CVantoView& view = *View();
  ASSERT_EQ(view.m_fileCount, 3);
  view.ApplyKey(VK_RIGHT);
  view.ApplyKey(VK_RIGHT);
  MakeGif("live.gif", {50, 60, 70, 80});
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.RenderFrame() == 1 && view.m_fileCount == 4; }, 10000));
  EXPECT_EQ(view.m_playList.cursor, 2);
  EXPECT_EQ(Durations(), (std::vector<LONG>{500, 600, 700, 800}));
  EXPECT_EQ(LiveDirectDrawSurfaces(), 4 + kScreenSurfaces);

  view.ApplyKey(VK_RIGHT);
  view.ChooseFrameDelay(90);
  view.ApplyKey(VK_SPACE);
  MakeGif("live.gif", {10, 10});
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.RenderFrame() == 1 && view.m_fileCount == 2; }, 10000));
  EXPECT_EQ(view.m_playList.cursor, 0);  // the fourth frame is gone
  EXPECT_EQ(view.m_animating, 1);
  EXPECT_EQ(view.CurrentFrameDelay(), 90);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 2 + kScreenSurfaces);
}

// Rewritten, the file keeps the play list chosen in the frame edit dialog, by its frames (one gone
// leaves it), and the speed keys' scaling, of the new durations; a play list of the whole set as
// loaded is the whole new set.
TEST_F(AnimatedSetTest, ARewrittenAnimatedFileKeepsTheChosenPlayListAndTheSpeedKeysScaling) {
  ANIMATION_NEEDS_TOOLS("convert");
  MakeGif("live.gif", {10, 20, 30, 40});
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({folder.PathBytes("live.gif")}, SubFolders::Left);
  CVantoView& view = *View();
  ASSERT_EQ(view.m_fileCount, 4);
  // As the frame edit dialog's confirmation leaves it.
  const LONG chosen[] = {0, 2, 3};
  view.m_playList.count = 3;
  std::copy(std::begin(chosen), std::end(chosen), view.m_playList.entries);
  view.HalveFrameDelay();
  view.HalveFrameDelay();
  ASSERT_EQ(Durations(), (std::vector<LONG>{25, 50, 75, 100}));

  MakeGif("live.gif", {40, 80, 120});
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.RenderFrame() == 1 && view.m_fileCount == 3; }, 10000));
  EXPECT_EQ(PlayList(), (std::vector<LONG>{0, 2}));
  EXPECT_EQ(Durations(), (std::vector<LONG>{100, 200, 300}));
  EXPECT_EQ(view.m_frameDelay, 7);  // 30 halved twice, as it was

  view.m_playList.count = 3;
  for (LONG i = 0; i < 3; ++i) view.m_playList.entries[i] = i;
  view.DoubleFrameDelay();
  MakeGif("live.gif", {40, 80, 120, 160});
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.RenderFrame() == 1 && view.m_fileCount == 4; }, 10000));
  EXPECT_EQ(PlayList(), (std::vector<LONG>{0, 1, 2, 3}));
  EXPECT_EQ(Durations(), (std::vector<LONG>{200, 400, 600, 800}));
}

}  // namespace
