// Test-only seam of the application framework: how soon a progress window shows, so that a test
// sees one without waiting a second. Nothing here changes behaviour until a test sets it.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::testing {

// While set, a progress window shows once this many microseconds have passed instead of a second.
void SetProgressWindowDelay(std::optional<std::int64_t> microseconds);

}  // namespace platform::testing
