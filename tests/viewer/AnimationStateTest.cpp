// The animation state without a window: the empty start, the reset, the keys, the advance through
// the play list on the delay gate, each frame's own duration and a chosen delay, the speed keys over
// both, and the current sprite.
#include "viewer/AnimationState.h"

#include <gtest/gtest.h>

#include "platform/win32/internal/win32_testing.h"
#include "tests/support/CountingSurface.h"

namespace {

// Each test gets a fresh fixture whose state has just been through InitAnimationState, so tests
// set only the fields they depend on and drive the state directly, with no window or message loop.
class AnimationStateTest : public ::testing::Test {
 protected:
  void SetUp() override { state.InitAnimationState(); }
  // The fixed counter is set through a free function, not held by the fixture, so it has to be
  // cleared here or it would carry over into whatever runs next in the process.
  void TearDown() override { platform::testing::SetPerformanceCounter(std::nullopt); }

  // A loaded, paused set of `count` rows with the identity play list.
  void Load(int count) {
    // Surfaces and the cursor are left alone, which lets a test plant either one before or after
    // the call. Nothing checks the bound: count must not exceed kMaxSprites.
    state.m_fileCount = count;
    state.m_playList.count = count;
    for (int i = 0; i < count; ++i) {
      state.m_sprites[i].index = i;
      state.m_sprites[i].name = "frame" + std::to_string(i);
      state.m_playList.entries[i] = i;
    }
    state.m_loaded = 1;
    state.m_animating = 0;
  }

  CAnimationState state;
};

TEST_F(AnimationStateTest, InitialStateIsEmptyAndPaused) {
  EXPECT_EQ(state.m_frameDelay, 30);
  EXPECT_EQ(state.m_fileCount, 0);
  EXPECT_EQ(state.m_loaded, 0);
  EXPECT_EQ(state.m_animating, 0);
  EXPECT_EQ(state.m_playList.count, 0);
  EXPECT_EQ(state.m_playList.cursor, 0);
  for (const SpriteEntry& row : state.m_sprites) {
    EXPECT_TRUE(row.name.empty());
    EXPECT_EQ(row.surface, nullptr);
    // The OR is zero only when all three fields are zero.
    EXPECT_EQ(row.index | row.width | row.height, 0);
  }
}

TEST_F(AnimationStateTest, ResetReleasesEverySurfaceInAllRowsExactlyOnce) {
  CountingSurface surfaces[kMaxSprites];
  for (int i = 0; i < kMaxSprites; ++i) state.m_sprites[i].surface = &surfaces[i];
  Load(3);  // rows 3..99 still hold an earlier, larger set's surfaces
  // These values differ from the initial ones, so the checks below can tell a real reset from
  // fields that were never touched.
  state.m_animating = 1;
  state.m_frameDelay = 500;
  state.m_playList.cursor = 2;

  state.ResetAnimationState();
  // The second reset would release again any pointer the first had left in its row, and that
  // surface would then count 2.
  state.ResetAnimationState();

  for (int i = 0; i < kMaxSprites; ++i) {
    EXPECT_EQ(surfaces[i].releases, 1) << "row " << i;
    EXPECT_EQ(state.m_sprites[i].surface, nullptr);
    EXPECT_TRUE(state.m_sprites[i].name.empty());
  }
  EXPECT_EQ(state.m_frameDelay, 30);
  EXPECT_EQ(state.m_loaded, 0);
  EXPECT_EQ(state.m_animating, 0);
  EXPECT_EQ(state.m_playList.count, 0);
  EXPECT_EQ(state.m_playList.cursor, 0);
}

TEST_F(AnimationStateTest, SpaceTogglesWhetherLoadedOrNot) {
  state.ApplyKey(VK_SPACE);
  EXPECT_EQ(state.m_animating, 1);
  state.ApplyKey(VK_SPACE);
  EXPECT_EQ(state.m_animating, 0);
  Load(3);
  state.ApplyKey(VK_SPACE);
  EXPECT_EQ(state.m_animating, 1);
  EXPECT_EQ(state.m_playList.cursor, 0);
}

TEST_F(AnimationStateTest, ArrowKeysStepWithWrapAroundOnlyWhilePaused) {
  struct Case {
    int count;
    int animating;
    int from;
    UINT key;
    int to;
  };
  // With three rows, right from 2 wraps to 0 and left from 0 wraps to 2; a single row steps onto
  // itself. An empty list must keep the cursor at 0, with no step to -1 and no remainder by zero.
  const Case cases[] = {
      {3, 0, 2, VK_RIGHT, 0}, {3, 0, 0, VK_LEFT, 2}, {3, 0, 0, VK_RIGHT, 1}, {3, 0, 1, VK_LEFT, 0},
      {1, 0, 0, VK_LEFT, 0},  {1, 0, 0, VK_RIGHT, 0}, {3, 1, 1, VK_RIGHT, 1}, {3, 1, 1, VK_LEFT, 1},
      {0, 0, 0, VK_RIGHT, 0}, {0, 0, 0, VK_LEFT, 0},  {0, 1, 0, VK_RIGHT, 0}, {3, 0, 1, VK_UP, 1},
  };
  for (const Case& c : cases) {
    state.InitAnimationState();
    if (c.count > 0) Load(c.count);
    // This has to follow Load, which sets m_animating to 0.
    state.m_animating = c.animating;
    state.m_playList.cursor = c.from;
    state.ApplyKey(c.key);
    EXPECT_EQ(state.m_playList.cursor, c.to)
        << "count " << c.count << " animating " << c.animating << " from " << c.from << " key " << c.key;
    EXPECT_EQ(state.m_animating, c.animating);
  }
}

TEST_F(AnimationStateTest, AdvanceMovesOnWhenTheDelayGateOpensAndWraps) {
  Load(3);
  state.m_animating = 1;
  // With the last opening at zero, the counter value set below is itself the elapsed time.
  state.m_timer.m_last[CAnimationState::kAnimationSlot] = 0;
  // Delay 30 ms: rate 33000, interval 7575 units of 4 ticks.
  platform::testing::SetPerformanceCounter(std::int64_t{7575} * 4);
  state.AdvanceAnimation();
  EXPECT_EQ(state.m_playList.cursor, 0);
  for (int step = 1; step <= 3; ++step) {
    // Exactly 7575 units left the gate shut, so each step goes one unit past the interval; the
    // cursor runs 1, 2, 0.
    platform::testing::SetPerformanceCounter(std::int64_t{7576} * step * 4);
    state.AdvanceAnimation();
    EXPECT_EQ(state.m_playList.cursor, step % 3);
  }
}

TEST_F(AnimationStateTest, FirstTickAfterALongPauseAdvancesAtOnce) {
  Load(4);
  state.m_animating = 1;
  state.m_frameDelay = 1000;  // rate 1000: one opening a second
  platform::testing::SetPerformanceCounter(0);
  state.m_timer.m_last[CAnimationState::kAnimationSlot] = 0;
  state.ApplyKey(VK_SPACE);
  platform::testing::SetPerformanceCounter(std::int64_t{60} * 1000000);  // a minute paused
  state.ApplyKey(VK_SPACE);
  state.AdvanceAnimation();
  EXPECT_EQ(state.m_playList.cursor, 1);
  // The counter has not moved since the last call, so the minute's pause yields one step, not
  // sixty.
  state.AdvanceAnimation();
  EXPECT_EQ(state.m_playList.cursor, 1);
}

// The counter reading, in ticks, at which a frame that opened its gate at 0 is still showing, and
// the first at which the next one shows is 4 ticks later: a delay of d ms at the rate 1,000,000 div d
// is 250 d units of 4 ticks.
constexpr std::int64_t LastTickOf(std::int64_t milliseconds) { return milliseconds * 250 * 4; }

TEST_F(AnimationStateTest, EachFrameShowsForItsOwnDurationUntilADelayIsChosen) {
  Load(3);
  const LONG durations[] = {40, 250, 10000};
  for (int i = 0; i < 3; ++i) state.m_sprites[i].duration = durations[i];
  state.m_animating = 1;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(state.CurrentFrameDelay(), durations[i]);
    state.m_timer.m_last[CAnimationState::kAnimationSlot] = 0;
    platform::testing::SetPerformanceCounter(LastTickOf(durations[i]));
    state.AdvanceAnimation();
    EXPECT_EQ(state.m_playList.cursor, i) << "duration " << durations[i];
    platform::testing::SetPerformanceCounter(LastTickOf(durations[i]) + 4);
    state.AdvanceAnimation();
    EXPECT_EQ(state.m_playList.cursor, (i + 1) % 3) << "duration " << durations[i];
  }

  // A chosen delay: every frame at it, at the rate a frame delay always had (1000 div 100 frames a
  // second, 25,000 units).
  state.ChooseFrameDelay(100);
  state.m_playList.cursor = 1;
  EXPECT_EQ(state.CurrentFrameDelay(), 100);
  state.m_timer.m_last[CAnimationState::kAnimationSlot] = 0;
  platform::testing::SetPerformanceCounter(std::int64_t{25001} * 4);
  state.AdvanceAnimation();
  EXPECT_EQ(state.m_playList.cursor, 2);
  EXPECT_EQ(state.CurrentFrameDelay(), 100);

  // The reset forgets the choice with the set.
  state.ResetAnimationState();
  EXPECT_EQ(state.m_delayChosen, 0);
  EXPECT_EQ(state.m_frameDelay, 30);
  for (const SpriteEntry& row : state.m_sprites) {
    EXPECT_EQ(row.duration, 0);
    EXPECT_EQ(row.source.kind, FrameSourceKind::WholeFile);
  }
}

TEST_F(AnimationStateTest, RowsWithoutADurationPlayAtTheFrameDelay) {
  Load(2);
  state.m_sprites[1].duration = 500;  // a set may mix them: the row without one plays at the delay
  state.m_frameDelay = 70;
  EXPECT_EQ(state.CurrentFrameDelay(), 70);
  state.m_animating = 1;
  state.m_timer.m_last[CAnimationState::kAnimationSlot] = 0;
  // 1000 div 70 is 14 frames a second: 17,857 units, not the 17,500 of 70 ms exactly.
  platform::testing::SetPerformanceCounter(std::int64_t{17857} * 4);
  state.AdvanceAnimation();
  EXPECT_EQ(state.m_playList.cursor, 0);
  platform::testing::SetPerformanceCounter(std::int64_t{17858} * 4);
  state.AdvanceAnimation();
  EXPECT_EQ(state.m_playList.cursor, 1);
  EXPECT_EQ(state.CurrentFrameDelay(), 500);
}

// The speed keys scale what plays: each row's own duration within 1 to 10,000 ms and the frame delay,
// which the row without one plays at, within 1 to 1000; after a delay is chosen, that delay alone.
TEST_F(AnimationStateTest, TheSpeedKeysScaleEveryFramesOwnDurationUntilADelayIsChosen) {
  Load(4);
  const LONG durations[] = {3, 250, 6000, 0};
  for (int i = 0; i < 4; ++i) state.m_sprites[i].duration = durations[i];
  struct Step {
    bool doubled;
    LONG durations[4];
    LONG frameDelay;
  };
  const Step steps[] = {
      {false, {1, 125, 3000, 0}, 15}, {false, {1, 62, 1500, 0}, 7},    {true, {2, 124, 3000, 0}, 14},
      {true, {4, 248, 6000, 0}, 28},  {true, {8, 496, 10000, 0}, 56}, {true, {16, 992, 10000, 0}, 112},
  };
  for (const Step& step : steps) {
    step.doubled ? state.DoubleFrameDelay() : state.HalveFrameDelay();
    for (int i = 0; i < 4; ++i) {
      state.m_playList.cursor = i;
      const LONG played = step.durations[i] > 0 ? step.durations[i] : step.frameDelay;
      EXPECT_EQ(state.CurrentFrameDelay(), played) << "row " << i << " after " << step.frameDelay;
    }
  }

  state.ChooseFrameDelay(100);
  state.HalveFrameDelay();
  EXPECT_EQ(state.CurrentFrameDelay(), 50);
  EXPECT_EQ(state.m_sprites[1].duration, 992) << "a chosen delay leaves the durations";
  for (int i = 0; i < 10; ++i) state.DoubleFrameDelay();
  EXPECT_EQ(state.CurrentFrameDelay(), CAnimationState::kMaxFrameDelay);
}

// The speed keys count the steps they scale the rows' durations by (none while a chosen delay plays
// over them), and the durations of a set loaded again are scaled by that count
// within their bounds; the reset forgets it.
TEST_F(AnimationStateTest, TheSpeedKeysStepsScaleTheDurationsOfASetLoadedAgain) {
  struct Case {
    const char* keys;  // '[' halves, ']' doubles
    bool delayChosen;
    LONG steps;
    LONG durations[4];  // of the set loaded again, which the file gives as 100, 7, 10000, 0
  };
  const Case cases[] = {
      {"]]", false, 2, {400, 28, 10000, 0}},
      {"[[[", false, -3, {12, 1, 1250, 0}},
      {"][]", false, 1, {200, 14, 10000, 0}},
      {"]]", true, 0, {100, 7, 10000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    state.ResetAnimationState();
    EXPECT_EQ(state.m_durationSteps, 0);
    Load(4);
    for (int i = 0; i < 4; ++i) state.m_sprites[i].duration = 500;
    if (c.delayChosen) state.ChooseFrameDelay(40);
    for (const char* key = c.keys; *key != '\0'; ++key) {
      *key == ']' ? state.DoubleFrameDelay() : state.HalveFrameDelay();
    }
    EXPECT_EQ(state.m_durationSteps, c.steps);

    const LONG fresh[] = {100, 7, 10000, 0};
    for (int i = 0; i < 4; ++i) state.m_sprites[i].duration = fresh[i];
    state.ScaleDurationsAgain(c.steps);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(state.m_sprites[i].duration, c.durations[i]) << "row " << i;
    EXPECT_EQ(state.m_durationSteps, c.steps);
  }
}

TEST_F(AnimationStateTest, CurrentSpriteStaysInsideTheTable) {
  Load(3);
  state.m_playList.cursor = 1;
  EXPECT_EQ(state.CurrentSprite().name, "frame1");
  // Past the last row, 99. Comparing addresses proves that the fallback is row 0 itself, not a
  // copy or a row that looks like it.
  state.m_playList.cursor = 150;
  EXPECT_EQ(&state.CurrentSprite(), &state.m_sprites[0]);
  state.m_playList.cursor = 0;
  // Here the cursor is valid but the entry it selects is negative, so the entry needs its own
  // range check.
  state.m_playList.entries[0] = -4;
  EXPECT_EQ(&state.CurrentSprite(), &state.m_sprites[0]);
}

}  // namespace
