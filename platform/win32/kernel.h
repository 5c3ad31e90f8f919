// Kernel services: the performance counter, debugger output and the memory status.
// The counter runs at exactly 1,000,000 counts per second on the monotonic clock, so one second of
// the interval timer is one real second. Debugger output goes to standard error, one line a call.
// The memory available is the kernel's own estimate (MemAvailable in /proc/meminfo).
#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

// Fills *counter with the current count; always succeeds.
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);

// Writes the text to the debugger output (standard error here) as one line: a text without a newline
// of its own at the end gets one.
void OutputDebugStringA(LPCSTR text);

struct MEMORYSTATUSEX {
  DWORD dwLength = sizeof(MEMORYSTATUSEX);
  DWORD dwMemoryLoad = 0;  // percent of the physical memory in use
  std::uint64_t ullTotalPhys = 0;
  std::uint64_t ullAvailPhys = 0;  // what can be had without swapping
};

// Fills in the physical memory's total and what is available now. FALSE when the kernel's figures
// cannot be read or dwLength is not the structure's size.
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);
