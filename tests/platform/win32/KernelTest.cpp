// Kernel services: the performance counter against the monotonic clock it reads.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

}  // namespace
