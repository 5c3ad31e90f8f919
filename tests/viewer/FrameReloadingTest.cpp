// Frames that change on disk, on the running program in a real temporary folder: every way a frame
// is saved shows on the next frames with the row, the play list, the cursor, the delay and the
// animation as they were; a file that can't be loaded keeps the picture; a row that failed at the
// open gets its picture; a burst of 100; a change while inactive waits for the activation; a reset
// or a new open stops the watch. Each checks the live surfaces: every old one released exactly once.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/win32/internal/win32_testing.h"
#include "res/resource.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;
using platform::testing::LiveDirectDrawSurfaces;
using platform::testing::LiveFileWatches;
using test_app::Frame;
using test_app::View;

constexpr std::uint8_t kOldBlue = 200;
constexpr std::uint8_t kNewBlue = 60;
// Long past the settle time: a reload that were due would have happened.
constexpr int kQuietMs = 400;

class FrameReloadingTest : public ViewerTest {
 protected:
  std::string PathOf(const std::string& name) const { return QDir(folder.path()).filePath(name.c_str()).toStdString(); }

  // The picture a BMP file of these values gives, read from a surface the loader made of it.
  Pixels PictureOf(int width, int height, std::uint8_t blue) {
    const std::string path = QDir(reference.path()).filePath("picture.bmp").toStdString();
    WriteBmp(path, width, height, blue);
    CSurfaceLoader loader;
    LPDIRECTDRAWSURFACE surface = loader.LoadSurface(Frame()->m_screen.GetDirectDraw(), path.c_str());
    Pixels pixels = Read(surface);
    if (surface != nullptr) surface->Release();
    return pixels;
  }

  // Whether the frame last composed shows the picture where the render tick centres it.
  static bool Shows(const Pixels& picture) {
    const Pixels back = BackSurface();
    const int left = 320 - picture.width / 2;
    const int top = 240 - picture.height / 2;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        if (back.At(left + x, top + y) != picture.At(x, y)) return false;
      }
    }
    return true;
  }

  // Frames as the idle loop makes them, until one shows the picture.
  static bool ShownSoon(const Pixels& picture) {
    return QTest::qWaitFor([&] { return View()->RenderFrame() == 1 && Shows(picture); }, 10000);
  }

  // Frames for a while, long past any settle time.
  static void FramesForAWhile() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQuietMs);
    while (std::chrono::steady_clock::now() < until) {
      QTest::qWait(5);
      View()->RenderFrame();
    }
  }

  QTemporaryDir folder;
  QTemporaryDir reference;
};

void Rename(const std::string& from, const std::string& to) { ASSERT_EQ(std::rename(from.c_str(), to.c_str()), 0); }

TEST_F(FrameReloadingTest, EveryWayOfSavingAFrameShowsAndLeavesTheSetAsItWas) {
  struct Case {
    const char* way;
    int width;
    int height;
    // Makes the file unloadable for a while (null: it never is), then saves the new picture.
    std::function<void(const std::string& path)> spoil;
    std::function<void(const std::string& path, int width, int height)> save;
  };
  auto writeNew = [](const std::string& path, int width, int height) { WriteBmp(path, width, height, kNewBlue); };
  const Case cases[] = {
      {"rewritten in place", 48, 48, nullptr,
       [](const std::string& path, int width, int height) {
         const std::string fresh = path + ".fresh";
         WriteBmp(fresh, width, height, kNewBlue);
         std::ifstream in(fresh, std::ios::binary);
         std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);  // no truncation
         out << in.rdbuf();
         std::remove(fresh.c_str());
       }},
      {"replaced by a rename", 40, 30, nullptr,
       [](const std::string& path, int width, int height) {
         WriteBmp(path + ".tmp", width, height, kNewBlue);
         Rename(path + ".tmp", path);
       }},
      {"truncated, then rewritten", 36, 20, [](const std::string& path) { std::ofstream(path, std::ios::trunc); },
       writeNew},
      {"not a bitmap for a while", 20, 36, [](const std::string& path) { std::ofstream(path) << "not a bitmap"; },
       writeNew},
      {"half written for a while", 30, 40,
       [](const std::string& path) {
         WriteBmp(path, 30, 40, kNewBlue);
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       },
       writeNew},
      {"removed, then restored", 44, 28, [](const std::string& path) { std::remove(path.c_str()); }, writeNew},
  };
  constexpr int kRows = static_cast<int>(std::size(cases));
  std::vector<std::string> names;
  for (int i = 0; i < kRows; ++i) {
    names.push_back(PathOf("frame" + std::to_string(i) + ".bmp"));
    WriteBmp(names.back(), 48, 48, kOldBlue);
  }
  ASSERT_TRUE(StartActive());
  LoadNames(names);
  CVantoView& view = *View();
  view.m_frameDelay = 70;
  view.ApplyKey(VK_SPACE);  // running; the fixed counter keeps the cursor where the test puts it
  const Pixels old = PictureOf(48, 48, kOldBlue);

  for (int i = 0; i < kRows; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.way);
    view.m_playList.cursor = i;
    ASSERT_TRUE(ShownSoon(old));  // untouched by the rows changed before
    if (c.spoil) {
      c.spoil(names[i]);
      FramesForAWhile();
      EXPECT_TRUE(Shows(old));
      EXPECT_EQ(view.m_sprites[i].width, 48);
      EXPECT_EQ(LiveDirectDrawSurfaces(), kRows + kScreenSurfaces);
    }
    c.save(names[i], c.width, c.height);
    EXPECT_TRUE(ShownSoon(PictureOf(c.width, c.height, kNewBlue)));
    const SpriteEntry& row = view.m_sprites[i];
    EXPECT_EQ(row.name, names[i]);
    EXPECT_EQ(row.index, i);
    EXPECT_EQ(row.width, c.width);
    EXPECT_EQ(row.height, c.height);
    EXPECT_EQ(view.m_fileCount, kRows);
    EXPECT_EQ(view.m_playList.count, kRows);
    EXPECT_EQ(view.m_playList.entries[i], i);
    EXPECT_EQ(view.m_playList.cursor, i);
    EXPECT_EQ(view.m_frameDelay, 70);
    EXPECT_EQ(view.m_animating, 1);
    EXPECT_EQ(LiveDirectDrawSurfaces(), kRows + kScreenSurfaces);
  }
}

TEST_F(FrameReloadingTest, ARowThatFailedAtTheOpenGetsItsPictureWhenTheFileBecomesLoadable) {
  const std::string good = PathOf("a.bmp");
  const std::string bad = PathOf("b.bmp");
  const std::string later = PathOf("c.bmp");
  WriteBmp(good, 48, 48, kOldBlue);
  std::ofstream(bad) << "not a bitmap";
  ASSERT_TRUE(StartActive());
  LoadNames({good, bad, later});
  CVantoView& view = *View();
  ASSERT_EQ(view.m_sprites[1].surface, nullptr);
  ASSERT_EQ(view.m_sprites[2].surface, nullptr);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 1 + kScreenSurfaces);

  view.ApplyKey(VK_RIGHT);
  WriteBmp(bad, 40, 30, kNewBlue);
  EXPECT_TRUE(ShownSoon(PictureOf(40, 30, kNewBlue)));
  EXPECT_EQ(view.m_sprites[1].width, 40);
  EXPECT_EQ(view.m_sprites[1].height, 30);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 2 + kScreenSurfaces);

  // A file that did not exist at the open: its row gets the picture once it is there.
  view.ApplyKey(VK_RIGHT);
  WriteBmp(later, 20, 24, kNewBlue);
  EXPECT_TRUE(ShownSoon(PictureOf(20, 24, kNewBlue)));
  EXPECT_EQ(view.m_sprites[2].width, 20);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 3 + kScreenSurfaces);
  EXPECT_EQ(view.m_playList.cursor, 2);
}

TEST_F(FrameReloadingTest, EachFileOfABurstOfAHundredRewritesEndsUpInItsRow) {
  std::vector<std::string> names;
  for (int i = 0; i < kMaxSprites; ++i) {
    names.push_back(PathOf("f" + std::to_string(100 + i) + ".bmp"));
    WriteBmp(names.back(), 16, 16, kOldBlue);
  }
  ASSERT_TRUE(StartActive());
  LoadNames(names);
  ASSERT_EQ(LiveDirectDrawSurfaces(), kMaxSprites + kScreenSurfaces);
  View()->m_playList.cursor = 57;
  for (int i = 0; i < kMaxSprites; ++i) WriteBmp(names[i], 16 + i % 7, 16, kNewBlue);
  EXPECT_TRUE(ShownSoon(PictureOf(16 + 57 % 7, 16, kNewBlue)));
  const bool all = QTest::qWaitFor(
      [&] {
        View()->RenderFrame();
        for (int i = 0; i < kMaxSprites; ++i) {
          if (View()->m_sprites[i].width != 16 + i % 7) return false;
        }
        return true;
      },
      10000);
  EXPECT_TRUE(all);
  for (int i = 0; i < kMaxSprites; i += 11) {
    const Pixels picture = PictureOf(16 + i % 7, 16, kNewBlue);
    EXPECT_EQ(Read(View()->m_sprites[i].surface).values, picture.values) << i;
  }
  EXPECT_EQ(View()->m_playList.cursor, 57);
  EXPECT_EQ(LiveDirectDrawSurfaces(), kMaxSprites + kScreenSurfaces);
}

TEST_F(FrameReloadingTest, AChangeWhileInactiveIsOnTheFirstFramesAfterTheActivationAndNotBefore) {
  const std::string path = PathOf("a.bmp");
  WriteBmp(path, 48, 48, kOldBlue);
  ASSERT_TRUE(StartActive());
  LoadNames({path});
  const Pixels old = PictureOf(48, 48, kOldBlue);
  const Pixels fresh = PictureOf(40, 30, kNewBlue);
  bool oldWhileInactive = false;
  bool oldAtActivation = false;
  bool presentedWhileInactive = true;
  test_app::Script script;
  script.WaitUntil([&] { return Shows(old); }, "the old picture")
      .Then([&] {
        test_app::AnnounceActivation(false);
        test_app::MarkPresented();
        WriteBmp(path, 40, 30, kNewBlue);
      })
      .WaitUntil([] { return View()->m_changedRows[0] == 1; }, "the change seen")
      .Pause(kQuietMs)
      .Then([&] {
        oldWhileInactive = Read(View()->m_sprites[0].surface).values == old.values && Shows(old);
        presentedWhileInactive = test_app::PresentedSinceMark();
        test_app::AnnounceActivation(true);
        oldAtActivation = Read(View()->m_sprites[0].surface).values == old.values;
      })
      .WaitUntil(test_app::PresentedSinceMark, "frames after the activation")
      .Then([&] {
        EXPECT_TRUE(Shows(fresh));
        EXPECT_EQ(View()->m_sprites[0].width, 40);
        EXPECT_EQ(LiveDirectDrawSurfaces(), 1 + kScreenSurfaces);
        test_app::FrameWidget()->close();
      });
  EXPECT_EQ(script.Run(), 0);
  EXPECT_TRUE(oldWhileInactive);
  EXPECT_FALSE(presentedWhileInactive);
  EXPECT_TRUE(oldAtActivation);
}

TEST_F(FrameReloadingTest, AResetOrANewOpenStopsWatchingTheOldFilesAndTheEndStopsEverything) {
  const std::string first = PathOf("a.bmp");
  const std::string second = PathOf("b.bmp");
  WriteBmp(first, 48, 48, kOldBlue);
  WriteBmp(second, 48, 48, kOldBlue);
  ASSERT_TRUE(StartActive());
  EXPECT_EQ(LiveFileWatches(), 0);
  LoadNames({first});
  EXPECT_EQ(LiveFileWatches(), 1);
  Frame()->SendMessage(WM_COMMAND, ID_FUNC_RESET);
  EXPECT_EQ(LiveFileWatches(), 0);
  WriteBmp(first, 40, 30, kNewBlue);
  FramesForAWhile();
  EXPECT_EQ(View()->m_loaded, 0);
  EXPECT_EQ(View()->m_sprites[0].surface, nullptr);
  EXPECT_EQ(LiveDirectDrawSurfaces(), kScreenSurfaces);

  LoadNames({first});
  LoadNames({second});  // the new open replaces the watch
  EXPECT_EQ(LiveFileWatches(), 1);
  const Pixels old = PictureOf(48, 48, kOldBlue);
  WriteBmp(first, 20, 20, kNewBlue);
  FramesForAWhile();
  EXPECT_TRUE(Shows(old));
  EXPECT_EQ(View()->m_sprites[0].name, second);
  EXPECT_EQ(View()->m_sprites[0].width, 48);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 1 + kScreenSurfaces);

  test_app::FrameWidget()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  EXPECT_EQ(LiveFileWatches(), 0);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 0);
}

}  // namespace
