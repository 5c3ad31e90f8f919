// What dropped paths stand for as sprite files, on a real folder: a folder's own BMP and PNG files in
// any case, not hidden ones, and nothing else of it; files stand for themselves; each file comes once,
// under the path it was first reached by, in the order reached.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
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

}  // namespace
