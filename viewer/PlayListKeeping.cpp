// A play list by its frames' names and back, for a set loaded again.
#include "viewer/PlayListKeeping.h"

#include <map>

#include "viewer/FrameRowNames.h"

bool PlaysAsLoaded(const CAnimationState& set, const TagPlayList* tag) {
  const PlayList& list = set.m_playList;
  if (tag != nullptr) {
    return std::vector<LONG>(list.entries, list.entries + list.count) == tag->rows;
  }
  if (list.count != set.m_fileCount) return false;
  for (LONG i = 0; i < list.count; ++i) {
    if (list.entries[i] != i) return false;
  }
  return true;
}

std::vector<std::string> PlayedFrameNames(const CAnimationState& set, const AtlasDescription* atlas) {
  std::vector<std::string> names;
  for (LONG i = 0; i < set.m_playList.count; ++i) names.push_back(FrameRowName(set, set.m_playList.entries[i], atlas));
  return names;
}

void PlayFramesNamed(CAnimationState& set, const AtlasDescription* atlas, const std::vector<std::string>& names) {
  std::map<std::string, std::vector<LONG>> rowsNamed;
  for (LONG row = 0; row < set.m_fileCount; ++row) rowsNamed[FrameRowName(set, row, atlas)].push_back(row);
  // How many times each name was met: the n-th time it stands for the n-th row of that name.
  std::map<std::string, std::size_t> met;
  std::vector<LONG> rows;
  for (const std::string& name : names) {
    const auto found = rowsNamed.find(name);
    const std::size_t nth = met[name]++;
    if (found != rowsNamed.end() && nth < found->second.size()) rows.push_back(found->second[nth]);
  }
  if (rows.empty()) return;
  set.m_playList.count = static_cast<LONG>(rows.size());
  std::copy(rows.begin(), rows.end(), set.m_playList.entries);
  set.m_playList.cursor = 0;
}
