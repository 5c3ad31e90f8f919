// The command line's options as the running program takes them at start: the set opened as a drop
// opens it (or refused with its message), the starting delay and playing; and that help, the version
// and a usage error end the start before any window, with the exit status the quit message carries.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/internal/quit_message.h"
#include "tests/app/AppSession.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/test_paths.h"

namespace {

using namespace test_app;

struct StartCase {
  const char* what;
  std::vector<std::string> arguments;  // "@x" stands for the full path of x in the test's own folder, the working folder
  std::optional<std::vector<std::string>> loaded;  // the set's names, in the folder; none: no window
  LONG delay = 30;
  LONG animating = 0;
  int boxes = 0;               // message boxes shown
  std::string err = "";        // part of standard error
  int quitCode = 0;            // without a window: the exit status of the quit message
  LONG cursor = 0;             // the play list's position shown
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.what; }

class StartOptionsTest : public AppTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  void SetUp() override {
    const std::string sample = test_paths::SourceDir() + "/samples/frame01.bmp";
    for (const char* name : {"walk/b.bmp", "walk/a.bmp", "walk/sub/c.bmp", "one.bmp", "two.bmp", "-odd.bmp"}) Copy(sample, name);
    std::ofstream(Path("walk/notes.txt")) << "not a frame";
    // A numbered sequence beside names that are not of it.
    for (const char* name : {"seq/walk_07.bmp", "seq/walk_10.bmp", "seq/walk_9.bmp", "seq/walk_x.bmp",
                             "seq/run_08.bmp", "seq/walk_08.BMP", "seq/walk7.bmp", "nat/f2.bmp", "nat/f10.bmp",
                             "nat/f1.bmp"}) {
      Copy(sample, name);
    }
    for (int i = 0; i < 150; ++i) Copy(sample, "many/f" + std::to_string(1000 + i) + ".bmp");
    // Held frames: 150 names of one picture.
    Copy(sample, "held/f1000.bmp");
    for (int i = 1; i < 150; ++i) {
      std::filesystem::create_hard_link(Path("held/f1000.bmp"), Path("held/f" + std::to_string(1000 + i) + ".bmp"));
    }
    ASSERT_TRUE(QDir::setCurrent(m_root.path()));
  }

  std::string Path(const std::string& relative) const {
    return QDir(m_root.path()).filePath(QString::fromStdString(relative)).toStdString();
  }

  void Copy(const std::string& from, const std::string& to) const {
    QDir().mkpath(QFileInfo(QString::fromStdString(Path(to))).absolutePath());
    ASSERT_TRUE(QFile::copy(QString::fromStdString(from), QString::fromStdString(Path(to))));
  }

  QTemporaryDir m_root;
};

TEST_P(StartOptionsTest, TakesEffectOnceTheWindowIsUp) {
  const StartCase& c = GetParam();
  std::vector<std::string> arguments;
  for (const std::string& argument : c.arguments) {
    arguments.push_back(argument.rfind('@', 0) == 0 ? Path(argument.substr(1)) : argument);
  }
  MessageBoxCapture boxes;
  ::testing::internal::CaptureStdout();  // the help and the version: their words are tested elsewhere
  ::testing::internal::CaptureStderr();
  const bool started = Start(arguments);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
  boxes.Stop();
  EXPECT_NE(err.find(c.err), std::string::npos) << err;
  EXPECT_EQ(static_cast<int>(boxes.size()), c.boxes);

  if (!c.loaded) {
    EXPECT_FALSE(started);
    EXPECT_EQ(Frame(), nullptr);
    ASSERT_TRUE(platform::QuitPosted());
    EXPECT_EQ(platform::TakeQuit(), c.quitCode);
    return;
  }
  ASSERT_TRUE(started);
  EXPECT_FALSE(platform::QuitPosted());
  CVantoView& view = *View();
  std::vector<std::string> names;
  for (int i = 0; i < view.m_fileCount; ++i) names.push_back(view.m_sprites[i].name);
  std::vector<std::string> expected;
  for (const std::string& name : *c.loaded) expected.push_back(Path(name));
  EXPECT_EQ(names, expected);
  EXPECT_EQ(view.m_loaded, expected.empty() ? 0 : 1);
  EXPECT_EQ(view.m_playList.count, static_cast<LONG>(expected.size()));
  EXPECT_EQ(view.m_playList.cursor, c.cursor);
  EXPECT_EQ(view.m_frameDelay, c.delay);
  EXPECT_EQ(view.m_animating, c.animating);
  for (int i = 0; i < view.m_fileCount; ++i) EXPECT_NE(view.m_sprites[i].surface, nullptr) << names[i];
}

using Names = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartOptionsTest,
    ::testing::Values(
        StartCase{"no options: empty, paused, 30 ms", {}, Names{}},
        StartCase{"a folder: its frame files, not its sub-folder's", {"--open", "@walk"}, Names{"walk/a.bmp", "walk/b.bmp"}},
        StartCase{"two files, sorted", {"-o", "@two.bmp", "@one.bmp"}, Names{"one.bmp", "two.bmp"}},
        StartCase{"paths from the working folder become full paths", {"-o", "two.bmp", "walk/"},
                  Names{"two.bmp", "walk/a.bmp", "walk/b.bmp"}},
        StartCase{"a folder and a file in it once", {"--open", "@walk", "@walk/a.bmp"}, Names{"walk/a.bmp", "walk/b.bmp"}},
        StartCase{"delay, play and a folder", {"--delay", "50", "--play", "--open", "@walk"},
                  Names{"walk/a.bmp", "walk/b.bmp"}, 50, 1},
        StartCase{"play without a set does nothing", {"--play"}, Names{}},
        StartCase{"a delay alone", {"-d", "1000"}, Names{}, 1000},
        StartCase{"150 files: refused with the open command's message", {"--open", "@many"}, Names{}, 30, 0, 1},
        StartCase{"150 names of one picture: refused with the open command's message", {"--open", "@held"}, Names{},
                  30, 0, 1},
        StartCase{"a missing file: named on standard error, left out", {"--open", "@gone.bmp", "@one.bmp"},
                  Names{"one.bmp"}, 30, 0, 0, "gone.bmp: no such file or folder"},
        StartCase{"help: no window, status 0", {"--help"}, std::nullopt},
        StartCase{"version: no window, status 0", {"--version", "--open", "@walk"}, std::nullopt},
        StartCase{"a usage error: no window, status 2", {"--open", "@walk", "--delay", "0"}, std::nullopt, 30, 0, 0,
                  "Try 'vanto --help'.", 2},
        StartCase{"an unknown option: a usage error", {"--dleay", "50", "--open", "@walk"}, std::nullopt, 30, 0, 0,
                  "vanto: unknown option '--dleay'\nTry 'vanto --help'.\n", 2},
        StartCase{"a name without an option: an empty window, and a line that says how to play it", {"one.bmp", "two.bmp"},
                  Names{}, 30, 0, 0,
                  "vanto: 'one.bmp' was opened as a document; to play frames use 'vanto --open one.bmp'\n"},
        StartCase{"after --, names that begin with '-' are still the set's", {"--open", "--", "-odd.bmp", "one.bmp"},
                  Names{"-odd.bmp", "one.bmp"}},
        // One numbered file, as Open With hands it over: its sequence, shown at it.
        StartCase{"one numbered file: its stem's numbered files of its extension, at it, paused",
                  {"--open", "@seq/walk_9.bmp"}, Names{"seq/walk_07.bmp", "seq/walk_10.bmp", "seq/walk_9.bmp"}, 30, 0,
                  0, "", 0, 2},
        StartCase{"one numbered file from the working folder", {"-o", "seq/walk_07.bmp"},
                  Names{"seq/walk_07.bmp", "seq/walk_10.bmp", "seq/walk_9.bmp"}},
        StartCase{"one numbered file and --play: played from it", {"--play", "--open", "@seq/walk_10.bmp"},
                  Names{"seq/walk_07.bmp", "seq/walk_10.bmp", "seq/walk_9.bmp"}, 30, 1, 0, "", 0, 1},
        StartCase{"one numbered file in natural order", {"--sort", "natural", "--open", "@seq/walk_10.bmp"},
                  Names{"seq/walk_07.bmp", "seq/walk_9.bmp", "seq/walk_10.bmp"}, 30, 0, 0, "", 0, 2},
        StartCase{"two numbered files: only themselves", {"--open", "@seq/walk_9.bmp", "@seq/walk7.bmp"},
                  Names{"seq/walk7.bmp", "seq/walk_9.bmp"}},
        StartCase{"one file without a number: itself", {"--open", "@one.bmp"}, Names{"one.bmp"}},
        StartCase{"one numbered file and a missing one: itself", {"--open", "@seq/walk_9.bmp", "@gone.bmp"},
                  Names{"seq/walk_9.bmp"}, 30, 0, 0, "gone.bmp: no such file or folder"},
        // The names' order.
        StartCase{"a folder byte by byte", {"--open", "@nat"}, Names{"nat/f1.bmp", "nat/f10.bmp", "nat/f2.bmp"}},
        StartCase{"a folder by number", {"--sort", "natural", "--open", "@nat"},
                  Names{"nat/f1.bmp", "nat/f2.bmp", "nat/f10.bmp"}}));

}  // namespace
