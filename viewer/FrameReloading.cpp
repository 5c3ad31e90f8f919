// Reloading changed frames: the loaded set's files are watched on disk, and a file that changed and
// has been quiet for the settle time marks its row. Marked rows are reloaded just before a frame is
// composed, so nothing changes while the application is inactive (no frame is composed then) and all
// that changed meanwhile is on the first frame after it is active again. A row whose file can't be
// loaded now keeps its picture until a later change loads.
#include <string>
#include <vector>

#include "viewer/VantoView.h"

namespace {

// Long enough for a writer's burst to end, short enough that a saved frame shows at once.
constexpr DWORD kSettleMilliseconds = 50;

}  // namespace

void CVantoView::WatchSpriteFiles() {
  StopWatchingSpriteFiles();
  std::vector<std::string> names;
  for (LONG i = 0; i < m_fileCount; ++i) names.push_back(m_sprites[i].name);
  m_spriteWatch = CreateFileWatch(names, kSettleMilliseconds, [this](const std::string& path) {
    for (LONG i = 0; i < m_fileCount; ++i) {
      if (m_sprites[i].name == path) m_changedRows[i] = 1;
    }
  });
}

void CVantoView::StopWatchingSpriteFiles() {
  CloseFileWatch(m_spriteWatch);
  m_spriteWatch = nullptr;
  for (LONG& changed : m_changedRows) changed = 0;
}

void CVantoView::ReloadChangedSprites() {
  for (LONG i = 0; i < m_fileCount; ++i) {
    if (m_changedRows[i] == 0) continue;
    m_changedRows[i] = 0;
    LoadSpriteRow(m_sprites[i]);
  }
}
