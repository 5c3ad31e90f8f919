// The frame timer on a counter the test moves: its readings, its gates and their intervals, and a
// wrap of the reading.
#include "display/FrameTimer.h"

#include <gtest/gtest.h>

#include "platform/win32/internal/win32_testing.h"

namespace {

// Drives the counter by timer units (4 counter ticks each).
class FrameTimerTest : public ::testing::Test {
 protected:
  // Takes the set counter value away again, so that it doesn't carry over into other tests.
  void TearDown() override { platform::testing::SetPerformanceCounter(std::nullopt); }
  // ReadCounter shifts right by two, so multiplying by 4 makes it return exactly these units.
  static void AtReading(std::int64_t units) { platform::testing::SetPerformanceCounter(units * 4); }
  CFrameTimer timer;
};

TEST_F(FrameTimerTest, SlotsStartAtZero) {
  for (int slot = 0; slot < CFrameTimer::kSlotCount; ++slot) {
    EXPECT_EQ(timer.m_now[slot], 0);
    EXPECT_EQ(timer.m_last[slot], 0);
  }
}

TEST_F(FrameTimerTest, ReadingIsLowWordShiftedRightByTwo) {
  // The 7 in the high word must vanish. The low word is shifted as unsigned: 0xFFFFFFFF becomes
  // 0x3FFFFFFF, where a signed shift would give -1.
  platform::testing::SetPerformanceCounter((std::int64_t{7} << 32) | 0xFFFFFFFF);
  EXPECT_EQ(timer.ReadCounter(), 0x3FFFFFFF);
  platform::testing::SetPerformanceCounter(1000);
  EXPECT_EQ(timer.ReadCounter(), 250);
}

// A rate of 1000 gives an interval of 250,000. A closed check updates m_now but not m_last.
// Opening at +250,001 moves m_last there, so +500,001 is exactly one interval later and stays
// closed, and +500,002 opens.
TEST_F(FrameTimerTest, GateOpensStrictlyAfterOneIntervalAndMeasuresFromTheOpening) {
  const LONG last = 1000000;
  timer.m_last[5] = last;
  AtReading(last + 250000);
  EXPECT_EQ(timer.CheckGate(5, 1000), 0);
  EXPECT_EQ(timer.m_now[5], last + 250000);
  EXPECT_EQ(timer.m_last[5], last);
  AtReading(last + 250001);
  EXPECT_EQ(timer.CheckGate(5, 1000), 1);
  EXPECT_EQ(timer.m_last[5], last + 250001);
  AtReading(last + 500001);
  EXPECT_EQ(timer.CheckGate(5, 1000), 0);
  AtReading(last + 500002);
  EXPECT_EQ(timer.CheckGate(5, 1000), 1);
}

TEST_F(FrameTimerTest, IntervalFollowsRate) {
  struct Case {
    LONG rate;
    LONG interval;
  };
  // Rates for delays of 30, 501 and 1000 ms (1000 div delay, times 1000), 1 ms, and one above 250,000,000.
  const Case cases[] = {{33000, 7575}, {1000, 250000}, {1000000, 250}, {300000000, 0}};
  for (const Case& c : cases) {
    AtReading(0);
    timer.CheckGate(0, c.rate);
    EXPECT_EQ(timer.m_interval, c.interval) << "rate " << c.rate;
  }
}

TEST_F(FrameTimerTest, IntervalIsSharedButSlotsAreIndependent) {
  timer.m_last[98] = 100;
  timer.m_last[99] = 100;
  AtReading(100 + 7575);
  EXPECT_EQ(timer.CheckGate(98, 33000), 0);
  EXPECT_EQ(timer.CheckGate(99, 1000), 0);
  // Each check overwrites m_interval from its own rate, so slot 98 has to work out 7575 again
  // below and not use what slot 99 left.
  EXPECT_EQ(timer.m_interval, 250000);
  AtReading(100 + 7576);
  EXPECT_EQ(timer.CheckGate(98, 33000), 1);
  EXPECT_EQ(timer.m_last[99], 100);
}

TEST_F(FrameTimerTest, GateLeftUnpolledOpensOnceThenMeasuresFromThatCheck) {
  timer.m_last[1] = 0;
  // Ten intervals have passed, but the gate opens once and sets m_last to 75,753. The next opening
  // therefore needs a reading above 83,328.
  AtReading(10 * 7575 + 3);
  EXPECT_EQ(timer.CheckGate(1, 33000), 1);
  EXPECT_EQ(timer.CheckGate(1, 33000), 0);
  AtReading(11 * 7575 + 3);
  EXPECT_EQ(timer.CheckGate(1, 33000), 0);
  AtReading(11 * 7575 + 4);
  EXPECT_EQ(timer.CheckGate(1, 33000), 1);
}

TEST_F(FrameTimerTest, IntervalZeroOpensWheneverTheReadingMoved) {
  timer.m_last[2] = 40;
  AtReading(40);
  // The elapsed time must exceed the interval even when that is 0, so an unchanged reading stays
  // closed.
  EXPECT_EQ(timer.CheckGate(2, 300000000), 0);
  AtReading(41);
  EXPECT_EQ(timer.CheckGate(2, 300000000), 1);
}

TEST_F(FrameTimerTest, GateKeepsOpeningAcrossAWrapOfTheReading) {
  const LONG nearTop = 0x3FFFFFFF - 100000;
  timer.m_last[3] = nearTop;
  // 250,001 units later the reading has wrapped to a small value.
  const std::int64_t wrapped = (static_cast<std::int64_t>(nearTop) + 250001) - (std::int64_t{1} << 30);
  // The reading has 30 bits and restarts at 2^30, so wrapped is 150,000. At 149,999 exactly
  // 250,000 units have passed across the wrap, and the gate stays closed; a plain subtraction
  // would give a negative time.
  AtReading(wrapped - 1);
  EXPECT_EQ(timer.CheckGate(3, 1000), 0);
  AtReading(wrapped);
  EXPECT_EQ(timer.CheckGate(3, 1000), 1);
  EXPECT_EQ(timer.m_last[3], wrapped);
}

}  // namespace
