// The performance counter on the monotonic clock in microseconds, and debugger output to standard
// error; both with their test seams (kernel.h).
#include "platform/win32/kernel.h"

#include <chrono>
#include <cstdio>

namespace {

std::optional<std::int64_t> g_fixedCounter;
std::function<void(const std::string&)> g_debugSink;

}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
  std::int64_t value;
  if (g_fixedCounter) {
    value = *g_fixedCounter;
  } else {
    using namespace std::chrono;
    value = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  }
  const auto bits = static_cast<std::uint64_t>(value);
  counter->LowPart = static_cast<DWORD>(bits & 0xFFFFFFFFu);
  counter->HighPart = static_cast<LONG>(bits >> 32);
  return TRUE;
}

void OutputDebugStringA(LPCSTR text) {
  if (text == nullptr) return;
  if (g_debugSink) {
    g_debugSink(text);
    return;
  }
  std::fputs(text, stderr);
  std::fflush(stderr);
}

namespace platform::testing {

void SetPerformanceCounter(std::optional<std::int64_t> value) { g_fixedCounter = value; }

void SetDebugOutputSink(std::function<void(const std::string&)> sink) { g_debugSink = std::move(sink); }

}  // namespace platform::testing
