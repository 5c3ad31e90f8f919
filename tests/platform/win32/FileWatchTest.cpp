// File-change notifications in a real temporary folder: every way an editor saves counts as one
// change once the file is quiet, a removal is no change until the file is back, files of the same
// folder that are not watched are never reported, and a closed watch reports nothing, also when
// another watch follows it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/file_watch.h"
#include "platform/win32/internal/win32_testing.h"

namespace {

using platform::testing::LiveFileWatches;

// Long enough that a test's own pauses between writes never pass for quiet under load.
constexpr DWORD kSettle = 200;
// Long enough for a report to come if one were due.
constexpr int kQuietMs = 3 * kSettle;

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class FileWatchTest : public ::testing::Test {
 protected:
  std::string PathOf(const char* name) const { return QDir(folder.path()).filePath(name).toStdString(); }

  void Watch(const std::vector<std::string>& paths) {
    watch = CreateFileWatch(paths, kSettle, [this](const std::string& path) { reports.push_back(path); });
  }

  void TearDown() override {
    CloseFileWatch(watch);
    EXPECT_EQ(LiveFileWatches(), 0);
  }

  // Waits for `count` reports in all, then a while longer for any more.
  void SettleOn(std::size_t count) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports.size() >= count; }, 10000)) << reports.size() << " reports";
    QTest::qWait(kQuietMs);
  }

  QTemporaryDir folder;
  HFILEWATCH watch = nullptr;
  std::vector<std::string> reports;
};

TEST_F(FileWatchTest, EveryWayOfSavingIsOneReportOnceTheFileIsQuiet) {
  struct Case {
    const char* way;
    std::function<void(const std::string& path)> save;
  };
  const Case cases[] = {
      {"rewritten in place",
       [](const std::string& path) {
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file << "NEW";
       }},
      {"written in several writes with pauses shorter than the settle time",
       [](const std::string& path) {
         std::ofstream file(path, std::ios::binary);
         for (int i = 0; i < 5; ++i) {
           file << "part" << i << std::flush;
           QTest::qWait(20);
         }
       }},
      {"replaced by a rename",
       [](const std::string& path) {
         Write(path + ".tmp", "renamed");
         ASSERT_EQ(std::rename((path + ".tmp").c_str(), path.c_str()), 0);
       }},
      {"truncated, then rewritten",
       [](const std::string& path) {
         std::ofstream(path, std::ios::binary | std::ios::trunc).close();
         QTest::qWait(20);
         Write(path, "rewritten");
       }},
  };
  const std::string path = PathOf("frame.bmp");
  Write(path, "old");
  Watch({path});
  for (const Case& c : cases) {
    reports.clear();
    c.save(path);
    SettleOn(1);
    EXPECT_EQ(reports, std::vector<std::string>{path}) << c.way;
  }
}

TEST_F(FileWatchTest, ARemovedFileIsReportedWhenItComesBackAndAMissingOneWhenItComes) {
  const std::string there = PathOf("there.bmp");
  const std::string missing = PathOf("missing.bmp");
  Write(there, "old");
  Watch({there, missing});
  ASSERT_TRUE(QFile::remove(QString::fromStdString(there)));
  QTest::qWait(kQuietMs);
  EXPECT_TRUE(reports.empty());
  Write(there, "back");
  SettleOn(1);
  EXPECT_EQ(reports, std::vector<std::string>{there});
  // Back on the watch: a later change in place is seen too.
  reports.clear();
  Write(there, "changed again");
  SettleOn(1);
  EXPECT_EQ(reports, std::vector<std::string>{there});

  reports.clear();
  Write(missing, "new");
  SettleOn(1);
  EXPECT_EQ(reports, std::vector<std::string>{missing});
}

TEST_F(FileWatchTest, OtherFilesOfTheFolderAndRepeatedPathsAreNotReportedTwice) {
  const std::string watched = PathOf("a.bmp");
  Write(watched, "a");
  Watch({watched, watched});
  Write(PathOf("b.bmp"), "b");
  Write(PathOf("a.bmp~"), "backup");
  ASSERT_EQ(std::rename(PathOf("a.bmp~").c_str(), PathOf("c.bmp").c_str()), 0);
  QTest::qWait(kQuietMs);
  EXPECT_TRUE(reports.empty());
  Write(watched, "changed");
  SettleOn(1);
  EXPECT_EQ(reports, std::vector<std::string>{watched});
}

TEST_F(FileWatchTest, EachFileOfABurstIsReportedOnce) {
  std::vector<std::string> paths;
  for (int i = 0; i < 100; ++i) paths.push_back(PathOf(("f" + std::to_string(i) + ".bmp").c_str()));
  for (const std::string& path : paths) Write(path, "old");
  Watch(paths);
  for (int round = 0; round < 3; ++round) {
    for (const std::string& path : paths) Write(path, "new " + std::to_string(round));
  }
  SettleOn(paths.size());
  std::vector<std::string> sorted = reports;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> expected = paths;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

TEST_F(FileWatchTest, AClosedWatchReportsNothingEvenOfAChangeItHadSeen) {
  const std::string path = PathOf("a.bmp");
  Write(path, "a");
  Watch({path});
  EXPECT_EQ(LiveFileWatches(), 1);
  Write(path, "changed");
  QTest::qWait(10);  // seen by now, well inside its settle time
  CloseFileWatch(watch);
  watch = nullptr;
  EXPECT_EQ(LiveFileWatches(), 0);
  Write(path, "changed again");
  QTest::qWait(kQuietMs);
  EXPECT_TRUE(reports.empty());
  CloseFileWatch(nullptr);
  EXPECT_EQ(LiveFileWatches(), 0);
}

TEST_F(FileWatchTest, AWatchAfterAClosedOneReportsItsOwnFilesOnly) {
  const std::string earlier = PathOf("a.bmp");
  const std::string later = PathOf("b.bmp");
  Write(earlier, "a");
  Write(later, "b");
  Watch({earlier});
  Write(earlier, "changed");  // not yet read by the watch when it closes
  CloseFileWatch(watch);
  Watch({later});
  EXPECT_EQ(LiveFileWatches(), 1);
  Write(earlier, "changed again");
  Write(later, "changed");
  SettleOn(1);
  EXPECT_EQ(reports, std::vector<std::string>{later});
  CloseFileWatch(watch);
  watch = nullptr;
  Watch({earlier, later});
  HFILEWATCH second =
      CreateFileWatch({later}, kSettle, [&](const std::string& path) { reports.push_back("second " + path); });
  reports.clear();
  Write(later, "changed twice");
  SettleOn(2);
  std::sort(reports.begin(), reports.end());
  EXPECT_EQ(reports, (std::vector<std::string>{later, "second " + later}));
  CloseFileWatch(second);
}

}  // namespace
