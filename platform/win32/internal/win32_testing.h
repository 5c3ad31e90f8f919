// Test-only seam of the kernel and window-system services: a fixed performance counter, a sink that
// captures debugger output, another file read in place of /proc/meminfo, message boxes answered by a
// hook instead of shown, the count of file watches still open and a limit on their kernel marks.
// Nothing here changes behaviour until a test sets it.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/win32/win32_types.h"

namespace platform::testing {

// While set, QueryPerformanceCounter answers this value instead of reading the clock.
void SetPerformanceCounter(std::optional<std::int64_t> value);

// While set, debugger output goes to the sink instead of standard error.
void SetDebugOutputSink(std::function<void(const std::string&)> sink);

// While set, GlobalMemoryStatusEx reads this file instead of /proc/meminfo.
void SetMemInfoPath(std::optional<std::string> path);

struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// While set, MessageBoxA shows nothing: it calls the hook and returns the hook's answer.
void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook);

// Watches created and not closed yet.
int LiveFileWatches();

// While set, a file watch gets at most this many marks from the kernel, as if the user's watches were
// used up.
void SetKernelWatchLimit(std::optional<int> marks);

}  // namespace platform::testing
