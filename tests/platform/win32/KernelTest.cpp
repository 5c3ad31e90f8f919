// Kernel services: the performance counter against the monotonic clock it reads, debugger output one
// line a call, and the memory status read from the kernel's figures (a file in place of /proc/meminfo).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/win32/internal/win32_testing.h"
#include "platform/win32/kernel.h"

namespace {

// Whole microseconds of the monotonic clock, truncated as the counter truncates its reading.
std::int64_t MonotonicMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Two truncated readings bracketed by two truncated readings of the same clock can never span more
// than the bracket; comparing with a truncated difference instead would be off by one tick at times.
TEST(KernelTest, CounterCountsMicrosecondsOfTheMonotonicClock) {
  LARGE_INTEGER before;
  LARGE_INTEGER after;
  const std::int64_t start = MonotonicMicroseconds();
  QueryPerformanceCounter(&before);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  QueryPerformanceCounter(&after);
  const std::int64_t end = MonotonicMicroseconds();
  const std::int64_t ticks = after.QuadPart() - before.QuadPart();
  EXPECT_GE(ticks, 30000);
  EXPECT_LE(ticks, end - start);
  EXPECT_GE(before.QuadPart(), start);
  EXPECT_LE(after.QuadPart(), end);
}

TEST(KernelTest, EachDebugTextIsOneLine) {
  std::string output;
  platform::testing::SetDebugOutputSink([&](const std::string& text) { output += text; });
  for (const char* text : {"CreateSurface failed", "CreateCompatible DC Failed\n", "", "two\nlines"}) {
    OutputDebugStringA(text);
  }
  platform::testing::SetDebugOutputSink(nullptr);
  EXPECT_EQ(output, "CreateSurface failed\nCreateCompatible DC Failed\n\ntwo\nlines\n");
}

TEST(KernelTest, MemoryStatusComesFromMemAvailableAndFailsWithoutIt) {
  struct Case {
    const char* memInfo;
    BOOL result;
    std::uint64_t total;
    std::uint64_t available;
    DWORD load;
  };
  const Case cases[] = {
      {"MemTotal:       8000000 kB\nMemFree:  100 kB\nMemAvailable:   2000000 kB\n", TRUE, 8192000000u, 2048000000u, 75},
      {"MemAvailable: 4 kB\nMemTotal: 4 kB\n", TRUE, 4096, 4096, 0},
      {"MemTotal:       8000000 kB\nMemFree:        2000000 kB\n", FALSE, 0, 0, 0},  // no estimate: no guess
      {"MemTotal: 8000000 kB\nMemAvailable: lots\n", FALSE, 0, 0, 0},
      {"MemTotal: 8000000 MB\nMemAvailable: 1 MB\n", FALSE, 0, 0, 0},
      {"", FALSE, 0, 0, 0},
  };
  QTemporaryDir folder;
  const std::string path = folder.filePath("meminfo").toStdString();
  platform::testing::SetMemInfoPath(path);
  for (const Case& c : cases) {
    std::ofstream(path) << c.memInfo;
    MEMORYSTATUSEX status;
    EXPECT_EQ(GlobalMemoryStatusEx(&status), c.result) << c.memInfo;
    if (c.result) {
      EXPECT_EQ(status.ullTotalPhys, c.total) << c.memInfo;
      EXPECT_EQ(status.ullAvailPhys, c.available) << c.memInfo;
      EXPECT_EQ(status.dwMemoryLoad, c.load) << c.memInfo;
    }
  }
  platform::testing::SetMemInfoPath(std::nullopt);
  MEMORYSTATUSEX real;
  EXPECT_TRUE(GlobalMemoryStatusEx(&real));  // the kernel's own figures
  EXPECT_GT(real.ullAvailPhys, 0u);
  MEMORYSTATUSEX wrongSize;
  wrongSize.dwLength = 0;
  EXPECT_FALSE(GlobalMemoryStatusEx(&wrongSize));
}

}  // namespace
