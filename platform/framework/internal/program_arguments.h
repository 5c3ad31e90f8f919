// Inside the framework only: the command line parted between Qt and the program. Qt takes its own
// options out of the command line when it starts (-platform NAME, -style NAME, -reverse, X11's
// -display NAME, ...); the program must see them gone before Qt has started, so that it can answer
// its command line without a display and call any other switch unknown. After "--" nothing is Qt's.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <string>
#include <vector>

namespace platform {

struct PartedArguments {
  std::vector<std::string> program;  // the program's name, then every argument that is not Qt's
  std::vector<std::string> qt;       // the program's name, then Qt's options with their values
};

// Parts argv as Qt 6 reads it: an option with one or two leading '-', a value in the next argument
// (or after '=' for -style, -stylesheet and -qmljsdebugger).
PartedArguments PartArguments(int argc, const char* const* argv);

// The name that begins each line the framework writes for the user: the program's file name.
std::string ProgramName();

}  // namespace platform
