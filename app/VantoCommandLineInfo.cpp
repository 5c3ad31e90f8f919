// The program's command-line options and its answers to --help, --version and a usage error. The
// framework hands each argument over with its first '-' taken off ("--open" arrives as "-open").
// A delay is read by the delay dialog's rules for typed text, then must lie in the range the dialog
// stores; the command line refuses what the dialog would cap.
#include "app/VantoCommandLineInfo.h"

#include <cstdio>
#include <utility>

#include "platform/framework/dialogs/integer_text.h"

namespace {

constexpr char kProgram[] = "vanto";
constexpr LONG kMinFrameDelay = 1;
constexpr LONG kMaxFrameDelay = 1000;
constexpr int kUsageErrorStatus = 2;

bool Is(const std::string& option, const char* shortName, const char* longName) {
  return option == shortName || option == std::string("-") + longName;
}

// "-open=PATH" gives "PATH" for the long name "open"; false when the option is not that one.
bool ValueOf(const std::string& option, const char* longName, std::string& value) {
  const std::string prefix = std::string("-") + longName + "=";
  if (option.compare(0, prefix.size(), prefix) != 0) return false;
  value = option.substr(prefix.size());
  return true;
}

}  // namespace

const std::vector<VantoOption> kVantoOptions = {
    {"-h, --help", "Displays this help and ends."},
    {"-v, --version", "Displays the version and ends."},
    {"-o, --open PATH...",
     "Loads these files and folders as the set at start, as a drop on the window loads them."},
    {"-d, --delay MS", "Starts with a frame delay of MS milliseconds, 1 to 1000 (30 when not given)."},
    {"-p, --play", "Starts playing the loaded set instead of paused."},
};

std::string VantoHelpText() {
  std::string text = std::string("Usage: ") + kProgram + " [options] [file]\n" +
                     "Plays a set of frame files as a sprite animation.\n\nOptions:\n";
  for (const VantoOption& option : kVantoOptions) {
    std::string names = option.names;
    names.resize(22, ' ');
    text += "  " + names + option.description + "\n";
  }
  text += "\nArguments:\n"
          "  file                  Opened as the framework's (empty) document and kept in its recent-file list; "
          "any other switch is ignored with a notice.\n";
  return text;
}

void CVantoCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL last) {
  if (m_request != StartUp) return;
  const std::string argument = param;
  switch (m_awaiting) {
    case Awaiting::Delay:
      // The value may begin with '-': it is read as given, and refused as out of range.
      ReadDelay(flag ? "-" + argument : argument);
      return;
    case Awaiting::OpenPath:
      if (!flag) {
        m_openPaths.push_back(argument);
        return;
      }
      break;  // a switch ends the list of paths
    case Awaiting::Option:
      break;
  }
  m_awaiting = Awaiting::Option;
  if (flag) {
    ReadOption(argument, last);
  } else {
    HandToTheFramework(param, flag, last);
  }
}

void CVantoCommandLineInfo::HandToTheFramework(LPCSTR param, BOOL flag, BOOL last) {
  if (m_reading == Reading::ForTheStart) CCommandLineInfo::ParseParam(param, flag, last);
}

void CVantoCommandLineInfo::ReadOption(const std::string& option, BOOL last) {
  std::string value;
  if (Is(option, "h", "help")) {
    m_request = ShowHelp;
  } else if (Is(option, "v", "version")) {
    m_request = ShowVersion;
  } else if (Is(option, "o", "open")) {
    m_awaiting = Awaiting::OpenPath;
  } else if (ValueOf(option, "open", value)) {
    m_openPaths.push_back(value);
    m_awaiting = Awaiting::OpenPath;
  } else if (Is(option, "d", "delay")) {
    if (last) {
      Refuse("--delay needs a number of milliseconds, from 1 to 1000.");
    } else {
      m_awaiting = Awaiting::Delay;
    }
  } else if (ValueOf(option, "delay", value)) {
    ReadDelay(value);
  } else if (Is(option, "p", "play")) {
    m_play = TRUE;
  } else {
    HandToTheFramework(option.c_str(), TRUE, last);
  }
}

void CVantoCommandLineInfo::ReadDelay(const std::string& text) {
  m_awaiting = Awaiting::Option;
  const IntegerText number = ReadIntegerText(text);
  if (!number.isInteger || number.value < kMinFrameDelay || number.value > kMaxFrameDelay) {
    Refuse("--delay takes a whole number of milliseconds from 1 to 1000, not '" + text + "'.");
    return;
  }
  m_frameDelay = number.value;
}

void CVantoCommandLineInfo::Refuse(std::string problem) {
  m_request = UsageError;
  m_problem = std::move(problem);
}

int CVantoCommandLineInfo::Answer() const {
  switch (m_request) {
    case ShowHelp:
      std::fputs(VantoHelpText().c_str(), stdout);
      return 0;
    case ShowVersion:
      std::printf("Vanto %s\n", VANTO_VERSION);
      return 0;
    case UsageError:
      std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, m_problem.c_str(), kProgram);
      return kUsageErrorStatus;
    case StartUp:
      break;
  }
  return 0;
}
