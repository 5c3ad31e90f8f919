// Frames that change on disk, on the running program in a real temporary folder: every way a frame
// is saved shows on the next frames with the row, the play list, the cursor, the delay and the
// animation as they were; a file that can't be loaded keeps the picture; a row that failed at the
// open gets its picture; a burst of 100; a change while inactive waits for the activation and costs
// nothing meanwhile, and the first picture after it shows every save; a save during the load; reloads
// decoded off the frame, within the memory budget, dropped by a new open; a re-pointed folder link; no
// kernel watches left; a reset or a new open stops the watch. Each checks the live surfaces: every
// old one released exactly once.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/framework/internal/framework_testing.h"
#include "platform/win32/file_watch.h"
#include "platform/win32/internal/win32_testing.h"
#include "res/resource.h"
#include "tests/support/MessageBoxCapture.h"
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
  // Bytes: the name need not be UTF-8.
  std::string PathOf(const std::string& name) const {
    return QFile::encodeName(folder.path()).toStdString() + "/" + name;
  }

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

double ThreadCpuSeconds() {
  timespec time{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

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
  bool markedWhileInactive = true;
  bool presentedWhileInactive = true;
  bool oldAtActivation = false;
  test_app::Script script;
  script.WaitUntil([&] { return Shows(old); }, "the old picture")
      .Then([&] {
        test_app::AnnounceActivation(false);
        test_app::MarkPresented();
      })
      .Pause(50)  // the loop has found the application inactive
      .Then([&] { WriteBmp(path, 40, 30, kNewBlue); })
      .Pause(kQuietMs)
      .Then([&] {
        // Not even marked: the kernel keeps the notification until the program is active again.
        markedWhileInactive = View()->m_reloads.m_changedRows[0] != 0;
        oldWhileInactive = Read(View()->m_sprites[0].surface).values == old.values && Shows(old);
        presentedWhileInactive = test_app::PresentedSinceMark();
        test_app::AnnounceActivation(true);
        oldAtActivation = Read(View()->m_sprites[0].surface).values == old.values;
      })
      .WaitUntil([&] { return Shows(fresh); }, "the new picture after the activation")
      .Then([&] {
        EXPECT_EQ(View()->m_sprites[0].width, 40);
        EXPECT_EQ(LiveDirectDrawSurfaces(), 1 + kScreenSurfaces);
        test_app::FrameWidget()->close();
      });
  EXPECT_EQ(script.Run(), 0);
  EXPECT_FALSE(markedWhileInactive);
  EXPECT_TRUE(oldWhileInactive);
  EXPECT_FALSE(presentedWhileInactive);
  EXPECT_TRUE(oldAtActivation);
}

// Frames saved while another application was active, one of them shown: the very first picture after
// the activation shows the saved file, and every row holds its new picture by then.
TEST_F(FrameReloadingTest, TheFirstPictureAfterTheActivationHasTheReloadsOfWhatWasSavedWhileInactive) {
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    names.push_back(PathOf("frame" + std::to_string(i) + ".bmp"));
    WriteBmp(names.back(), 48, 48, kOldBlue);
  }
  ASSERT_TRUE(StartActive());
  LoadNames(names);
  CVantoView& view = *View();
  view.ApplyKey(VK_RIGHT);
  ASSERT_TRUE(ShownSoon(PictureOf(48, 48, kOldBlue)));
  test_app::AnnounceActivation(false);
  ASSERT_EQ(view.RenderFrame(), 0);
  for (int i = 0; i < 3; ++i) WriteBmp(names[i], 40 - i, 30 + i, kNewBlue);
  QTest::qWait(kQuietMs);
  test_app::AnnounceActivation(true);
  ASSERT_EQ(view.RenderFrame(), 1);
  EXPECT_TRUE(Shows(PictureOf(39, 31, kNewBlue)));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(view.m_sprites[i].width, 40 - i) << i;
    EXPECT_EQ(Read(view.m_sprites[i].surface).values, PictureOf(40 - i, 30 + i, kNewBlue).values) << i;
  }
  EXPECT_EQ(view.m_playList.cursor, 1);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 3 + kScreenSurfaces);
}

// Another program makes and removes files beside the set's for a while: while the application is
// inactive, the interface thread spends (next to) nothing on it. A generous bound on CPU, not on time.
TEST_F(FrameReloadingTest, WhileInactiveABusyFolderCostsTheInterfaceThreadNoCpu) {
  std::vector<std::string> names;
  for (int i = 0; i < kMaxSprites; ++i) {
    names.push_back(PathOf("f" + std::to_string(100 + i) + ".bmp"));
    WriteBmp(names.back(), 8, 8, kOldBlue);
  }
  ASSERT_TRUE(StartActive());
  LoadNames(names);
  test_app::AnnounceActivation(false);
  ASSERT_EQ(View()->RenderFrame(), 0);
  std::atomic<bool> busy = true;
  std::thread other([&] {
    const std::string scratch = PathOf("scratch.tmp");
    while (busy) {
      std::ofstream(scratch) << "x";
      std::remove(scratch.c_str());
    }
  });
  const double before = ThreadCpuSeconds();
  QTest::qWait(2000);
  const double used = ThreadCpuSeconds() - before;
  busy = false;
  other.join();
  std::printf("interface thread CPU while inactive beside a busy folder: %.3f s in 2 s\n", used);
  std::fflush(stdout);
  EXPECT_LT(used, 0.1);
}

// The load takes one row after the other; a save of a row already read, before the last is, still
// reaches the row.
TEST_F(FrameReloadingTest, ASaveWhileTheSetLoadsIsNotLost) {
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    names.push_back(PathOf("frame" + std::to_string(i) + ".bmp"));
    WriteBmp(names.back(), 48, 48, kOldBlue);
  }
  ASSERT_TRUE(StartActive());
  platform::testing::SetProgressWindowDelay(0);  // its window handles events after each row
  bool saved = false;
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        saved = View()->m_sprites[0].surface != nullptr && View()->m_sprites[2].surface == nullptr;
        WriteBmp(names[0], 40, 30, kNewBlue);
      },
      Qt::QueuedConnection);
  LoadNames(names);
  platform::testing::SetProgressWindowDelay(std::nullopt);
  ASSERT_TRUE(saved);  // between the first row's read and the last
  EXPECT_TRUE(ShownSoon(PictureOf(40, 30, kNewBlue)));
  EXPECT_EQ(View()->m_sprites[0].width, 40);
}

// The frame that finds a changed row hands it to the workers and goes on; a later frame puts the
// decoded picture in. Keys and menus never wait for a decode.
TEST_F(FrameReloadingTest, AReloadIsDecodedOffTheFrameThatFindsIt) {
  const std::string path = PathOf("a.bmp");
  WriteBmp(path, 48, 48, kOldBlue);
  ASSERT_TRUE(StartActive());
  LoadNames({path});
  CVantoView& view = *View();
  const LPDIRECTDRAWSURFACE old = view.m_sprites[0].surface;
  WriteBmp(path, 40, 30, kNewBlue);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.m_reloads.m_changedRows[0] == 1; }, 10000));
  EXPECT_EQ(view.RenderFrame(), 1);
  EXPECT_EQ(view.m_reloads.m_changedRows[0], 0);
  EXPECT_EQ(view.m_sprites[0].surface, old);
  EXPECT_EQ(view.m_sprites[0].width, 48);
  EXPECT_TRUE(ShownSoon(PictureOf(40, 30, kNewBlue)));
  EXPECT_EQ(LiveDirectDrawSurfaces(), 1 + kScreenSurfaces);
}

// A new open or a reset while reloads are decoded drops them: nothing of them reaches the new set.
TEST_F(FrameReloadingTest, ANewOpenOrAResetWhileReloadsAreDecodedDropsThem) {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) {
    names.push_back(PathOf("f" + std::to_string(10 + i) + ".bmp"));
    WriteBmp(names.back(), 300, 300, kOldBlue);
  }
  const std::string other = PathOf("other.bmp");
  WriteBmp(other, 20, 20, kOldBlue);
  ASSERT_TRUE(StartActive());
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "a reset" : "a new open");
    LoadNames(names);
    for (const std::string& name : names) WriteBmp(name, 200, 100, kNewBlue);
    ASSERT_TRUE(QTest::qWaitFor([] { return View()->m_reloads.m_changedRows[19] == 1; }, 10000));
    View()->RenderFrame();  // the reloads begin
    View()->RenderFrame();
    if (reset) {
      test_app::Frame()->SendMessage(WM_COMMAND, ID_FUNC_RESET);
      EXPECT_EQ(LiveDirectDrawSurfaces(), kScreenSurfaces);
    } else {
      LoadNames({other});
      FramesForAWhile();
      EXPECT_EQ(View()->m_fileCount, 1);
      EXPECT_EQ(View()->m_sprites[0].width, 20);
      EXPECT_EQ(LiveDirectDrawSurfaces(), 1 + kScreenSurfaces);
    }
  }
}

// A limit of 200 KB: five 16 x 16 frames fit, five of 160 x 160 do not. Each rewritten frame that
// would take the set over keeps its picture, the first refusal says so, and later ones do not.
TEST_F(FrameReloadingTest, AReloadThatWouldTakeTheSetOverItsBudgetKeepsTheOldPictureAndSaysSoOnce) {
  const std::string memInfo = PathOf("meminfo");
  std::ofstream(memInfo) << "MemTotal: 8000000 kB\nMemAvailable: 400 kB\n";
  platform::testing::SetMemInfoPath(memInfo);
  MessageBoxCapture boxes;
  std::vector<std::string> names;
  for (int i = 0; i < 5; ++i) {
    names.push_back(PathOf("frame" + std::to_string(i) + ".bmp"));
    WriteBmp(names.back(), 16, 16, kOldBlue);
  }
  ASSERT_TRUE(StartActive());
  LoadNames(names);
  CVantoView& view = *View();
  auto settled = [&] {
    FramesForAWhile();
    for (LONG changed : view.m_reloads.m_changedRows) {
      if (changed != 0) return false;
    }
    return view.m_reloads.m_reloadRows.empty();
  };
  auto setBytes = [&] {
    std::uint64_t bytes = 0;
    for (int i = 0; i < 5; ++i) bytes += Read(view.m_sprites[i].surface).values.size() * 4;
    return bytes;
  };
  for (const std::string& name : names) WriteBmp(name, 160, 160, kNewBlue);
  ASSERT_TRUE(QTest::qWaitFor(settled, 10000));
  int refused = 0;
  for (int i = 0; i < 5; ++i) refused += view.m_sprites[i].width == 16 ? 1 : 0;
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, 5);
  EXPECT_LE(setBytes(), 200u * 1024);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("바뀐 그림이 너무 커서 담을 수 없습니다. 필요한 메모리 ", 0), 0u) << boxes[0].text;
  EXPECT_EQ(boxes[0].caption, "화일열기");
  EXPECT_EQ(LiveDirectDrawSurfaces(), 5 + kScreenSurfaces);

  // Said once: another refusal is silent; a rewrite that fits still loads.
  const int last = view.m_sprites[4].width == 16 ? 4 : 0;
  ASSERT_EQ(view.m_sprites[last].width, 16);
  WriteBmp(names[last], 161, 160, kNewBlue);
  ASSERT_TRUE(QTest::qWaitFor(settled, 10000));
  EXPECT_EQ(view.m_sprites[last].width, 16);
  WriteBmp(names[last], 20, 24, kNewBlue);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && view.m_sprites[last].width == 20; }, 10000));
  EXPECT_EQ(boxes.size(), 1u);
  platform::testing::SetMemInfoPath(std::nullopt);
}

// A render published by switching the folder link that the set was opened through: the frames reload
// from the new target, and a later save in the old one changes nothing on screen.
TEST_F(FrameReloadingTest, ARePointedFolderLinkReloadsTheFramesFromItsNewTargetOnly) {
  const std::string real1 = PathOf("real1");
  const std::string real2 = PathOf("real2");
  const std::string current = PathOf("current");
  std::filesystem::create_directory(real1);
  std::filesystem::create_directory(real2);
  std::vector<std::string> names;
  for (int i = 0; i < 2; ++i) {
    const std::string name = "frame" + std::to_string(i) + ".bmp";
    WriteBmp(real1 + "/" + name, 48, 48, kOldBlue);
    WriteBmp(real2 + "/" + name, 40, 30 + i, kNewBlue);
    names.push_back(current + "/" + name);
  }
  std::filesystem::create_directory_symlink("real1", current);
  ASSERT_TRUE(StartActive());
  LoadNames(names);
  CVantoView& view = *View();
  view.ApplyKey(VK_RIGHT);
  ASSERT_TRUE(ShownSoon(PictureOf(48, 48, kOldBlue)));

  // As `ln -sfn real2 current` does it: a new link renamed over the old one.
  std::filesystem::create_directory_symlink("real2", current + ".new");
  Rename(current + ".new", current);
  const Pixels fromNewTarget = PictureOf(40, 31, kNewBlue);
  EXPECT_TRUE(ShownSoon(fromNewTarget));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        view.RenderFrame();
        return view.m_sprites[0].width == 40;
      },
      10000));

  WriteBmp(real1 + "/frame1.bmp", 20, 20, kOldBlue);
  FramesForAWhile();
  EXPECT_TRUE(Shows(fromNewTarget));
  EXPECT_EQ(view.m_sprites[1].width, 40);
  EXPECT_EQ(view.m_sprites[1].name, names[1]);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 2 + kScreenSurfaces);
}

// A name that is not valid UTF-8 is the file's own bytes: it loads, and a save reloads it. A named pipe
// in the set, or one put in a frame's place, never holds the program up.
TEST_F(FrameReloadingTest, AFrameNamedInBytesThatAreNotUtf8LoadsAndReloadsAndAPipeNeverWaits) {
  const std::string path = PathOf("\xff\xfe-bad.bmp");
  const std::string pipe = PathOf("pipe.bmp");
  WriteBmp(path, 48, 48, kOldBlue);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_TRUE(StartActive());
  LoadNames({path, pipe});
  CVantoView& view = *View();
  ASSERT_EQ(view.m_sprites[1].name, path);  // after "pipe.bmp": byte 0xFF sorts last
  EXPECT_EQ(view.m_sprites[1].width, 48);
  EXPECT_EQ(view.m_sprites[0].surface, nullptr);
  view.ApplyKey(VK_RIGHT);
  WriteBmp(path, 40, 30, kNewBlue);
  EXPECT_TRUE(ShownSoon(PictureOf(40, 30, kNewBlue)));
  // The frame's file becomes a pipe: the reload finds out and keeps the picture.
  std::remove(path.c_str());
  Rename(pipe, path);
  FramesForAWhile();
  EXPECT_EQ(view.m_sprites[1].width, 40);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 1 + kScreenSurfaces);
}

// With no kernel watches to be had, the set still follows its files, checked by change time, and the
// user is told once that changes show more slowly.
TEST_F(FrameReloadingTest, WithNoKernelWatchesLeftReloadsStillComeAndTheUserIsToldOnce) {
  MessageBoxCapture boxes;
  platform::testing::SetKernelWatchLimit(0);
  const std::string path = PathOf("a.bmp");
  WriteBmp(path, 48, 48, kOldBlue);
  ASSERT_TRUE(StartActive());
  LoadNames({path});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "이 컴퓨터의 화일 감시 한도가 다 찼습니다. 디스크에서 바뀐 그림은 1초쯤 늦게 보입니다.");
  LoadNames({path});
  EXPECT_EQ(boxes.size(), 1u);
  WriteBmp(path, 40, 30, kNewBlue);
  EXPECT_TRUE(ShownSoon(PictureOf(40, 30, kNewBlue)));
  platform::testing::SetKernelWatchLimit(std::nullopt);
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
