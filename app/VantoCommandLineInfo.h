// CVantoCommandLineInfo: the framework's command-line record with the program's own options. An
// option is read here; every other argument goes to the framework as before (a file name opens a
// document, any other switch is ignored with a notice). Options follow Qt's conventions: --help and
// --version answer on standard output; a usage error is one line naming the problem and a pointer to
// --help on standard error, and ends the start with status 2. Read for its answers only, before Qt
// has taken its own options out, it hands the framework nothing: it only finds the request.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/application/command_line_info.h"

class CVantoCommandLineInfo : public CCommandLineInfo {
 public:
  enum Request { StartUp, ShowHelp, ShowVersion, UsageError };
  enum class Reading { ForTheStart, ForAnswersOnly };

  explicit CVantoCommandLineInfo(Reading reading = Reading::ForTheStart) : m_reading(reading) {}

  // The first help, version or usage error decides the request; later arguments are not read.
  void ParseParam(LPCSTR param, BOOL flag, BOOL last) override;

  // Prints the answer to a request other than StartUp and returns the exit status it ends with.
  int Answer() const;

  Request m_request = StartUp;
  std::string m_problem;               // a usage error's one line, without the program's name
  std::vector<std::string> m_openPaths;  // --open: files and folders, as given
  LONG m_frameDelay = 0;               // --delay, 1 to 1000; 0 when not given
  BOOL m_play = FALSE;                 // --play

 private:
  enum class Awaiting { Option, OpenPath, Delay };
  void ReadOption(const std::string& option, BOOL last);
  void ReadDelay(const std::string& text);
  void Refuse(std::string problem);
  void HandToTheFramework(LPCSTR param, BOOL flag, BOOL last);

  Reading m_reading;
  Awaiting m_awaiting = Awaiting::Option;
};

// What --help prints, and each option's line in it: what the manual page's OPTIONS section agrees with.
struct VantoOption {
  const char* names;        // e.g. "-o, --open PATH..."
  const char* description;  // one sentence
};
extern const std::vector<VantoOption> kVantoOptions;
std::string VantoHelpText();
