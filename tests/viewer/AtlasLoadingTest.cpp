// Atlases opened on the running program: an editor's export as a sprite editor writes it (durations,
// tags in every direction, frames in the animation's order, trimmed), its rows and restored frames,
// the T key's play lists and the overlay's view line, bad input said with the earlier set kept or the
// good frames loaded, a picture found damaged as it decodes loading the frames above the damage, a
// rewritten JSON or picture reloading the set at the same frame, and N leaving an atlas as it is.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/internal/gdi_testing.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/PngBytes.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;

constexpr QRgb kColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

// Four frames of 6 x 4, trimmed to 2 x 2 at (1 + i, 1): the atlas picture packs them side by side,
// the third turned 90 degrees clockwise (then 2 x 2 still, a turned square).
QImage AtlasPicture() {
  QImage picture(8, 2, QImage::Format_ARGB32);
  picture.fill(0);
  for (int i = 0; i < 4; ++i) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) picture.setPixel(i * 2 + x, y, kColours[i]);
    }
  }
  return picture;
}

std::string EditorJson(const char* image, const std::string& extraFrame = "", const char* lastDuration = "40") {
  std::string frames;
  const char* names[] = {"hero 0", "hero 1", "hero 2", "hero 3"};
  const char* durations[] = {"100", "200", "300", lastDuration};
  for (int i = 0; i < 4; ++i) {
    frames += std::string(i == 0 ? "" : ",") + "\"" + names[i] + "\": {\"frame\": {\"x\":" + std::to_string(i * 2) +
              ",\"y\":0,\"w\":2,\"h\":2}, \"rotated\": " + (i == 2 ? "true" : "false") +
              ", \"trimmed\": true, \"spriteSourceSize\": {\"x\":" + std::to_string(1 + i) +
              ",\"y\":1,\"w\":2,\"h\":2}, \"sourceSize\": {\"w\":6,\"h\":4}, \"duration\": " + durations[i] + "}";
  }
  return "{\"frames\": {" + frames + extraFrame + "},\n \"meta\": {\"image\": \"" + image +
         "\", \"frameTags\": [{\"name\": \"walk\", \"from\": 1, \"to\": 3, \"direction\": \"reverse\"},"
         "{\"name\": \"bob\", \"from\": 0, \"to\": 1, \"direction\": \"pingpong\"}]}}";
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

class AtlasLoadingTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(AtlasPicture().save(folder.filePath("hero.png"), "PNG"));
    json = folder.filePath("hero.json").toStdString();
  }
  std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }
  std::vector<LONG> PlayList() const {
    return std::vector<LONG>(View()->m_playList.entries, View()->m_playList.entries + View()->m_playList.count);
  }

  QTemporaryDir folder;
  std::string json;
};

TEST_F(AtlasLoadingTest, AnEditorsAtlasLoadsItsFramesRestoredWithTheirDurations) {
  WriteText(json, EditorJson("hero.png"));
  MessageBoxCapture boxes;
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({json}, SubFolders::Left);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(View()->m_fileCount, 4);
  EXPECT_EQ(View()->m_animating, 0);
  const LONG durations[] = {100, 200, 300, 40};
  for (int i = 0; i < 4; ++i) {
    const SpriteEntry& row = View()->m_sprites[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(row.name, json);
    EXPECT_EQ(row.source.kind, FrameSourceKind::AtlasFrame);
    EXPECT_EQ(row.duration, durations[i]);
    ASSERT_EQ(row.width, 6);
    ASSERT_EQ(row.height, 4);
    const Pixels pixels = Read(row.surface);
    // The 2 x 2 at (1 + i, 1) in the frame's colour, transparent black around it.
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool inside = x >= 1 + i && x < 3 + i && y >= 1 && y < 3;
        EXPECT_EQ(pixels.At(x, y) & 0x00FFFFFFu, inside ? (kColours[i] & 0x00FFFFFFu) : 0u) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(LiveDirectDrawSurfaces(), 4 + kScreenSurfaces);
}

TEST_F(AtlasLoadingTest, TheTKeyPlaysAllFramesThenEachTagInItsDirectionAndTheViewLineNamesIt) {
  WriteText(json, EditorJson("hero.png"));
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({json}, SubFolders::Left);
  ASSERT_EQ(View()->m_fileCount, 4);
  View()->m_playOrder.SetMode(PlayMode::Backward);  // the user's own order, back after the tags
  char text[128];
  struct Step {
    std::vector<LONG> rows;
    PlayMode mode;
    const char* viewLine;
  };
  const Step steps[] = {
      {{3, 2, 1}, PlayMode::Forward, "View        tag walk"},
      {{0, 1}, PlayMode::PingPong, "View        tag bob, ping-pong"},
      {{0, 1, 2, 3}, PlayMode::Backward, "View        backward"},
  };
  for (const Step& step : steps) {
    View()->ApplyViewKey('T');
    EXPECT_EQ(PlayList(), step.rows);
    EXPECT_EQ(View()->m_playList.cursor, 0);
    EXPECT_EQ(View()->m_playOrder.Mode(), step.mode);
    const char* line = View()->m_view.Describe(View()->m_playOrder, text, sizeof text, View()->m_atlasSet.PlayingName());
    EXPECT_STREQ(line, step.viewLine);
  }
}

TEST_F(AtlasLoadingTest, BadAtlasesAreSaidAndTheEarlierSetKept) {
  // Pictures announced by their headers alone: 16384 x 16384, the largest that is read, which with six
  // frames of 16000 x 16000 from it is more than the budget's largest limit; 30000 x 30000, which is
  // never read; and 8 x 2, whose pixels are missing.
  const auto writePng = [this](const char* name, std::uint32_t width, std::uint32_t height) {
    const png_bytes::Bytes png = png_bytes::PngStart(width, height);
    std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                      static_cast<std::streamsize>(png.size()));
  };
  writePng("large.png", 16384, 16384);
  writePng("huge.png", 30000, 30000);
  writePng("torn.png", 8, 2);
  std::string bigFrames;
  for (int i = 0; i < 6; ++i) {
    bigFrames += ", \"big " + std::to_string(i) + "\": {\"frame\": {\"x\":0,\"y\":0,\"w\":16000,\"h\":16000}}";
  }
  struct Case {
    std::string text;
    std::string says;
  };
  const Case cases[] = {
      {"{\"frames\": {}\n \"meta\": {}}", "2번째 줄 2번째 칸"},
      {EditorJson("gone.png"), "gone.png 이 없거나 읽을 수 없습니다"},
      {EditorJson("large.png", bigFrames), "너무 커서 한꺼번에 담을 수 없습니다"},
      // Refused by its size before the budget counts it or anything is decoded.
      {EditorJson("huge.png"),
       Path("huge.png") + " 은 30000 x 30000 이라 너무 커서 읽을 수 없습니다. 읽을 수 있는 가장 큰 그림은 16384 x 16384 입니다."},
      // Its header read, its pixels not: the earlier set is kept as well.
      {EditorJson("torn.png"), "torn.png 이 없거나 읽을 수 없습니다"},
      {"{\"frames\": {\"a\": {\"frame\": {\"x\":0,\"y\":0,\"w\":0,\"h\":2}}}, \"meta\": {\"image\": \"hero.png\"}}",
       "보여 줄 프레임이 없습니다"},
  };
  ASSERT_TRUE(StartActive());
  LoadSamples(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    WriteText(json, c.text);
    MessageBoxCapture boxes;
    View()->OpenFilesAndFolders({json}, SubFolders::Left);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(c.says), std::string::npos) << boxes[0].text;
    EXPECT_EQ(View()->m_fileCount, 3);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{SamplePath(1), SamplePath(2), SamplePath(3)}));
    EXPECT_EQ(LiveDirectDrawSurfaces(), 3 + kScreenSurfaces);
  }
}

TEST_F(AtlasLoadingTest, BadFramesDurationsAndTagsAreSaidOnceAndTheRestLoads) {
  std::string text = EditorJson("hero.png", ", \"beyond\": {\"frame\": {\"x\":7,\"y\":0,\"w\":2,\"h\":2}}", "-3");
  text.replace(text.find("\"from\": 1, \"to\": 3"), 18, "\"from\": 1, \"to\": 9");
  WriteText(json, text);
  MessageBoxCapture boxes;
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({json}, SubFolders::Left);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("크기가 0인 프레임은 뺐습니다: beyond"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("1~10000 ms"), std::string::npos);
  EXPECT_NE(boxes[0].text.find("태그는 뺐습니다: walk"), std::string::npos);
  EXPECT_EQ(View()->m_fileCount, 4);
  EXPECT_EQ(View()->m_sprites[3].duration, 1);
  EXPECT_EQ(View()->m_atlasSet.TagCount(), 1);

  // Saved again with the same faults: reloaded, nothing said again.
  text.replace(text.find("\"duration\": 100"), 15, "\"duration\": 120");
  WriteText(json, text);
  ASSERT_TRUE(QTest::qWaitFor([] { return View()->RenderFrame() == 1 && View()->m_sprites[0].duration == 120; }, 10000));
  EXPECT_EQ(boxes.size(), 1u);
}

// Found only as it decodes, after the earlier set went: the frames above the damage load, the rest
// are rows that can't be loaded, and the picture is said to be unreadable once.
TEST_F(AtlasLoadingTest, APictureDamagedPartWayLoadsTheFramesAboveTheDamageAndSaysSoOnce) {
  QByteArray raw;
  for (int y = 0; y < 8; ++y) {
    raw.append(static_cast<char>(y == 5 ? 7 : 0));  // row 5's filter type is none of the format's
    for (int x = 0; x < 4; ++x) raw.append(QByteArray("\xFF\x00\x00\xFF", 4));
  }
  png_bytes::Bytes png = png_bytes::PngStart(4, 8);
  png_bytes::PutPictureData(png, png_bytes::Zlib(raw), 1 << 16);
  png_bytes::PutChunk(png, "IEND", {});
  std::ofstream(Path("damaged.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  WriteText(json, "{\"frames\": [{\"filename\": \"1 top\", \"frame\": {\"x\":0,\"y\":0,\"w\":4,\"h\":2}},"
                  "{\"filename\": \"2 bottom\", \"frame\": {\"x\":0,\"y\":6,\"w\":4,\"h\":2}}],"
                  " \"meta\": {\"image\": \"damaged.png\"}}");
  platform::testing::SetFrameCutBandRows(2);
  ASSERT_TRUE(StartActive());
  LoadSamples(3);
  MessageBoxCapture boxes;
  View()->OpenFilesAndFolders({json}, SubFolders::Left);
  platform::testing::SetFrameCutBandRows(std::nullopt);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("damaged.png 이 없거나 읽을 수 없습니다"), std::string::npos) << boxes[0].text;
  ASSERT_EQ(View()->m_fileCount, 2);
  EXPECT_EQ(View()->m_sprites[0].width, 4);
  EXPECT_EQ(Read(View()->m_sprites[0].surface).At(3, 1) & 0x00FFFFFFu, 0xFF0000u);
  EXPECT_EQ(View()->m_sprites[1].width, 0);
  EXPECT_EQ(View()->m_sprites[1].surface, nullptr);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 1 + kScreenSurfaces);
}

TEST_F(AtlasLoadingTest, MoreThanAHundredFramesLoadTheFirstHundredAndSaySo) {
  std::string frames;
  for (int i = 0; i < 120; ++i) {
    frames += std::string(i == 0 ? "" : ",") + "{\"filename\": \"f" + std::to_string(i) +
              "\", \"frame\": {\"x\":0,\"y\":0,\"w\":2,\"h\":2}}";
  }
  WriteText(json, "{\"frames\": [" + frames + "], \"meta\": {\"image\": \"hero.png\"}}");
  MessageBoxCapture boxes;
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({json}, SubFolders::Left);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("프레임이 120개라 처음 100개만 읽었습니다"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(View()->m_fileCount, 100);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 100 + kScreenSurfaces);
}

TEST_F(AtlasLoadingTest, ARewrittenJsonOrPictureReloadsTheSetAtTheSameFrame) {
  WriteText(json, EditorJson("hero.png"));
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({json}, SubFolders::Left);
  ASSERT_EQ(View()->m_fileCount, 4);
  View()->ApplyKey(VK_RIGHT);
  View()->ApplyKey(VK_RIGHT);  // on "hero 2"

  // The JSON rewritten: the last frame's duration changes and "hero 2" moves to the end.
  std::string moved = EditorJson("hero.png", "", "55");
  WriteText(json, moved.replace(moved.find("\"hero 2\""), 8, "\"hero 9\""));
  ASSERT_TRUE(QTest::qWaitFor([] { return View()->RenderFrame() == 1 && View()->m_sprites[3].duration == 55; }, 10000));
  EXPECT_EQ(View()->m_fileCount, 4);
  EXPECT_EQ(View()->m_playList.cursor, 0);  // "hero 2" is gone: the first frame
  View()->ApplyKey(VK_RIGHT);

  // The picture rewritten: frame 1 turns white, the set reloads on "hero 1".
  QImage picture = AtlasPicture();
  for (int y = 0; y < 2; ++y) {
    for (int x = 2; x < 4; ++x) picture.setPixel(x, y, 0xFFFFFFFFu);
  }
  ASSERT_TRUE(picture.save(folder.filePath("hero.png"), "PNG"));
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return View()->RenderFrame() == 1 && (Read(View()->m_sprites[1].surface).At(2, 1) & 0xFFFFFFu) == 0xFFFFFFu; },
      10000));
  EXPECT_EQ(View()->m_playList.cursor, 1);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 4 + kScreenSurfaces);
}

// Rewritten, the atlas keeps the play list chosen in the frame edit dialog by its frames' names,
// wherever they are now and less those gone, and the speed keys' scaling of the new durations.
TEST_F(AtlasLoadingTest, ARewrittenAtlasKeepsTheChosenPlayListByNameAndTheSpeedKeysScaling) {
  WriteText(json, EditorJson("hero.png"));
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({json}, SubFolders::Left);
  ASSERT_EQ(View()->m_fileCount, 4);
  View()->m_playList.count = 3;  // "hero 1", "hero 2", "hero 3", as the dialog's confirmation leaves it
  for (LONG i = 0; i < 3; ++i) View()->m_playList.entries[i] = i + 1;
  View()->DoubleFrameDelay();
  ASSERT_EQ(View()->m_sprites[3].duration, 80);

  // "hero 2" renamed, "hero 0" and "hero 1" swapped, the last duration changed.
  std::string text = EditorJson("hero.png", "", "50");
  text.replace(text.find("\"hero 2\""), 8, "\"hero 9\"");
  text.replace(text.find("\"hero 0\""), 8, "\"hero X\"");
  text.replace(text.find("\"hero 1\""), 8, "\"hero 0\"");
  text.replace(text.find("\"hero X\""), 8, "\"hero 1\"");
  WriteText(json, text);
  ASSERT_TRUE(QTest::qWaitFor([] { return View()->RenderFrame() == 1 && View()->m_sprites[3].duration == 100; }, 10000));
  EXPECT_EQ(PlayList(), (std::vector<LONG>{0, 3}));  // "hero 1", now first, and "hero 3"
  EXPECT_EQ(View()->m_sprites[0].duration, 200);
}

// N orders file names; an atlas's frames keep its file's order, the tag playing keeps its list and
// the set's files stay followed as one, its picture included.
TEST_F(AtlasLoadingTest, NLeavesAnAtlasInItsOwnOrderStillFollowingItsPicture) {
  WriteText(json, EditorJson("hero.png"));
  ASSERT_TRUE(StartActive());
  View()->OpenFilesAndFolders({json}, SubFolders::Left);
  ASSERT_EQ(View()->m_fileCount, 4);
  View()->StepAtlasTag();
  const std::vector<LONG> tagList = PlayList();
  View()->ToggleNameOrder();
  EXPECT_EQ(View()->m_view.m_naturalOrder, 1);
  EXPECT_EQ(PlayList(), tagList);
  ASSERT_NE(View()->m_atlasSet.PlayingName(), nullptr);

  QImage picture = AtlasPicture();
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) picture.setPixel(x, y, 0xFFFFFFFFu);
  }
  ASSERT_TRUE(picture.save(folder.filePath("hero.png"), "PNG"));
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return View()->RenderFrame() == 1 && (Read(View()->m_sprites[0].surface).At(1, 1) & 0xFFFFFFu) == 0xFFFFFFu; },
      10000));
  EXPECT_EQ(PlayList(), tagList);
}

}  // namespace
