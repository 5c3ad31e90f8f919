// The set loaded again: it keeps its grid, position and playing; an atlas is read again as
// AtlasLoading.cpp reads it.
#include <string>
#include <vector>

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
  if (TakeSlicedNames(names, m_setGrid, TRUE) == 0) return;
  LoadSprites();
  m_animating = animating;
  m_delayChosen = delayChosen;
  if (cursor < m_playList.count) m_playList.cursor = cursor;
}
