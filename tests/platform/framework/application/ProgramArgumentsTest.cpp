// The command line parted between Qt and the program, as Qt 6.4 takes its own options: each of
// Qt's options with its value goes to Qt, in either spelling, wherever it stands before "--"; every
// other argument, and everything from "--" on, stays the program's, in its order.
#include "platform/framework/internal/program_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

struct PartCase {
  Arguments arguments;  // after the program's name
  Arguments program;
  Arguments qt;
};

void PrintTo(const PartCase& c, std::ostream* out) {
  *out << "vanto";
  for (const std::string& argument : c.arguments) *out << " '" << argument << "'";
}

class PartArgumentsTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(PartArgumentsTest, GivesQtItsOptionsAndTheProgramTheRest) {
  const PartCase& c = GetParam();
  std::vector<const char*> argv = {"vanto"};
  for (const std::string& argument : c.arguments) argv.push_back(argument.c_str());
  const platform::PartedArguments parted = platform::PartArguments(static_cast<int>(argv.size()), argv.data());
  Arguments program = {"vanto"};
  program.insert(program.end(), c.program.begin(), c.program.end());
  Arguments qt = {"vanto"};
  qt.insert(qt.end(), c.qt.begin(), c.qt.end());
  EXPECT_EQ(parted.program, program);
  EXPECT_EQ(parted.qt, qt);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, PartArgumentsTest,
    ::testing::Values(
        PartCase{{}, {}, {}},
        PartCase{{"--open", "walk", "--delay", "5"}, {"--open", "walk", "--delay", "5"}, {}},
        PartCase{{"-platform", "offscreen", "--open", "walk"}, {"--open", "walk"}, {"-platform", "offscreen"}},
        PartCase{{"--open", "a.bmp", "--platform", "xcb", "b.bmp"}, {"--open", "a.bmp", "b.bmp"}, {"--platform", "xcb"}},
        PartCase{{"-style", "fusion", "-style=fusion", "--stylesheet=a.qss", "-reverse", "-v"},
                 {"-v"}, {"-style", "fusion", "-style=fusion", "--stylesheet=a.qss", "-reverse"}},
        PartCase{{"-display", ":0", "-geometry", "10x10", "-title", "t", "-icon", "i", "-name", "n", "-visual", "1"},
                 {}, {"-display", ":0", "-geometry", "10x10", "-title", "t", "-icon", "i", "-name", "n", "-visual", "1"}},
        PartCase{{"-platformpluginpath", "p", "-platformtheme", "t", "-plugin", "q", "-session", "s",
                  "-qmljsdebugger", "port:1", "-qmljsdebugger=port:2", "-qwindowgeometry", "g", "-qwindowtitle", "t",
                  "-qwindowicon", "i"},
                 {}, {"-platformpluginpath", "p", "-platformtheme", "t", "-plugin", "q", "-session", "s",
                      "-qmljsdebugger", "port:1", "-qmljsdebugger=port:2", "-qwindowgeometry", "g", "-qwindowtitle",
                      "t", "-qwindowicon", "i"}},
        PartCase{{"-testability", "-widgetcount", "-qdevel", "-qdebug", "-nograb", "-dograb"},
                 {}, {"-testability", "-widgetcount", "-qdevel", "-qdebug", "-nograb", "-dograb"}},
        // A value option's value is taken whatever it looks like; at the end it has none.
        PartCase{{"-style", "--help", "-platform"}, {}, {"-style", "--help", "-platform"}},
        // Near misses are the program's to refuse or read.
        PartCase{{"-platforms", "x", "---platform", "x", "-stylex", "-display=:0", "-reversed"},
                 {"-platforms", "x", "---platform", "x", "-stylex", "-display=:0", "-reversed"}, {}},
        PartCase{{"-", "walk/", "-p"}, {"-", "walk/", "-p"}, {}},
        // After "--" nothing is Qt's.
        PartCase{{"-reverse", "--", "-platform", "x", "-style"}, {"--", "-platform", "x", "-style"}, {"-reverse"}}));

}  // namespace
