// Tags as play lists: the rows each direction plays and in which play order, tags over frames that
// were not all loaded, and the key's cycle through all frames and every tag.
#include <gtest/gtest.h>

#include <vector>

#include "viewer/AtlasTagPlayLists.h"

namespace {

TEST(AtlasTagPlayListsTest, EachDirectionGivesItsRowsAndPlayOrder) {
  struct Case {
    TagDirection direction;
    std::vector<LONG> rows;
    PlayMode mode;
  };
  const Case cases[] = {
      {TagDirection::Forward, {1, 2, 3}, PlayMode::Forward},
      {TagDirection::Reverse, {3, 2, 1}, PlayMode::Forward},
      {TagDirection::PingPong, {1, 2, 3}, PlayMode::PingPong},
      {TagDirection::PingPongReverse, {3, 2, 1}, PlayMode::PingPong},
  };
  const std::vector<LONG> filePositions{0, 1, 2, 3, 4};
  for (const Case& c : cases) {
    const TagPlayList list = PlayListOfTag({"t", 1, 3, c.direction}, filePositions);
    EXPECT_EQ(list.rows, c.rows) << static_cast<int>(c.direction);
    EXPECT_EQ(list.mode, c.mode) << static_cast<int>(c.direction);
  }
}

TEST(AtlasTagPlayListsTest, ATagPlaysOnlyTheRowsOfItsRangeThatLoaded) {
  // File frames 1 and 3 were left out; the rows hold file positions 0, 2, 4, 5.
  const std::vector<LONG> filePositions{0, 2, 4, 5};
  EXPECT_EQ(PlayListOfTag({"t", 1, 4, TagDirection::Forward}, filePositions).rows, (std::vector<LONG>{1, 2}));
  EXPECT_TRUE(PlayListOfTag({"t", 3, 3, TagDirection::Forward}, filePositions).rows.empty());
}

TEST(AtlasTagPlayListsTest, TheKeyGoesThroughEveryTagBackToAllFrames) {
  std::vector<LONG> choices{kAllFrames};
  for (int i = 0; i < 4; ++i) choices.push_back(NextTagChoice(choices.back(), 3));
  EXPECT_EQ(choices, (std::vector<LONG>{kAllFrames, 0, 1, 2, kAllFrames}));
  EXPECT_EQ(NextTagChoice(kAllFrames, 0), kAllFrames);
}

}  // namespace
