// The program's command line as the framework splits it: which request each command line makes,
// what it asks of the start (set, delay, playing, document), that it says nothing while read, and the
// line about a document named without an option; the answers to help, version and a usage error; and
// that the manual page describes the options as --help does.
#include "app/VantoCommandLineInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/VantoApp.h"
#include "platform/win32/internal/win32_testing.h"
#include "tests/support/test_paths.h"

namespace {

using Request = CVantoCommandLineInfo::Request;

struct ParseCase {
  std::vector<std::string> arguments;  // after the program's name
  Request request = CVantoCommandLineInfo::StartUp;
  std::vector<std::string> open = {};
  LONG delay = 0;
  bool play = false;
  std::string document = "";  // a name for the framework to open; empty: a new document
  std::string problem = "";   // part of a usage error's line
  bool fromInput = false;     // more paths on standard input
  bool nulEnded = false;
  bool subFolders = false;
  LONG zoom = 1;
  Background background = Background::Black;
  bool exact = false;
  bool fullScreen = false;
  bool natural = false;       // --sort natural
};

void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << "vanto";
  for (const std::string& argument : c.arguments) *out << " '" << argument << "'";
}

class CommandLineParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParseTest, AsksTheStartForWhatItNames) {
  const ParseCase& c = GetParam();
  std::string notices;
  platform::testing::SetDebugOutputSink([&](const std::string& text) { notices += text; });
  theApp.m_arguments = {"vanto"};
  theApp.m_arguments.insert(theApp.m_arguments.end(), c.arguments.begin(), c.arguments.end());
  CVantoCommandLineInfo info;
  theApp.ParseCommandLine(info);
  platform::testing::SetDebugOutputSink(nullptr);

  EXPECT_EQ(info.m_request, c.request);
  EXPECT_EQ(info.m_openPaths, c.open);
  EXPECT_EQ(info.m_frameDelay, c.delay);
  EXPECT_EQ(info.m_play != FALSE, c.play);
  EXPECT_EQ(info.m_naturalOrder != FALSE, c.natural);
  EXPECT_EQ(info.m_nShellCommand, c.document.empty() ? CCommandLineInfo::FileNew : CCommandLineInfo::FileOpen);
  EXPECT_EQ(info.m_strFileName, c.document);
  if (c.problem.empty()) {
    EXPECT_EQ(info.m_problem, "");
  } else {
    EXPECT_NE(info.m_problem.find(c.problem), std::string::npos) << info.m_problem;
  }
  EXPECT_EQ(info.m_namesFromInput != FALSE, c.fromInput);
  EXPECT_EQ(info.m_namesEndWithNul != FALSE, c.nulEnded);
  EXPECT_EQ(info.m_subFolders != FALSE, c.subFolders);
  EXPECT_EQ(info.m_zoom, c.zoom);
  EXPECT_EQ(info.m_background, c.background);
  EXPECT_EQ(info.m_pixelExact != FALSE, c.exact);
  EXPECT_EQ(info.m_fullScreen != FALSE, c.fullScreen);
  EXPECT_EQ(notices, "");
}

constexpr Request kHelp = CVantoCommandLineInfo::ShowHelp;
constexpr Request kVersion = CVantoCommandLineInfo::ShowVersion;
constexpr Request kError = CVantoCommandLineInfo::UsageError;
constexpr Request kStart = CVantoCommandLineInfo::StartUp;
const char kNotRange[] = "from 1 to 1000, not ";

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineParseTest,
    ::testing::Values(
        ParseCase{{}},
        ParseCase{{"--help"}, kHelp}, ParseCase{{"-h"}, kHelp}, ParseCase{{"--version"}, kVersion},
        ParseCase{{"-v"}, kVersion},
        // Paths follow --open up to the next switch; without any it is a plain start.
        ParseCase{{"--open", "walk", "b.bmp", "a.bmp"}, kStart, {"walk", "b.bmp", "a.bmp"}},
        ParseCase{{"-o", "walk"}, kStart, {"walk"}}, ParseCase{{"--open"}, kStart},
        ParseCase{{"--open=a.bmp", "b.bmp"}, kStart, {"a.bmp", "b.bmp"}},
        ParseCase{{"-o", "a", "-o", "b"}, kStart, {"a", "b"}},
        ParseCase{{"--open", "a.bmp", "--play", "notes.txt"}, kStart, {"a.bmp"}, 0, true, "notes.txt"},
        ParseCase{{"notes.txt", "--open", "a.bmp"}, kStart, {"a.bmp"}, 0, false, "notes.txt"},
        ParseCase{{"--delay", "50", "--play", "--open", "walk"}, kStart, {"walk"}, 50, true},
        ParseCase{{"-p", "-d", "7"}, kStart, {}, 7, true},
        ParseCase{{"--open", "--delay", "5"}, kStart, {}, 5},
        // The delay dialog's reading of a number: blanks around it and a plus sign are fine.
        ParseCase{{"--delay", "1"}, kStart, {}, 1}, ParseCase{{"--delay=1000"}, kStart, {}, 1000},
        ParseCase{{"-d", " 25 "}, kStart, {}, 25}, ParseCase{{"-d", "+30"}, kStart, {}, 30},
        // What the dialog would refuse or cap is a usage error here.
        ParseCase{{"--delay", "0"}, kError, {}, 0, false, "", std::string(kNotRange) + "'0'"},
        ParseCase{{"--delay", "1001"}, kError, {}, 0, false, "", "'1001'"},
        ParseCase{{"--delay", "99999999999"}, kError, {}, 0, false, "", "'99999999999'"},
        ParseCase{{"--delay", "-5"}, kError, {}, 0, false, "", "'-5'"},
        ParseCase{{"--delay", "25x"}, kError, {}, 0, false, "", "'25x'"},
        ParseCase{{"--delay", ""}, kError, {}, 0, false, "", "''"},
        ParseCase{{"--delay=abc"}, kError, {}, 0, false, "", "'abc'"},
        ParseCase{{"--delay"}, kError, {}, 0, false, "", "--delay needs a number"},
        ParseCase{{"--play", "-d"}, kError, {}, 0, true, "", "--delay needs a number"},
        // The first answer wins; nothing after it is read.
        ParseCase{{"--help", "--delay", "0"}, kHelp}, ParseCase{{"--delay", "0", "--version"}, kError, {}, 0, false,
                                                               "", "'0'"},
        // The names' order: byte by byte unless natural is asked for, by name and nothing else.
        ParseCase{.arguments = {"--sort", "natural"}, .natural = true},
        ParseCase{.arguments = {"--sort=natural", "-p"}, .play = true, .natural = true},
        ParseCase{.arguments = {"--sort", "natural", "--sort", "byte"}},
        ParseCase{.arguments = {"--open", "a", "--sort", "natural", "b"}, .open = {"a"}, .document = "b",
                  .natural = true},
        ParseCase{.arguments = {"--sort", "Natural"}, .request = kError,
                  .problem = "--sort takes byte or natural, not 'Natural'"},
        ParseCase{.arguments = {"--sort="}, .request = kError, .problem = "not ''"},
        ParseCase{.arguments = {"--sort", "--play"}, .request = kError, .problem = "not '--play'"},
        ParseCase{.arguments = {"--sort"}, .request = kError, .problem = "--sort needs an order"},
        ParseCase{.arguments = {"-s", "natural"}, .request = kError, .problem = "unknown option '-s'"},
        // Arguments without an option are the framework's: the first names the document.
        ParseCase{{"walk/"}, kStart, {}, 0, false, "walk/"},
        ParseCase{{"a.bmp", "b.bmp"}, kStart, {}, 0, false, "a.bmp"},
        // "--" ends the options: what follows is a name, the document's or, after --open, one of the set.
        ParseCase{{"--", "-odd-name.bmp"}, kStart, {}, 0, false, "-odd-name.bmp"},
        ParseCase{{"--", "--help", "--"}, kStart, {}, 0, false, "--help"},
        ParseCase{{"-p", "--", "-d"}, kStart, {}, 0, true, "-d"},
        ParseCase{{"--open", "a.bmp", "--", "-b.bmp", "--play"}, kStart, {"a.bmp", "-b.bmp", "--play"}},
        ParseCase{{"--delay", "--"}, kError, {}, 0, false, "", "'--'"},
        // Any other switch is a usage error that names it as typed.
        ParseCase{{"--dleay", "50"}, kError, {}, 0, false, "", "unknown option '--dleay'"},
        ParseCase{{"--frobnicate", "-o", "a"}, kError, {}, 0, false, "", "unknown option '--frobnicate'"},
        ParseCase{{"--open", "a", "-q", "b"}, kError, {"a"}, 0, false, "", "unknown option '-q'"},
        ParseCase{{"-fx"}, kError, {}, 0, false, "", "unknown option '-fx'"},
        ParseCase{{"--zoom4"}, kError, {}, 0, false, "", "unknown option '--zoom4'"},
        ParseCase{{"-open", "a"}, kError, {}, 0, false, "", "unknown option '-open'"},
        ParseCase{{"--play=yes"}, kError, {}, 0, false, "", "unknown option '--play=yes'"},
        ParseCase{{"walk/", "-platform", "offscreen"}, kError, {}, 0, false, "walk/", "unknown option '-platform'"}));

// The view's start options: the paths on standard input, sub-folders, zoom, background and windows.
INSTANTIATE_TEST_SUITE_P(
    ViewOptions, CommandLineParseTest,
    ::testing::Values(
        // "-" alone or among --open's paths reads paths from standard input; after "--" it is a name.
        ParseCase{.arguments = {"-"}, .fromInput = true},
        ParseCase{.arguments = {"--open", "a", "-", "b"}, .open = {"a", "b"}, .fromInput = true},
        ParseCase{.arguments = {"--open=-"}, .fromInput = true},
        ParseCase{.arguments = {"-0", "-"}, .fromInput = true, .nulEnded = true},
        ParseCase{.arguments = {"-", "--null"}, .fromInput = true, .nulEnded = true},
        ParseCase{.arguments = {"--", "-"}, .document = "-"},
        ParseCase{.arguments = {"--open", "--", "-"}, .open = {"-"}},
        ParseCase{.arguments = {"-0"}, .request = kError, .problem = "-0 is for paths read from standard input",
                  .nulEnded = true},
        ParseCase{.arguments = {"-0", "--", "-"}, .request = kError, .document = "-", .problem = "add '-'",
                  .nulEnded = true},
        ParseCase{.arguments = {"-r", "-o", "walk"}, .open = {"walk"}, .subFolders = true},
        ParseCase{.arguments = {"--recursive"}, .subFolders = true},
        // Every zoom step, as the delay dialog reads a number; nothing between or beyond them.
        ParseCase{.arguments = {"-z", "1"}}, ParseCase{.arguments = {"--zoom", "2"}, .zoom = 2},
        ParseCase{.arguments = {"-z", "3"}, .zoom = 3}, ParseCase{.arguments = {"-z", " +4 "}, .zoom = 4},
        ParseCase{.arguments = {"-z", "6"}, .zoom = 6}, ParseCase{.arguments = {"--zoom=8"}, .zoom = 8},
        ParseCase{.arguments = {"-z", "5"}, .request = kError,
                  .problem = "--zoom takes one of the zoom steps 1, 2, 3, 4, 6 or 8, not '5'."},
        ParseCase{.arguments = {"-z", "0"}, .request = kError, .problem = "not '0'"},
        ParseCase{.arguments = {"-z", "16"}, .request = kError, .problem = "not '16'"},
        ParseCase{.arguments = {"-z", "-2"}, .request = kError, .problem = "not '-2'"},
        ParseCase{.arguments = {"--zoom=2x"}, .request = kError, .problem = "not '2x'"},
        ParseCase{.arguments = {"-p", "-z"}, .request = kError, .play = true,
                  .problem = "--zoom needs one of the zoom steps 1, 2, 3, 4, 6 or 8."},
        // The view line's names, and the longer word for the checker.
        ParseCase{.arguments = {"-b", "black"}},
        ParseCase{.arguments = {"-b", "checker"}, .background = Background::Checker},
        ParseCase{.arguments = {"--background", "checkerboard"}, .background = Background::Checker},
        ParseCase{.arguments = {"-b", "grey"}, .background = Background::Grey},
        ParseCase{.arguments = {"--background=white"}, .background = Background::White},
        ParseCase{.arguments = {"-b", "magenta"}, .background = Background::Magenta},
        ParseCase{.arguments = {"-b", "pink"}, .request = kError,
                  .problem = "--background takes black, checker, grey, white or magenta, not 'pink'."},
        ParseCase{.arguments = {"-b", "White"}, .request = kError, .problem = "not 'White'"},
        ParseCase{.arguments = {"-b", "-x"}, .request = kError, .problem = "not '-x'"},
        ParseCase{.arguments = {"-b"}, .request = kError, .problem = "--background needs one of black, checker"},
        ParseCase{.arguments = {"-x"}, .exact = true}, ParseCase{.arguments = {"--exact"}, .exact = true},
        ParseCase{.arguments = {"-f"}, .fullScreen = true},
        ParseCase{.arguments = {"--fullscreen", "-x"}, .exact = true, .fullScreen = true},
        ParseCase{.arguments = {"-f", "-z", "8", "-b", "grey", "-r", "-o", "walk", "-", "-p", "-d", "40"},
                  .open = {"walk"}, .delay = 40, .play = true, .fromInput = true, .subFolders = true, .zoom = 8,
                  .background = Background::Grey, .fullScreen = true}));

// The sheet's options: the cell size as WxH and the margin and spacing in pixels, with the value
// after the option or after '='; anything else is a usage error naming what was given.
TEST(CommandLineSheetTest, TheSheetsGridIsReadFromItsOptions) {
  struct Case {
    std::vector<std::string> arguments;
    LONG width, height, margin, spacing;
    std::string problem;  // part of the usage error; empty: a start
  };
  const Case cases[] = {
      {{}, 0, 0, 0, 0, ""},
      {{"--sheet", "32x24"}, 32, 24, 0, 0, ""},
      {{"--sheet=16X8", "--sheet-margin", "2", "--sheet-spacing=1"}, 16, 8, 2, 1, ""},
      {{"--sheet-spacing", "3", "--sheet", "4x4", "--open", "a.png"}, 4, 4, 0, 3, ""},
      {{"--sheet", "32"}, 0, 0, 0, 0, "--sheet takes the cell size in pixels as WxH, such as 32x32, not '32'."},
      {{"--sheet", "0x8"}, 0, 0, 0, 0, "not '0x8'"},
      {{"--sheet", "8x-8"}, 0, 0, 0, 0, "not '8x-8'"},
      {{"--sheet", "8x8x8"}, 0, 0, 0, 0, "not '8x8x8'"},
      {{"--sheet"}, 0, 0, 0, 0, "--sheet needs a value."},
      {{"--sheet-margin", "-1"}, 0, 0, 0, 0, "--sheet-margin takes a whole number of pixels from 0 to 65535, not '-1'."},
      {{"--sheet-spacing=65536"}, 0, 0, 0, 0, "not '65536'"},
      {{"--sheet-margin", "two"}, 0, 0, 0, 0, "not 'two'"},
  };
  for (const Case& c : cases) {
    theApp.m_arguments = {"vanto"};
    theApp.m_arguments.insert(theApp.m_arguments.end(), c.arguments.begin(), c.arguments.end());
    CVantoCommandLineInfo info;
    theApp.ParseCommandLine(info);
    const std::string line = c.arguments.empty() ? "" : c.arguments.front();
    if (!c.problem.empty()) {
      EXPECT_EQ(info.m_request, CVantoCommandLineInfo::UsageError) << line;
      EXPECT_NE(info.m_problem.find(c.problem), std::string::npos) << info.m_problem;
      continue;
    }
    EXPECT_EQ(info.m_request, CVantoCommandLineInfo::StartUp) << line << ": " << info.m_problem;
    EXPECT_EQ(info.m_sheet.cellWidth, c.width) << line;
    EXPECT_EQ(info.m_sheet.cellHeight, c.height) << line;
    EXPECT_EQ(info.m_sheet.margin, c.margin) << line;
    EXPECT_EQ(info.m_sheet.spacing, c.spacing) << line;
  }
}

// A name without an option gets one line, for the first name only, that says what became of it and
// gives the command that plays it, quoted for the shell where it needs to be.
TEST(CommandLineDocumentNoticeTest, NamesTheFirstDocumentAndTheCommandThatPlaysIt) {
  struct Case {
    std::vector<std::string> arguments;
    bool opened;
    std::string notice;
  };
  const Case cases[] = {
      {{}, true, ""},
      {{"--open", "walk"}, true, ""},
      {{"walk/a.png", "walk/b.png"}, true,
       "vanto: 'walk/a.png' was opened as a document; to play frames use 'vanto --open walk/a.png'"},
      {{"walk/"}, false, "vanto: to play frames use 'vanto --open walk/'"},
      {{"--", "-odd-name.bmp"}, true,
       "vanto: '-odd-name.bmp' was opened as a document; to play frames use 'vanto --open -- -odd-name.bmp'"},
      {{"my walk/\"1\".png"}, false, "vanto: to play frames use 'vanto --open \"my walk/\\\"1\\\".png\"'"},
      {{"$HOME`x`\\.bmp"}, false, "vanto: to play frames use 'vanto --open \"\\$HOME\\`x\\`\\\\.bmp\"'"},
  };
  for (const Case& c : cases) {
    theApp.m_arguments = {"vanto"};
    theApp.m_arguments.insert(theApp.m_arguments.end(), c.arguments.begin(), c.arguments.end());
    CVantoCommandLineInfo info;
    theApp.ParseCommandLine(info);
    EXPECT_EQ(info.DocumentNotice(c.opened), c.notice);
  }
}

// Runs the answer with standard output and error captured.
struct Answered {
  int status;
  std::string out;
  std::string err;
};
Answered Answer(Request request, std::string problem = "") {
  CVantoCommandLineInfo info;
  info.m_request = request;
  info.m_problem = std::move(problem);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int status = info.Answer();
  Answered answered{status, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr()};
  return answered;
}

TEST(CommandLineAnswerTest, HelpAndVersionGoToStandardOutputAUsageErrorToStandardError) {
  const Answered help = Answer(kHelp);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: vanto [options] [file]\n", 0), 0u) << help.out;
  // Each option's names begin a line; its text follows them, wrapped into the column beside them.
  std::istringstream lines(help.out);
  std::string unwrapped;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 79u) << line;
    if (line.rfind(std::string(24, ' '), 0) == 0) {
      unwrapped += " " + line.substr(24);
    } else {
      unwrapped += "\n" + line;
    }
  }
  for (const VantoOption& option : kVantoOptions) {
    std::string names = option.names;
    names.resize(22, ' ');
    EXPECT_NE(unwrapped.find("\n  " + names + option.description + "\n"), std::string::npos) << option.names;
  }
  // The last entry says in plain words what becomes of a name without an option, and what to do instead.
  const std::size_t arguments = unwrapped.find("\nArguments:\n  file");
  ASSERT_NE(arguments, std::string::npos) << unwrapped;
  const std::string entry = unwrapped.substr(arguments);
  EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 2) << entry;
  EXPECT_NE(entry.find("Not played"), std::string::npos) << entry;
  EXPECT_NE(entry.find("--open"), std::string::npos) << entry;
  EXPECT_EQ(entry.find("framework"), std::string::npos) << entry;

  const Answered version = Answer(kVersion);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("Vanto ", 0), 0u) << version.out;
  EXPECT_EQ(version.out.find_first_not_of("0123456789.", 6), version.out.size() - 1) << version.out;
  EXPECT_GT(version.out.size(), 7u) << "no version number";
  EXPECT_EQ(version.err, "");

  const Answered error = Answer(kError, "--delay needs a number of milliseconds, from 1 to 1000.");
  EXPECT_EQ(error.status, 2);
  EXPECT_EQ(error.out, "");
  EXPECT_EQ(error.err, "vanto: --delay needs a number of milliseconds, from 1 to 1000.\nTry 'vanto --help'.\n");
}

// The help's words for --zoom and --background follow the view: every zoom step and every background.
TEST(CommandLineAnswerTest, TheHelpNamesEveryZoomStepAndBackgroundOfTheView) {
  const auto description = [](const std::string& names) {
    for (const VantoOption& option : kVantoOptions) {
      if (option.names == names) return std::string(option.description);
    }
    return std::string();
  };
  std::string steps;
  for (const LONG factor : CViewSettings::kZoomFactors) {
    steps += (steps.empty() ? "" : factor == CViewSettings::kZoomFactors[std::size(CViewSettings::kZoomFactors) - 1]
                                       ? " or "
                                       : ", ") +
             std::to_string(factor);
  }
  EXPECT_NE(description("-z, --zoom N").find(steps), std::string::npos) << steps;
  for (const char* name : CViewSettings::kBackgroundNames) {
    EXPECT_NE(description("-b, --background NAME").find(name), std::string::npos) << name;
  }
}

// The manual page's OPTIONS section as (tag, paragraph) pairs, with the font changes and escapes
// of its markup taken out.
std::vector<std::pair<std::string, std::string>> ManualOptions() {
  std::ifstream page(test_paths::SourceDir() + "/dist/vanto.1");
  EXPECT_TRUE(page.good()) << "no manual page";
  const auto plain = [](std::string line) {
    for (const auto& [markup, text] : std::vector<std::pair<std::string, std::string>>{
             {"\\fB", ""}, {"\\fI", ""}, {"\\fR", ""}, {"\\fP", ""}, {"\\-", "-"}, {"\\(lq", "\""}, {"\\(rq", "\""}}) {
      for (std::size_t at = line.find(markup); at != std::string::npos; at = line.find(markup, at)) {
        line.replace(at, markup.size(), text);
        at += text.size();
      }
    }
    return line;
  };
  std::vector<std::pair<std::string, std::string>> options;
  bool inOptions = false;
  bool tagNext = false;
  bool inParagraph = false;
  for (std::string line; std::getline(page, line);) {
    if (line.rfind(".SH", 0) == 0) {
      inOptions = line == ".SH OPTIONS";
      inParagraph = false;
      continue;
    }
    if (!inOptions) continue;
    if (line == ".TP") {
      tagNext = true;
      inParagraph = false;
    } else if (tagNext) {
      options.push_back({plain(line), ""});
      tagNext = false;
      inParagraph = true;
    } else if (line.rfind(".", 0) == 0) {
      inParagraph = false;  // any other macro ends the option's paragraph
    } else if (inParagraph) {
      std::string& text = options.back().second;
      if (!text.empty()) text += " ";
      text += plain(line);
    }
  }
  return options;
}

TEST(CommandLineAnswerTest, TheManualPageListsTheOptionsOfHelpWithTheSameWords) {
  const auto manual = ManualOptions();
  ASSERT_EQ(manual.size(), kVantoOptions.size()) << "the manual page lists other options than --help";
  for (std::size_t i = 0; i < manual.size(); ++i) {
    EXPECT_EQ(manual[i].first, kVantoOptions[i].names);
    EXPECT_EQ(manual[i].second.rfind(kVantoOptions[i].description, 0), 0u)
        << "the manual's paragraph does not begin with --help's words:\n  " << manual[i].second << "\n  "
        << kVantoOptions[i].description;
  }
}

// The export's options: the file, its zoom and its background, read apart from the view's own.
TEST(CommandLineExportTest, ReadsTheExportsOptionsApartFromTheViewsOwn) {
  struct Case {
    std::vector<std::string> arguments;
    Request request;
    std::string path;
    LONG zoom;
    bool flattened;
    Background exportBackground;
    Background viewBackground;
    std::string problem;
  };
  const Case cases[] = {
      {{"--open", "walk", "--export", "out.gif"}, kStart, "out.gif", 1, false, Background::Black, Background::Black, ""},
      {{"-e", "out.webp", "--export-zoom", "3"}, kStart, "out.webp", 3, false, Background::Black, Background::Black, ""},
      {{"--export=out.png", "--export-zoom=8", "-b", "grey", "--export-background", "checkerboard"}, kStart, "out.png", 8,
       true, Background::Checker, Background::Grey, ""},
      {{"--export-background=white"}, kStart, "", 1, true, Background::White, Background::Black, ""},
      {{"--export-zoom", "9"}, kError, "", 1, false, Background::Black, Background::Black,
       "--export-zoom takes a whole factor from 1 to 8, not '9'."},
      {{"--export-zoom", "0"}, kError, "", 1, false, Background::Black, Background::Black,
       "--export-zoom takes a whole factor from 1 to 8, not '0'."},
      {{"--export-background", "pink"}, kError, "", 1, false, Background::Black, Background::Black,
       "--export-background takes black, checker, grey, white or magenta, not 'pink'."},
      {{"--open", "walk", "--export"}, kError, "", 1, false, Background::Black, Background::Black,
       "--export needs the name of the file to write."},
  };
  for (const Case& c : cases) {
    theApp.m_arguments = {"vanto"};
    theApp.m_arguments.insert(theApp.m_arguments.end(), c.arguments.begin(), c.arguments.end());
    CVantoCommandLineInfo info;
    theApp.ParseCommandLine(info);
    const std::string what = c.arguments.front() + " ...";
    EXPECT_EQ(info.m_request, c.request) << what;
    EXPECT_EQ(info.m_exportPath, c.path) << what;
    EXPECT_EQ(info.m_exportZoom, c.zoom) << what;
    EXPECT_EQ(info.m_exportFlattened != FALSE, c.flattened) << what;
    if (c.flattened) {
      EXPECT_EQ(info.m_exportBackground, c.exportBackground) << what;
    }
    EXPECT_EQ(info.m_background, c.viewBackground) << what;
    EXPECT_EQ(info.m_problem, c.problem) << what;
  }
}

}  // namespace
