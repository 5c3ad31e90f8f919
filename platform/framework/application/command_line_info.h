// CCommandLineInfo: what the command line asks of the framework at start-up. With no argument a new
// empty document; with a file name the document opened from that file. The framework's switches
// (printing, DDE, registration) are not supported: each one found is reported on the debugger output
// and otherwise ignored.
#pragma once

#include <string>

#include "platform/win32/win32_types.h"

class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen, FileNothing };

  virtual ~CCommandLineInfo() = default;

  // One argument: `flag` is TRUE for a switch (without its leading '-'), `last` for the final one.
  virtual void ParseParam(LPCSTR param, BOOL flag, BOOL last);

  ShellCommand m_nShellCommand = FileNew;
  std::string m_strFileName;
};
