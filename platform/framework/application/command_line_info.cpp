// Reading one command-line argument: a document's file name, or a switch that is not supported.
#include "platform/framework/application/command_line_info.h"

#include <string>

#include "platform/win32/internal/not_supported.h"

void CCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL) {
  if (flag) {
    platform::NotSupported(std::string("The command-line switch -") + param, "it is ignored");
    return;
  }
  // The first file name opens a document; further ones are ignored, as with one document at a time.
  if (m_strFileName.empty()) {
    m_strFileName = param;
    m_nShellCommand = FileOpen;
  }
}
