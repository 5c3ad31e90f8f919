// Kernel services: the performance counter and debugger output.
// The counter runs at exactly 1,000,000 counts per second on the monotonic clock, so one second of
// the interval timer is one real second. Debugger output goes to standard error.
// Both have a seam for tests: a fixed counter value, and a sink that captures debugger output.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/win32/win32_types.h"

// Fills *counter with the current count; always succeeds.
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);

// Writes the text as it stands to the debugger output (standard error here).
void OutputDebugStringA(LPCSTR text);

namespace platform::testing {

// While set, QueryPerformanceCounter answers this value instead of reading the clock.
void SetPerformanceCounter(std::optional<std::int64_t> value);

// While set, debugger output goes to the sink instead of standard error.
void SetDebugOutputSink(std::function<void(const std::string&)> sink);

}  // namespace platform::testing
