// For the benchmarks that run the real program: names put into the view's table as a confirmed file
// dialog leaves them, then loaded.
#pragma once

#include <string>
#include <vector>

#include "viewer/VantoView.h"

inline void LoadChosenNames(CVantoView& view, const std::vector<std::string>& names) {
  view.m_fileCount = 0;
  for (SpriteEntry& row : view.m_sprites) row.name.clear();
  for (const std::string& name : names) view.m_sprites[view.m_fileCount++].name = name;
  view.LoadSprites();
}
