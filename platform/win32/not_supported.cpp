// Notices of requests that are not supported; see not_supported.h. Any thread may give one: the set
// of notices said is shared, and a notice is written while it is held, so that each is said once.
#include "platform/win32/internal/not_supported.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/win32/kernel.h"

namespace platform {

void NotSupported(std::string_view request, std::string_view outcome) {
  std::string notice(request);
  notice += " is not supported";
  if (!outcome.empty()) notice.append("; ").append(outcome);
  notice += ".\n";
  static std::mutex mutex;
  static std::set<std::string> said;
  const std::lock_guard lock(mutex);
  if (said.insert(notice).second) OutputDebugStringA(notice.c_str());
}

}  // namespace platform
