// The command line's options as the running program takes them at start: the set opened as a drop
// opens it (or refused with its message), with sub-folders or with paths from standard input, the
// starting delay and playing, the zoom, the background and the windows; and that help, the version
// and a usage error end the start before any window, with the exit status the quit message carries.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/internal/quit_message.h"
#include "tests/app/AppSession.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/test_paths.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace test_app;

// One command line and the state it must lead to. The defaults describe a start without options,
// so a case names only what differs. The shorter cases fill the members by position and the others
// by name in declaration order, so a new member belongs at the end: one put in the middle would
// shift the values of the positional cases.
struct StartCase {
  const char* what;
  std::vector<std::string> arguments;  // "@x" stands for the full path of x in the test's own folder, the working folder
  // No value and an empty list mean different things: with no value the start must end before a
  // window exists, while an empty list expects a window with nothing loaded. The order of the
  // names counts too.
  std::optional<std::vector<std::string>> loaded = std::nullopt;  // the set's names, in the folder; none: no window
  // In milliseconds. Any value but 30 also makes the test expect m_delayChosen to be 1.
  LONG delay = 30;
  LONG animating = 0;
  int boxes = 0;               // message boxes shown
  std::string err = "";        // part of standard error
  // Looked at only when `loaded` has no value.
  int quitCode = 0;            // without a window: the exit status of the quit message
  // Without a value standard input is left as it is; with one, even of no bytes, a file with that
  // content takes its place.
  std::optional<std::string> input = std::nullopt;  // standard input
  LONG zoom = 1;
  Background background = Background::Black;
  LONG pixelExact = 0;
  LONG fullScreen = 0;
  // Counted from 0 in the sorted set: walk_9.bmp comes after walk_07.bmp and walk_10.bmp byte by
  // byte, so a start at it expects 2.
  LONG cursor = 0;             // the play list's position shown
};

// GoogleTest finds this through the namespace of StartCase and shows a failing case by its
// description instead of its raw bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.what; }

// Gives every case a fresh folder tree as its working folder. The working folder and standard
// input belong to the whole process, and changing them here relies on each case running in a
// process of its own.
class StartOptionsTest : public AppTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  // Every picture is a copy of, or a link to, one 48 x 48 sample; the sheet cases count on that
  // size, as 24x24 cells divide it into four and 25x24 cells do not divide it evenly.
  void SetUp() override {
    const std::string sample = test_paths::SourceDir() + "/samples/frame01.bmp";
    for (const char* name : {"walk/b.bmp", "walk/a.bmp", "walk/sub/c.bmp", "walk/sub/deeper/d.bmp",
                             "walk/.hidden/e.bmp", "one.bmp", "two.bmp", "-odd.bmp", "odd\nname.bmp"}) {
      // The odd names have their own cases: "-odd.bmp" looks like an option unless it follows
      // "--", and the name with a line end survives on standard input only when paths end with
      // NUL. No case expects the file in .hidden.
      Copy(sample, name);
    }
    // No case that opens walk expects this file, so a folder must give only its frame files.
    std::ofstream(Path("walk/notes.txt")) << "not a frame";
    // A numbered sequence beside names that are not of it.
    for (const char* name : {"seq/walk_07.bmp", "seq/walk_10.bmp", "seq/walk_9.bmp", "seq/walk_x.bmp",
                             "seq/run_08.bmp", "seq/walk_08.BMP", "seq/walk7.bmp", "nat/f2.bmp", "nat/f10.bmp",
                             "nat/f1.bmp"}) {
      // Beside walk_07, walk_9 and walk_10, each other name in seq misses the sequence in one way:
      // no number, another stem, an extension in capitals, or a stem without the underscore. In
      // nat, byte order gives f1, f10, f2 and number order f1, f2, f10.
      Copy(sample, name);
    }
    // The target is relative to the link's own folder, walk/sub, so it leads back to walk. A walk
    // that followed it would find the same frames again under walk/sub/up.
    std::filesystem::create_directory_symlink("..", Path("walk/sub/up"));  // followed, a loop
    // More than the 100 files a set may have. Counting from 1000 gives all names the same length,
    // f1000 to f1149.
    for (int i = 0; i < 150; ++i) Copy(sample, "many/f" + std::to_string(1000 + i) + ".bmp");
    // Held frames: 150 names of one picture.
    Copy(sample, "held/f1000.bmp");
    // Starts at 1 because f1000.bmp is the file the other 149 names link to. The set must be
    // refused by its number of names, although there is a single file behind them.
    for (int i = 1; i < 150; ++i) {
      std::filesystem::create_hard_link(Path("held/f1000.bmp"), Path("held/f" + std::to_string(1000 + i) + ".bmp"));
    }
    // Bare names in the arguments and on standard input, such as two.bmp or walk/, are resolved
    // from here, and "-r -o ." walks the whole tree.
    ASSERT_TRUE(QDir::setCurrent(m_root.path()));
  }

  // Only joins the names and does not look at the disk, so it also serves for gone.bmp, which no
  // case creates.
  std::string Path(const std::string& relative) const {
    return QDir(m_root.path()).filePath(QString::fromStdString(relative)).toStdString();
  }

  // Creates the folders on the way. QFile::copy does not overwrite, so a name listed twice in
  // SetUp fails here. The assertion leaves only this function, but GoogleTest does not run the
  // test body after a fatal failure in SetUp.
  void Copy(const std::string& from, const std::string& to) const {
    QDir().mkpath(QFileInfo(QString::fromStdString(Path(to))).absolutePath());
    ASSERT_TRUE(QFile::copy(QString::fromStdString(from), QString::fromStdString(Path(to))));
  }

  // Deleted with the fixture, which happens after TearDown has closed what the program left open.
  QTemporaryDir m_root;
};

// Starts the program with the case's arguments, then follows one of two paths. Without an expected
// set it checks the quit message and returns. Otherwise it checks the loaded set, announces the
// activation, and checks the windows and one pixel of a composed frame. The application's own loop
// is not run; the test calls the idle step itself.
TEST_P(StartOptionsTest, TakesEffectOnceTheWindowIsUp) {
  const StartCase& c = GetParam();
  std::vector<std::string> arguments;
  for (const std::string& argument : c.arguments) {
    // "@walk" becomes the full path of walk in the test's folder. Other arguments stay as they
    // are, so a bare name tests that the program makes the full path itself.
    arguments.push_back(argument.rfind('@', 0) == 0 ? Path(argument.substr(1)) : argument);
  }
  if (c.input) {
    const std::string input = Path("input");
    // The temporary stream is closed at the end of this statement, so the whole content is on disk
    // before it is reopened for reading. Binary mode and the string's own length keep NUL bytes
    // and line ends as given.
    std::ofstream(input, std::ios::binary) << *c.input;
    // Has to come before Start, which reads the paths.
    ASSERT_NE(std::freopen(input.c_str(), "r", stdin), nullptr);
  }
  // Set up before the start, because a refused set shows its message box while Start is still
  // running.
  MessageBoxCapture boxes;
  ::testing::internal::CaptureStdout();  // the help and the version: their words are tested elsewhere
  ::testing::internal::CaptureStderr();
  const bool started = Start(arguments);
  // Both captures end before the first check: GoogleTest reports failures on standard output, and
  // a report made during the capture would be lost.
  const std::string err = ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
  boxes.Stop();
  EXPECT_NE(err.find(c.err), std::string::npos) << err;
  EXPECT_EQ(static_cast<int>(boxes.size()), c.boxes);

  // This path must return here, as there is no frame and so no view to look at below.
  if (!c.loaded) {
    EXPECT_FALSE(started);
    EXPECT_EQ(Frame(), nullptr);
    // The exit status travels in the quit message, so there has to be one before its code is
    // compared.
    ASSERT_TRUE(platform::QuitPosted());
    EXPECT_EQ(platform::TakeQuit(), c.quitCode);
    return;
  }
  ASSERT_TRUE(started);
  EXPECT_FALSE(platform::QuitPosted());
  CVantoView& view = *View();
  std::vector<std::string> names;
  // A sheet gives one sprite for each cell, all with the sheet's name, which is why its case
  // expects one.bmp four times.
  for (int i = 0; i < view.m_fileCount; ++i) names.push_back(view.m_sprites[i].name);
  std::vector<std::string> expected;
  for (const std::string& name : *c.loaded) expected.push_back(Path(name));
  EXPECT_EQ(names, expected);
  // A refused set must leave the same state as no set at all: nothing loaded and an empty play
  // list.
  EXPECT_EQ(view.m_loaded, expected.empty() ? 0 : 1);
  EXPECT_EQ(view.m_playList.count, static_cast<LONG>(expected.size()));
  EXPECT_EQ(view.m_playList.cursor, c.cursor);
  EXPECT_EQ(view.m_frameDelay, c.delay);
  EXPECT_EQ(view.m_delayChosen, c.delay != 30 ? 1 : 0);  // --delay holds for the set it opens
  // Stays 0 for --play without a set, as there is nothing to play.
  EXPECT_EQ(view.m_animating, c.animating);
  // The index fits `names` even when the set differs from the expected one, since both loops run
  // to m_fileCount.
  for (int i = 0; i < view.m_fileCount; ++i) EXPECT_NE(view.m_sprites[i].surface, nullptr) << names[i];

  // The picture and the windows as their keys leave them; the windows once the application is active.
  EXPECT_EQ(Frame()->m_fullScreen, 0);
  // Both are still 0 even when the case asks for -x or -f.
  EXPECT_EQ(Frame()->m_pixelExact, 0);
  // The window options wait for the activation. No loop is running, so the idle pass after it is
  // called by hand.
  AnnounceActivation(true);
  theApp.OnIdle(0);
  EXPECT_EQ(view.m_view.Zoom(), c.zoom);
  EXPECT_EQ(view.m_view.m_background, c.background);
  CMainFrame& frame = *Frame();
  EXPECT_EQ(frame.m_pixelExact, c.pixelExact);
  EXPECT_EQ(frame.m_fullScreen, c.fullScreen);
  // Expected to be 1 in either window mode and 0 otherwise, whatever the zoom: the full screen
  // case with -z 8 still expects 1.
  EXPECT_EQ(frame.m_screen.WholeFactor(), c.pixelExact == 1 || c.fullScreen == 1 ? 1 : 0);
  // The window system may take a while to change the window's state, so this handles events until
  // it matches or the wait times out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return FrameWidget()->isFullScreen() == (c.fullScreen == 1); }));
  // Left out in full screen, where the client area does not have the pixel-exact size. The zoom
  // does not change that size: the case with -z 4 expects 640 x 480 as well.
  if (c.pixelExact == 1 && c.fullScreen == 0) {
    RECT client{};
    frame.GetClientRect(&client);
    // The inner parentheses are needed, because the preprocessor would otherwise split the macro's
    // arguments at the commas between the braces.
    EXPECT_EQ(client, (RECT{0, 0, 640, 480}));
  }
  // Composed again so that the back surface shows the zoom and background now in force.
  view.ComposeFrame();
  // The last pixel of the 640 x 480 frame. The mask drops the top byte, so only the 24 bits of
  // colour are compared.
  EXPECT_EQ(viewer_test::BackSurface().At(639, 479) & 0xFFFFFF, view.m_view.BackgroundColor())
      << "the corner does not show the background's backdrop";
}

using Names = std::vector<std::string>;

// No name generator is given, so the tests are numbered by position and a case added in the middle
// renumbers those after it. A case that leaves out `loaded` expects no window, as the usage errors
// do. The NUL-ended input is built with an explicit length, because a string made from the literal
// alone would stop at the first NUL.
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
        StartCase{"a sheet: the 48 x 48 picture as four cells", {"--sheet", "24x24", "--open", "@one.bmp"},
                  Names{"one.bmp", "one.bmp", "one.bmp", "one.bmp"}},
        StartCase{"a sheet that is no whole number of cells: refused with its message", {"--sheet=25x24", "-o", "@one.bmp"},
                  Names{}, 30, 0, 1},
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
        StartCase{.what = "one numbered file: its stem's numbered files of its extension, at it, paused",
                  .arguments = {"--open", "@seq/walk_9.bmp"},
                  .loaded = Names{"seq/walk_07.bmp", "seq/walk_10.bmp", "seq/walk_9.bmp"}, .cursor = 2},
        StartCase{.what = "one numbered file from the working folder", .arguments = {"-o", "seq/walk_07.bmp"},
                  .loaded = Names{"seq/walk_07.bmp", "seq/walk_10.bmp", "seq/walk_9.bmp"}},
        StartCase{.what = "one numbered file and --play: played from it",
                  .arguments = {"--play", "--open", "@seq/walk_10.bmp"},
                  .loaded = Names{"seq/walk_07.bmp", "seq/walk_10.bmp", "seq/walk_9.bmp"}, .animating = 1,
                  .cursor = 1},
        StartCase{.what = "one numbered file in natural order",
                  .arguments = {"--sort", "natural", "--open", "@seq/walk_10.bmp"},
                  .loaded = Names{"seq/walk_07.bmp", "seq/walk_9.bmp", "seq/walk_10.bmp"}, .cursor = 2},
        StartCase{.what = "one numbered file read from standard input", .arguments = {"-"},
                  .loaded = Names{"seq/walk_07.bmp", "seq/walk_10.bmp", "seq/walk_9.bmp"}, .input = "seq/walk_9.bmp\n",
                  .cursor = 2},
        StartCase{.what = "two numbered files: only themselves", .arguments = {"--open", "@seq/walk_9.bmp", "@seq/walk7.bmp"},
                  .loaded = Names{"seq/walk7.bmp", "seq/walk_9.bmp"}},
        StartCase{.what = "one file without a number: itself", .arguments = {"--open", "@one.bmp"},
                  .loaded = Names{"one.bmp"}},
        StartCase{.what = "one numbered file and a missing one: itself",
                  .arguments = {"--open", "@seq/walk_9.bmp", "@gone.bmp"}, .loaded = Names{"seq/walk_9.bmp"},
                  .err = "gone.bmp: no such file or folder"},
        // The names' order.
        StartCase{.what = "a folder byte by byte", .arguments = {"--open", "@nat"},
                  .loaded = Names{"nat/f1.bmp", "nat/f10.bmp", "nat/f2.bmp"}},
        StartCase{.what = "a folder by number", .arguments = {"--sort", "natural", "--open", "@nat"},
                  .loaded = Names{"nat/f1.bmp", "nat/f2.bmp", "nat/f10.bmp"}},
        // Sub-folders at any depth, sorted with the rest by path; not hidden ones, nor links to folders.
        StartCase{.what = "recursive: the sub-folders' frames too", .arguments = {"-r", "--open", "@walk"},
                  .loaded = Names{"walk/a.bmp", "walk/b.bmp", "walk/sub/c.bmp", "walk/sub/deeper/d.bmp"}},
        StartCase{.what = "recursive: a sub-folder named first keeps its place in the sorted set",
                  .arguments = {"--open", "@walk/sub", "@walk", "-r"},
                  .loaded = Names{"walk/a.bmp", "walk/b.bmp", "walk/sub/c.bmp", "walk/sub/deeper/d.bmp"}},
        StartCase{.what = "recursive: more than 100 files in all, refused with the open command's message",
                  .arguments = {"-r", "-o", "."}, .loaded = Names{}, .boxes = 1},
        // Paths on standard input, one a line, from the working folder; or NUL-ended, holding a line end.
        StartCase{.what = "stdin: one a line, empty lines skipped, no end after the last",
                  .arguments = {"-"}, .loaded = Names{"one.bmp", "walk/a.bmp", "walk/b.bmp"},
                  .input = "one.bmp\n\nwalk\n" + std::string("walk/a.bmp")},
        StartCase{.what = "stdin: NUL-ended, a name with a line end", .arguments = {"-0", "-", "--play"},
                  .loaded = Names{"odd\nname.bmp", "two.bmp"}, .animating = 1,
                  .input = std::string("odd\nname.bmp\0two.bmp\0", 22)},
        StartCase{.what = "stdin: the same, one a line, names two paths that are not there", .arguments = {"-"},
                  .loaded = Names{"two.bmp"}, .err = "vanto: odd: no such file or folder",
                  .input = "odd\nname.bmp\ntwo.bmp\n"},
        StartCase{.what = "stdin: joined to --open's paths, and its folders walked with -r",
                  .arguments = {"--open", "@one.bmp", "-", "-r"},
                  .loaded = Names{"one.bmp", "walk/a.bmp", "walk/b.bmp", "walk/sub/c.bmp", "walk/sub/deeper/d.bmp"},
                  .input = "walk\n"},
        StartCase{.what = "stdin: empty", .arguments = {"-"}, .loaded = Names{}, .input = ""},
        StartCase{.what = "-0 without '-': a usage error", .arguments = {"-0", "-o", "@walk"},
                  .err = "vanto: -0 is for paths read from standard input", .quitCode = 2},
        // The picture and the windows.
        StartCase{.what = "zoom, background and the pixel-exact window",
                  .arguments = {"-z", "4", "-b", "white", "-x", "-o", "@one.bmp"}, .loaded = Names{"one.bmp"},
                  .zoom = 4, .background = Background::White, .pixelExact = 1},
        StartCase{.what = "each background", .arguments = {"--background=magenta"}, .loaded = Names{},
                  .background = Background::Magenta},
        StartCase{.what = "the checkerboard", .arguments = {"-b", "checkerboard"}, .loaded = Names{},
                  .background = Background::Checker},
        StartCase{.what = "full screen", .arguments = {"-f", "-o", "@walk"}, .loaded = Names{"walk/a.bmp", "walk/b.bmp"},
                  .fullScreen = 1},
        StartCase{.what = "full screen over the pixel-exact window", .arguments = {"--fullscreen", "--exact", "-z", "8"},
                  .loaded = Names{}, .zoom = 8, .pixelExact = 1, .fullScreen = 1},
        StartCase{.what = "a zoom that is not a step: a usage error", .arguments = {"-z", "5", "-f"},
                  .err = "vanto: --zoom takes one of the zoom steps", .quitCode = 2},
        StartCase{.what = "an unknown background: a usage error", .arguments = {"-b", "pink"},
                  .err = "vanto: --background takes", .quitCode = 2}));

}  // namespace
