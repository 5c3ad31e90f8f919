// File-change notifications in a real temporary folder: every way an editor saves counts as one
// change once the file is quiet, a removal is no change until the file is back, files of the same
// folder that are not watched are never reported, and a closed watch reports nothing, also when
// another watch follows it. Names are followed through folders made again or moved aside, symlinks
// re-pointed, symlinked folders on the way re-pointed and files replaced while the old one lives on;
// names need not be UTF-8; a held watch reports nothing until it resumes, and on resuming at once
// what has settled; names the kernel can't watch are checked by change time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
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

// Written over without truncating or replacing: the same file keeps its identity.
void WriteInPlace(const std::string& path, const std::string& text) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file << text;
}

void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

class FileWatchTest : public ::testing::Test {
 protected:
  std::string PathOf(const char* name) const { return QDir(folder.path()).filePath(name).toStdString(); }

  void Watch(const std::vector<std::string>& paths) {
    watch = CreateFileWatch(paths, kSettle, [this](const std::string& path) { reports.push_back(path); });
  }

  void TearDown() override {
    platform::testing::SetKernelWatchLimit(std::nullopt);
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

// What happens to the folder, and then the save that must be reported.
TEST_F(FileWatchTest, NamesAreFollowedThroughTheirFolderMadeAgainOrMovedAside) {
  struct Case {
    const char* way;
    const char* folder;    // holds a.bmp and b.bmp before
    const char* commands;  // run in the test's folder
    const char* aside;     // where the old a.bmp is afterwards, if anywhere
  };
  const Case cases[] = {
      {"removed and made again", "out", "rm -rf out && mkdir out", nullptr},
      {"moved aside and made again", "out", "mv out out.old && mkdir out", "out.old/a.bmp"},
      {"removed with its parent, both made again a while later", "deep/out",
       "rm -rf deep && sleep 0.3 && mkdir deep && sleep 0.3 && mkdir deep/out", nullptr},
  };
  const std::string root = folder.path().toStdString();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Shell("cd '" + root + "' && rm -rf out out.old deep && mkdir -p " + c.folder);
    const std::string a = PathOf((std::string(c.folder) + "/a.bmp").c_str());
    const std::string b = PathOf((std::string(c.folder) + "/b.bmp").c_str());
    Write(a, "old");
    Write(b, "old");
    Watch({a, b});
    Shell("cd '" + root + "' && " + c.commands);
    QTest::qWait(kQuietMs);
    EXPECT_TRUE(reports.empty());
    Write(a, "rendered anew");
    Write(b, "rendered anew");
    SettleOn(2);
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::string>{a, b}));
    // Later saves in place are seen too; the files of a folder moved aside are nobody's.
    reports.clear();
    if (c.aside != nullptr) {
      WriteInPlace(PathOf(c.aside), "aside");
      QTest::qWait(kQuietMs);
      EXPECT_TRUE(reports.empty());
    }
    WriteInPlace(a, "saved");
    SettleOn(1);
    EXPECT_EQ(reports, std::vector<std::string>{a});
    CloseFileWatch(watch);
    watch = nullptr;
    reports.clear();
  }
}

TEST_F(FileWatchTest, ANameWhoseFileChangesIdentityIsFollowedToTheNewFileOnly) {
  struct Case {
    const char* way;
    bool linked;           // the name starts as a symlink to old.bmp
    const char* commands;  // make the name lead to new.bmp's file, or a new file
    const char* newFile;   // what the name leads to then, written in place afterwards
  };
  const Case cases[] = {
      {"symlink re-pointed", true, "ln -s new.bmp link.tmp && mv -T link.tmp frame.bmp", "new.bmp"},
      {"symlink replaced by a regular file", true, "cp new.bmp frame.tmp && mv frame.tmp frame.bmp", "frame.bmp"},
      {"file replaced while the old one lives on as a hard link", false,
       "ln frame.bmp kept.bmp && cp new.bmp frame.tmp && mv frame.tmp frame.bmp", "frame.bmp"},
      {"symlinked file replaced in the target's folder", true,
       "mkdir -p elsewhere && mv old.bmp elsewhere/ && ln -sfn elsewhere/old.bmp frame.bmp && sleep 0.3 && "
       "cp new.bmp elsewhere/old.tmp && mv elsewhere/old.tmp elsewhere/old.bmp",
       "elsewhere/old.bmp"},
  };
  const std::string name = PathOf("frame.bmp");
  const std::string root = folder.path().toStdString();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Shell("cd '" + root + "' && rm -rf frame.bmp kept.bmp old.bmp new.bmp elsewhere");
    Write(PathOf("old.bmp"), "old");
    Write(PathOf("new.bmp"), "new");
    if (c.linked) {
      Shell("cd '" + root + "' && ln -s old.bmp frame.bmp");
    } else {
      Write(name, "old");
    }
    Watch({name});
    Shell("cd '" + root + "' && " + c.commands);
    SettleOn(1);
    EXPECT_EQ(reports, std::vector<std::string>{name});
    // The file the name leads to now is followed; the one it led to before is not.
    reports.clear();
    const std::string before = c.linked ? PathOf("old.bmp") : PathOf("kept.bmp");
    if (std::filesystem::exists(before) && !std::filesystem::equivalent(before, name)) {
      WriteInPlace(before, "edited");
      QTest::qWait(kQuietMs);
      EXPECT_TRUE(reports.empty());
    }
    WriteInPlace(PathOf(c.newFile), "saved");
    SettleOn(1);
    EXPECT_EQ(reports, std::vector<std::string>{name});
    CloseFileWatch(watch);
    watch = nullptr;
    reports.clear();
  }
}

// A render is published by switching a folder link: the names lead through the link's new target
// from then on, and its old target's files are nobody's.
TEST_F(FileWatchTest, NamesAreFollowedThroughASymlinkedFolderOnTheWayWhenItIsRePointed) {
  struct Case {
    const char* way;
    const char* makeLinks;  // run in the test's folder, where real1 and real2 hold the frames' folder
    const char* repoint;
    const char* frames;  // the frames' folder below the name's link and below each target
  };
  const Case cases[] = {
      {"the frames' own folder, switched by ln -sfn", "ln -s real1 current", "ln -sfn real2 current", ""},
      {"a folder further up", "ln -s real1 current", "ln -sfn real2 current", "sub/"},
      {"removed and linked again", "ln -s real1 current", "rm current && ln -s real2 current", ""},
      {"to an absolute target", "ln -s \"$PWD/real1\" current", "ln -sfn \"$PWD/real2\" current", ""},
      {"through a link to a link, the second one switched", "ln -s real1 next && ln -s next current",
       "ln -sfn real2 next", ""},
  };
  const std::string root = folder.path().toStdString();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    const std::string frames = c.frames;
    Shell("cd '" + root + "' && rm -rf current next real1 real2 && mkdir -p real1/" + frames + " real2/" + frames +
          " && " + c.makeLinks);
    for (const char* target : {"real1/", "real2/"}) {
      for (const char* name : {"a.bmp", "b.bmp"}) Write(PathOf((target + frames + name).c_str()), target);
    }
    const std::string a = PathOf(("current/" + frames + "a.bmp").c_str());
    const std::string b = PathOf(("current/" + frames + "b.bmp").c_str());
    Watch({a, b});
    Shell("cd '" + root + "' && " + c.repoint);
    SettleOn(2);
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::string>{a, b}));
    reports.clear();
    WriteInPlace(PathOf(("real1/" + frames + "a.bmp").c_str()), "old target");
    QTest::qWait(kQuietMs);
    EXPECT_TRUE(reports.empty());
    WriteInPlace(PathOf(("real2/" + frames + "a.bmp").c_str()), "new target");
    SettleOn(1);
    EXPECT_EQ(reports, std::vector<std::string>{a});
    CloseFileWatch(watch);
    watch = nullptr;
    reports.clear();
  }
}

TEST_F(FileWatchTest, ANameThatIsNotUtf8IsWatchedByItsBytes) {
  const std::string path = PathOf("\xff\xfe-bad.bmp");
  Write(path, "old");
  Watch({path});
  Write(path, "new");
  SettleOn(1);
  EXPECT_EQ(reports, std::vector<std::string>{path});
}

TEST_F(FileWatchTest, AHeldWatchReportsNothingUntilItResumesAndThenEachChangeOnce) {
  const std::string path = PathOf("a.bmp");
  Write(path, "old");
  Watch({path});
  HoldFileWatch(watch, TRUE);
  for (int i = 0; i < 20; ++i) {
    Write(path, "new " + std::to_string(i));
    Write(PathOf(("busy" + std::to_string(i)).c_str()), "beside");
  }
  QTest::qWait(kQuietMs);
  EXPECT_TRUE(reports.empty());
  HoldFileWatch(watch, FALSE);
  SettleOn(1);
  EXPECT_EQ(reports, std::vector<std::string>{path});
}

// The caller draws right after resuming: what changed while the watch was held and has been quiet
// since is reported before HoldFileWatch returns; a file written just before is not, until it is quiet.
TEST_F(FileWatchTest, OnResumingWhatSettledWhileHeldIsReportedAtOnceAndWhatWasJustWrittenOnceQuiet) {
  const std::string settled = PathOf("a.bmp");
  const std::string fresh = PathOf("b.bmp");
  Write(settled, "old");
  Write(fresh, "old");
  Watch({settled, fresh});
  HoldFileWatch(watch, TRUE);
  Write(settled, "saved while held");
  QTest::qWait(kQuietMs);
  Write(fresh, "saved just before");
  HoldFileWatch(watch, FALSE);
  EXPECT_EQ(reports, std::vector<std::string>{settled});
  SettleOn(2);
  EXPECT_EQ(reports, (std::vector<std::string>{settled, fresh}));
}

TEST_F(FileWatchTest, NamesTheKernelCannotWatchAreCheckedByChangeTimeWhileRunningAndOnResuming) {
  const std::string path = PathOf("a.bmp");
  const std::string other = PathOf("b.bmp");
  Write(path, "old");
  Write(other, "old");
  platform::testing::SetKernelWatchLimit(0);
  Watch({path, other});
  EXPECT_EQ(FileWatchSlowNames(watch), 2);
  Write(path, "new");
  SettleOn(1);  // within the second of a check and the settle time
  EXPECT_EQ(reports, std::vector<std::string>{path});

  reports.clear();
  HoldFileWatch(watch, TRUE);
  Write(other, "new");
  QTest::qWait(1500);  // longer than a check's interval
  EXPECT_TRUE(reports.empty());
  HoldFileWatch(watch, FALSE);
  SettleOn(1);
  EXPECT_EQ(reports, std::vector<std::string>{other});
  CloseFileWatch(watch);
  watch = nullptr;

  platform::testing::SetKernelWatchLimit(std::nullopt);
  Watch({path});
  EXPECT_EQ(FileWatchSlowNames(watch), 0);
}

}  // namespace
