// Notices of requests that are not supported; see not_supported.h. GUI thread only.
#include "platform/win32/internal/not_supported.h"

#include <set>
#include <string>

#include "platform/win32/kernel.h"

namespace platform {

void NotSupported(std::string_view request, std::string_view outcome) {
  std::string notice(request);
  notice += " is not supported";
  if (!outcome.empty()) notice.append("; ").append(outcome);
  notice += ".\n";
  static std::set<std::string> said;
  if (said.insert(notice).second) OutputDebugStringA(notice.c_str());
}

}  // namespace platform
