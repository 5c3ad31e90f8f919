// Parting the command line between Qt and the program, by the table of the options that Qt 6.4 takes
// out of argv: those of QCoreApplication, QGuiApplication and QApplication, and those of the X11
// platform plugin (which another platform leaves where they are; the program has no use for them
// either way).
#include "platform/framework/internal/program_arguments.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "platform/framework/application/win_app.h"

namespace {

constexpr std::array<std::string_view, 17> kWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowtitle",
    "qwindowicon", "style", "stylesheet", "session", "qmljsdebugger",
    // X11's
    "display", "geometry", "title", "icon", "name", "visual"};
constexpr std::array<std::string_view, 7> kWithoutValue = {"reverse", "testability", "widgetcount", "qdevel",
                                                           "qdebug", "nograb", "dograb"};
constexpr std::array<std::string_view, 3> kWithJoinedValue = {"style=", "stylesheet=", "qmljsdebugger="};

bool Holds(const auto& table, std::string_view name) {
  return std::find(table.begin(), table.end(), name) != table.end();
}

bool HoldsPrefixOf(const auto& table, std::string_view name) {
  return std::any_of(table.begin(), table.end(), [name](std::string_view prefix) { return name.starts_with(prefix); });
}

}  // namespace

namespace platform {

PartedArguments PartArguments(int argc, const char* const* argv) {
  PartedArguments parted;
  if (argc < 1) return parted;
  parted.program.emplace_back(argv[0]);
  parted.qt.emplace_back(argv[0]);
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--") optionsEnded = true;
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      parted.program.emplace_back(argument);
      continue;
    }
    std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    if (Holds(kWithValue, name)) {
      parted.qt.emplace_back(argument);
      if (i + 1 < argc) parted.qt.emplace_back(argv[++i]);
    } else if (Holds(kWithoutValue, name) || HoldsPrefixOf(kWithJoinedValue, name)) {
      parted.qt.emplace_back(argument);
    } else {
      parted.program.emplace_back(argument);
    }
  }
  return parted;
}

std::string ProgramName() {
  const CWinApp* app = AfxGetApp();
  if (app != nullptr && !app->m_arguments.empty()) {
    const std::string name = std::filesystem::path(app->m_arguments.front()).filename().string();
    if (!name.empty()) return name;
  }
  return app != nullptr ? app->m_appName : std::string();
}

}  // namespace platform
