// A tag's rows and play order; see AtlasTagPlayLists.h.
#include "viewer/AtlasTagPlayLists.h"

#include <algorithm>

// Tags count in file positions but playing needs rows, so rows are matched by position and stay in
// play order: positions 4, 2, 3 with a tag from 2 to 3 give rows 1 and 2, or 2 and 1 backwards.
TagPlayList PlayListOfTag(const AtlasTag& tag, const std::vector<LONG>& filePositions) {
  TagPlayList list;
  for (LONG row = 0; row < static_cast<LONG>(filePositions.size()); ++row) {
    if (filePositions[row] >= tag.from && filePositions[row] <= tag.to) list.rows.push_back(row);
  }
  const bool backwards = tag.direction == TagDirection::Reverse || tag.direction == TagDirection::PingPongReverse;
  if (backwards) std::reverse(list.rows.begin(), list.rows.end());
  const bool pingPong = tag.direction == TagDirection::PingPong || tag.direction == TagDirection::PingPongReverse;
  list.mode = pingPong ? PlayMode::PingPong : PlayMode::Forward;
  return list;
}

LONG NextTagChoice(LONG current, LONG tagCount) {
  // With 2 tags the choice goes -1, 0, 1, -1; with none it stays -1.
  if (current + 1 >= tagCount) return kAllFrames;
  return current < 0 ? 0 : current + 1;
}
