// The play orders over play lists of even and odd lengths, one entry and none: the positions a
// running animation goes through, the neighbours shown before and after each, and the order of the modes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "viewer/PlayOrder.h"

namespace {

std::vector<LONG> Positions(CPlayOrder& order, LONG count, int steps) {
  std::vector<LONG> positions{0};
  for (int i = 0; i < steps; ++i) positions.push_back(order.Next(positions.back(), count));
  return positions;
}

CPlayOrder InMode(PlayMode mode) {
  CPlayOrder order;
  while (order.Mode() != mode) order.CycleMode();
  return order;
}

TEST(PlayOrderTest, EachModeGoesThroughEvenAndOddPlayLists) {
  struct Case {
    PlayMode mode;
    LONG count;
    std::vector<LONG> positions;  // from 0
  };
  const Case cases[] = {
      {PlayMode::Forward, 4, {0, 1, 2, 3, 0, 1, 2, 3, 0}},
      {PlayMode::Forward, 3, {0, 1, 2, 0, 1, 2, 0, 1, 2}},
      {PlayMode::PingPong, 4, {0, 1, 2, 3, 2, 1, 0, 1, 2}},
      {PlayMode::PingPong, 3, {0, 1, 2, 1, 0, 1, 2, 1, 0}},
      {PlayMode::PingPong, 2, {0, 1, 0, 1, 0, 1, 0, 1, 0}},
      {PlayMode::PingPong, 5, {0, 1, 2, 3, 4, 3, 2, 1, 0}},
      {PlayMode::Backward, 4, {0, 3, 2, 1, 0, 3, 2, 1, 0}},
      {PlayMode::Backward, 3, {0, 2, 1, 0, 2, 1, 0, 2, 1}},
      // One entry and none: the cursor stays at 0 in every mode.
      {PlayMode::Forward, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {PlayMode::PingPong, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {PlayMode::Backward, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {PlayMode::PingPong, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {PlayMode::Backward, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CPlayOrder order = InMode(c.mode);
    EXPECT_EQ(Positions(order, c.count, 8), c.positions)
        << "mode " << static_cast<int>(c.mode) << ", " << c.count << " entries";
  }
}

TEST(PlayOrderTest, ACursorOutsideTheListStartsAgainAtTheFirstEntry) {
  for (const PlayMode mode : {PlayMode::Forward, PlayMode::PingPong, PlayMode::Backward}) {
    CPlayOrder order = InMode(mode);
    EXPECT_EQ(order.Next(7, 3), 0);
    EXPECT_EQ(order.Next(-1, 3), 0);
  }
}

TEST(PlayOrderTest, TheModesCycleAndPingPongStartsOnwardsEachTime) {
  CPlayOrder order;
  EXPECT_EQ(order.Mode(), PlayMode::Forward);
  EXPECT_EQ(order.Name(), nullptr);
  order.CycleMode();
  EXPECT_STREQ(order.Name(), "ping-pong");
  EXPECT_EQ(Positions(order, 3, 3), (std::vector<LONG>{0, 1, 2, 1}));  // now going back
  order.CycleMode();
  EXPECT_STREQ(order.Name(), "backward");
  order.CycleMode();
  EXPECT_EQ(order.Mode(), PlayMode::Forward);
  order.CycleMode();
  EXPECT_EQ(order.Next(0, 3), 1);  // onwards again, not the way it last went
}

TEST(PlayOrderTest, TheFramesShownBeforeAndAfterAreThoseOfTheRunningOrderAtEveryPosition) {
  // As the animation runs, each position's neighbours are the positions before and after it in the run.
  for (const PlayMode mode : {PlayMode::Forward, PlayMode::PingPong, PlayMode::Backward}) {
    for (const LONG count : {2, 3, 4, 5}) {
      CPlayOrder order = InMode(mode);
      LONG shownBefore = -1;
      LONG cursor = 0;
      for (int step = 0; step < 12; ++step) {
        CPlayOrder ahead = order;
        const LONG next = ahead.Next(cursor, count);
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", " << count << " entries, at "
                                        << cursor);
        if (step > 0) {
          EXPECT_EQ(order.Before(cursor, count), shownBefore);
        }
        EXPECT_EQ(order.After(cursor, count), next);
        shownBefore = cursor;
        cursor = order.Next(cursor, count);
      }
    }
  }
  // At the start of ping-pong the frame before the first is the one it comes back from.
  EXPECT_EQ(InMode(PlayMode::PingPong).Before(0, 3), 1);
}

TEST(PlayOrderTest, FewerThanTwoEntriesOrACursorOutsideHaveNoNeighbours) {
  for (const PlayMode mode : {PlayMode::Forward, PlayMode::PingPong, PlayMode::Backward}) {
    const CPlayOrder order = InMode(mode);
    for (const auto& [cursor, count] : {std::pair<LONG, LONG>{0, 1}, {0, 0}, {3, 3}, {-1, 3}}) {
      EXPECT_EQ(order.Before(cursor, count), -1) << static_cast<int>(mode) << ": " << cursor << " of " << count;
      EXPECT_EQ(order.After(cursor, count), -1) << static_cast<int>(mode) << ": " << cursor << " of " << count;
    }
  }
}

}  // namespace

namespace {

// The position shown before is the one the running animation came from, at every step of each mode.
TEST(PlayOrderTest, ThePreviousPositionIsTheOneShownJustBeforeInEachMode) {
  for (const PlayMode mode : {PlayMode::Forward, PlayMode::PingPong, PlayMode::Backward}) {
    for (const LONG count : {2, 3, 5}) {
      CPlayOrder order = InMode(mode);
      LONG cursor = 0;
      for (int step = 0; step < 12; ++step) {
        const LONG next = order.Next(cursor, count);
        EXPECT_EQ(order.Before(next, count), cursor) << static_cast<int>(mode) << " " << count << " " << step;
        cursor = next;
      }
    }
  }
}

TEST(PlayOrderTest, APlayListOfFewerThanTwoEntriesOrACursorOutsideHasNoPreviousPosition) {
  for (const PlayMode mode : {PlayMode::Forward, PlayMode::PingPong, PlayMode::Backward}) {
    const CPlayOrder order = InMode(mode);
    EXPECT_EQ(order.Before(0, 0), -1);
    EXPECT_EQ(order.Before(0, 1), -1);
    EXPECT_EQ(order.Before(3, 3), -1);
    EXPECT_EQ(order.Before(-1, 3), -1);
  }
  // Ping-pong at its first entry before it has turned: it came back from the second.
  EXPECT_EQ(InMode(PlayMode::PingPong).Before(0, 4), 1);
}

}  // namespace
