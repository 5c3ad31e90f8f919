// What dropped paths stand for as sprite files, on a real folder: a folder's own BMP and PNG files in
// any case, not hidden ones, and nothing else of it (with its sub-folders: theirs too, by path); files stand for themselves; each folder entry
// comes once, under the path it was first reached by, in the order reached, and names that are links
// to one picture are each a frame of their own; and the numbered sequence of one frame file.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "viewer/SpriteFileNames.h"

namespace {

TEST(SpriteFileNamesTest, AFolderStandsForItsOwnBmpAndPngFilesAndAFileForItself) {
  QTemporaryDir root;
  const auto path = [&](const char* relative) { return QDir(root.path()).filePath(relative).toStdString(); };
  QDir(root.path()).mkpath("mixed/sub");
  QDir(root.path()).mkpath("mixed/folder.png");
  for (const char* name : {"mixed/a.bmp", "mixed/B.PNG", "mixed/c.Png", "mixed/d.png.txt", "mixed/e.jpg",
                           "mixed/.hidden.png", "mixed/sub/f.png", "other/notes.txt"}) {
    QDir(root.path()).mkpath(QFileInfo(QString::fromStdString(path(name))).path());
    std::ofstream(path(name)) << "frame";
  }
  struct Case {
    const char* what;
    std::vector<std::string> dropped;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"a mixed folder", {path("mixed")}, {path("mixed/B.PNG"), path("mixed/a.bmp"), path("mixed/c.Png")}},
      {"a folder and one of its files, and a file of any kind",
       {path("other/notes.txt"), path("mixed/a.bmp"), path("mixed")},
       {path("other/notes.txt"), path("mixed/a.bmp"), path("mixed/B.PNG"), path("mixed/c.Png")}},
      {"a folder with no frame files of its own", {path("other")}, {}},
      {"a path that is gone", {path("gone.png")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SpriteFilesNamedBy(c.dropped), c.named);
  }
}

// A tree of frames: sub-folders at two depths, one named like a frame file, a hidden one, and links to
// a folder elsewhere and to the folder above.
TEST(SpriteFileNamesTest, WithSubFoldersAFolderStandsForTheFramesOfItsTreeSortedByPath) {
  QTemporaryDir root;
  const auto path = [&](const char* relative) { return QDir(root.path()).filePath(relative).toStdString(); };
  for (const char* name : {"tree/z.bmp", "tree/b/2.png", "tree/a/1.bmp", "tree/a/deep/0.bmp", "tree/c.png/3.bmp",
                           "tree/.cache/x.bmp", "tree/a/notes.txt", "outside/o.bmp"}) {
    QDir(root.path()).mkpath(QFileInfo(QString::fromStdString(path(name))).path());
    std::ofstream(path(name)) << "frame";
  }
  std::filesystem::create_directory_symlink(path("outside"), path("tree/linked"));
  std::filesystem::create_directory_symlink("..", path("tree/a/up"));
  struct Case {
    const char* what;
    std::vector<std::string> dropped;
    SubFolders subFolders;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"without sub-folders", {path("tree")}, SubFolders::Left, {path("tree/z.bmp")}},
      {"with them: a folder's own files, then each sub-folder's by path",
       {path("tree")},
       SubFolders::Included,
       {path("tree/z.bmp"), path("tree/a/1.bmp"), path("tree/a/deep/0.bmp"), path("tree/b/2.png"),
        path("tree/c.png/3.bmp")}},
      {"a sub-folder named before its folder: once, under the path it was reached by",
       {path("tree/a"), path("tree")},
       SubFolders::Included,
       {path("tree/a/1.bmp"), path("tree/a/deep/0.bmp"), path("tree/z.bmp"), path("tree/b/2.png"),
        path("tree/c.png/3.bmp")}},
      {"a link to a folder, named: followed", {path("tree/linked")}, SubFolders::Included, {path("tree/linked/o.bmp")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SpriteFilesNamedBy(c.dropped, c.subFolders), c.named);
  }
}

// Held frames as renderers and editors write them: a3 a hard link to a2, a4 a symlink to it, and a
// symlink in another folder to a1; beside them a symlink to the folder itself.
TEST(SpriteFileNamesTest, EveryNameIsAFrameAndAnEntryReachedTwiceCountsOnce) {
  QTemporaryDir root;
  const auto path = [&](const char* relative) { return QDir(root.path()).filePath(relative).toStdString(); };
  QDir(root.path()).mkpath("held");
  QDir(root.path()).mkpath("elsewhere");
  for (const char* name : {"held/a1.bmp", "held/a2.bmp", "held/a5.bmp"}) std::ofstream(path(name)) << name;
  std::filesystem::create_hard_link(path("held/a2.bmp"), path("held/a3.bmp"));
  std::filesystem::create_symlink("a2.bmp", path("held/a4.bmp"));
  std::filesystem::create_symlink("../held/a1.bmp", path("elsewhere/x.bmp"));
  std::filesystem::create_directory_symlink(path("held"), path("held-link"));
  const std::vector<std::string> all = {path("held/a1.bmp"), path("held/a2.bmp"), path("held/a3.bmp"),
                                        path("held/a4.bmp"), path("held/a5.bmp")};
  struct Case {
    const char* what;
    std::vector<std::string> dropped;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"a folder of held frames: every name", {path("held")}, all},
      {"held frames named one by one",
       {path("held/a4.bmp"), path("held/a3.bmp"), path("held/a2.bmp")},
       {path("held/a4.bmp"), path("held/a3.bmp"), path("held/a2.bmp")}},
      {"a link from another folder: a name of its own",
       {path("elsewhere/x.bmp"), path("held/a1.bmp")},
       {path("elsewhere/x.bmp"), path("held/a1.bmp")}},
      {"the same name twice", {path("held/a3.bmp"), path("held/a3.bmp")}, {path("held/a3.bmp")}},
      {"the same name spelled through \".\"", {path("held/./a4.bmp"), path("held/a4.bmp")}, {path("held/./a4.bmp")}},
      {"a folder and a symlink to it", {path("held"), path("held-link")}, all},
      {"a name through the symlink, then the folder",
       {path("held-link/a3.bmp"), path("held")},
       {path("held-link/a3.bmp"), path("held/a1.bmp"), path("held/a2.bmp"), path("held/a4.bmp"),
        path("held/a5.bmp")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SpriteFilesNamedBy(c.dropped), c.named);
  }
}

// One frame handed over stands for the files beside it with its stem, its extension and a number in
// place of its own; other stems, extensions, names without a number and sub-folders are not taken.
TEST(SpriteFileNamesTest, ANumberedFrameStandsForItsSequence) {
  QTemporaryDir root;
  const auto path = [&](const char* relative) { return QDir(root.path()).filePath(relative).toStdString(); };
  QDir(root.path()).mkpath("walk/walk_11.png");  // a folder with a frame's name
  for (const char* name : {"walk/walk_07.png", "walk/walk_10.png", "walk/walk_9.png", "walk/walk_x.png",
                           "walk/walk_07.bmp", "walk/walk_08.PNG", "walk/walk07.png", "walk/run_07.png",
                           "walk/walk_.png", "walk/walk_5.png.txt", "walk/walk.png", "walk/walk7.png",
                           "walk/walk12.png", "walk/notes.txt", "plain/idle.png", "plain/idle2.png"}) {
    QDir(root.path()).mkpath(QFileInfo(QString::fromStdString(path(name))).path());
    std::ofstream(path(name)) << "frame";
  }
  std::filesystem::create_symlink("walk_10.png", path("walk/walk_12.png"));
  struct Case {
    const char* what;
    std::string frame;
    std::vector<std::string> sequence;
  };
  const Case cases[] = {
      {"a padded number: every number of its stem and extension",
       path("walk/walk_07.png"),
       {path("walk/walk_07.png"), path("walk/walk_10.png"), path("walk/walk_12.png"), path("walk/walk_9.png")}},
      {"another frame of it: the same sequence",
       path("walk/walk_9.png"),
       {path("walk/walk_07.png"), path("walk/walk_10.png"), path("walk/walk_12.png"), path("walk/walk_9.png")}},
      {"a stem without a separator", path("walk/walk7.png"),
       {path("walk/walk07.png"), path("walk/walk12.png"), path("walk/walk7.png")}},
      {"the extension as it is written", path("walk/walk_07.bmp"), {path("walk/walk_07.bmp")}},
      {"a name without a number: nothing", path("plain/idle.png"), {}},
      {"a name without a number before its extension: nothing", path("walk/walk_5.png.txt"), {}},
      {"a folder: nothing", path("walk"), {}},
      {"a file that is gone: nothing", path("walk/walk_99.png"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SpriteSequenceOf(c.frame), c.sequence);
  }
}

}  // namespace
