// The play lists an atlas's tags give: which of the loaded rows a tag plays, in the order of its
// first pass, and the play order that then goes through them (a reverse tag lists its frames last to
// first and plays forward; a ping-pong one plays ping-pong). The key that chooses goes from all frames
// through each tag in the file's order back to all frames. Plain logic over positions.
#pragma once

#include <vector>

#include "viewer/AtlasReading.h"
#include "viewer/PlayOrder.h"

inline constexpr LONG kAllFrames = -1;

struct TagPlayList {
  std::vector<LONG> rows;
  PlayMode mode = PlayMode::Forward;
};

// The rows whose file positions (`filePositions[row]`) are inside the tag's range; none when no
// frame of its range was loaded.
TagPlayList PlayListOfTag(const AtlasTag& tag, const std::vector<LONG>& filePositions);

// After `current` (kAllFrames or a tag's index) of `tagCount` tags: the next tag, after the last all frames.
LONG NextTagChoice(LONG current, LONG tagCount);
