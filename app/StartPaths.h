// The set's paths named at start: those of --open and those read from standard input, each made full
// as the dialog and a drop give them; a path that is not there is left out with one line that says so.
#pragma once

#include <string>
#include <vector>

#include "app/VantoCommandLineInfo.h"

struct StartPaths {
  std::vector<std::string> paths;
  bool oneNamed = false;  // one path given, and there: a frame file stands for its numbered sequence
};
StartPaths FindStartPaths(const CVantoCommandLineInfo& options, const std::vector<std::string>& inputNames);
