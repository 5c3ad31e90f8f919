// The set loaded again: it keeps its grid, position and playing, the play list the user chose (by its
// frames, PlayListKeeping.h) and the speed keys' scaling of its durations; an atlas is read again as
// AtlasLoading.cpp reads it.
#include <string>
#include <vector>

#include "viewer/PlayListKeeping.h"
#include "viewer/VantoView.h"

void CVantoView::ReloadSet() {
  if (m_atlasSet.Active()) return ReloadAtlas();
  // A file's rows are next to each other in the sorted table.
  std::vector<std::string> names;
  for (LONG i = 0; i < m_fileCount; ++i) {
    if (names.empty() || names.back() != m_sprites[i].name) names.push_back(m_sprites[i].name);
  }
  const LONG cursor = m_playList.cursor;
  const LONG animating = m_animating;
  const LONG delayChosen = m_delayChosen;
  const LONG durationSteps = m_durationSteps;
  const bool chosenPlayList = !PlaysAsLoaded(*this, nullptr);
  const std::vector<std::string> played = PlayedFrameNames(*this, nullptr);
  if (TakeSlicedNames(names, m_setGrid, TRUE) == 0) return;
  LoadSprites();
  m_animating = animating;
  m_delayChosen = delayChosen;
  ScaleDurationsAgain(durationSteps);
  if (chosenPlayList) PlayFramesNamed(*this, nullptr, played);
  if (cursor < m_playList.count) m_playList.cursor = cursor;
}
