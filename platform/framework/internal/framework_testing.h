// Test-only seam of the application framework: how soon a progress window shows, so that a test
// sees one without waiting a second. Nothing here changes behaviour until a test sets it.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstdint>
#include <optional>

namespace platform::testing {

// While set, a progress window shows once this many microseconds have passed instead of a second.
void SetProgressWindowDelay(std::optional<std::int64_t> microseconds);

}  // namespace platform::testing
