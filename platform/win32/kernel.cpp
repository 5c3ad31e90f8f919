// The performance counter on the monotonic clock in microseconds, and debugger output to standard
// error, and the memory status from /proc/meminfo; each with its test seam (win32_testing.h).
#include "platform/win32/kernel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "platform/win32/internal/win32_testing.h"

namespace {

// The three test seams: while one is empty, the function that reads it uses the real clock,
// standard error or /proc/meminfo. They are read afresh on every call and have no lock, so a test
// sets them while no other thread is calling in.
std::optional<std::int64_t> g_fixedCounter;
std::function<void(const std::string&)> g_debugSink;
std::optional<std::string> g_memInfoPath;

// A field of /proc/meminfo in bytes ("Name:   1234 kB"), or nothing when it is not there.
std::optional<std::uint64_t> MemInfoField(const std::string& text, const char* name) {
  std::istringstream lines(text);
  std::string line;
  const std::size_t length = std::strlen(name);
  while (std::getline(lines, line)) {
    // The name must be the whole key: a longer key that merely begins with it has no colon at this
    // position and is skipped. The size test comes before line[length] is read.
    if (line.compare(0, length, name) != 0 || line.size() <= length || line[length] != ':') continue;
    std::istringstream fields(line.substr(length + 1));
    std::uint64_t kilobytes = 0;
    std::string unit;
    // The first line with the right key decides: a value that is no number, or a unit other than
    // kB, ends the search with nothing.
    if (!(fields >> kilobytes >> unit) || unit != "kB") return std::nullopt;
    return kilobytes * 1024;
  }
  return std::nullopt;
}

}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
  std::int64_t value;
  if (g_fixedCounter) {
    value = *g_fixedCounter;
  } else {
    using namespace std::chrono;
    value = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  }
  // Split as unsigned bits, so a negative fixed value survives: -1 gives LowPart 0xFFFFFFFF and
  // HighPart -1, which QuadPart joins to -1 again.
  const auto bits = static_cast<std::uint64_t>(value);
  counter->LowPart = static_cast<DWORD>(bits & 0xFFFFFFFFu);
  counter->HighPart = static_cast<LONG>(bits >> 32);
  return TRUE;
}

void OutputDebugStringA(LPCSTR text) {
  if (text == nullptr) return;
  std::string line = text;
  if (line.empty() || line.back() != '\n') line += '\n';
  if (g_debugSink) {
    g_debugSink(line);
    return;
  }
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
  if (status == nullptr || status->dwLength != sizeof(MEMORYSTATUSEX)) return FALSE;
  std::ifstream file(g_memInfoPath.value_or("/proc/meminfo"));
  // A file that cannot be opened reads as empty text, so both lookups find nothing and the call
  // returns FALSE.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::optional<std::uint64_t> total = MemInfoField(text, "MemTotal");
  const std::optional<std::uint64_t> available = MemInfoField(text, "MemAvailable");
  // Refused before any field is written; a zero total would also be the divisor below.
  if (!total || !available || *total == 0) return FALSE;
  status->ullTotalPhys = *total;
  // Capped at the total, since a larger value would make the unsigned subtraction below wrap.
  status->ullAvailPhys = std::min(*available, *total);
  // The division drops the fraction, so the load rounds up: 3000 available of 8000 gives 100 - 37
  // = 63.
  status->dwMemoryLoad = static_cast<DWORD>(100 - status->ullAvailPhys * 100 / *total);
  return TRUE;
}

namespace platform::testing {

void SetPerformanceCounter(std::optional<std::int64_t> value) { g_fixedCounter = value; }

void SetDebugOutputSink(std::function<void(const std::string&)> sink) { g_debugSink = std::move(sink); }

void SetMemInfoPath(std::optional<std::string> path) { g_memInfoPath = std::move(path); }

}  // namespace platform::testing
