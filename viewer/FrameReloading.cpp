// Reloading changed frames: the loaded set's files are watched on disk, and a file that changed and
// has been quiet for the settle time marks its row. Just before a frame is composed, the marked rows
// that fit the memory budget are handed to the decode-ahead workers together, and each decoded one is
// put in its row, one a frame and in row order, so that keys and menus never wait for a decode. Nothing
// changes while the application is inactive: the watch is held then (the kernel keeps its
// notifications), and all that changed meanwhile is on the first frame once it is active again, which
// waits a little for those decodes. A row whose file
// can't be loaded now, or whose new picture would take the set over its budget, keeps its picture
// until a later change loads; the first refusal for memory of a set says so.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "display/SurfaceBudget.h"
#include "platform/gdi/bitmap_file_info.h"
#include "platform/gdi/decode_ahead.h"
#include "viewer/VantoView.h"

namespace {

// Long enough for a writer's burst to end, short enough that a saved frame shows at once.
constexpr DWORD kSettleMilliseconds = 50;
// How long the first frame after a hold may wait for the decodes of what changed meanwhile.
constexpr std::chrono::milliseconds kCatchUpWait{40};

constexpr char kReloadCaption[] = "화일열기";
constexpr char kReloadTooLargeFormat[] =
    "바뀐 그림이 너무 커서 담을 수 없습니다. 필요한 메모리 %" PRIu64 " MB, 한도 %" PRIu64
    " MB. 그 프레임은 이전 그림을 그대로 보여 줍니다.";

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

void CVantoView::HoldSpriteWatch() {
  HoldFileWatch(m_spriteWatch, TRUE);
  m_spriteWatchHeld = m_spriteWatch != nullptr ? 1 : 0;
}

void CVantoView::StopWatchingSpriteFiles() {
  CloseFileWatch(m_spriteWatch);
  m_spriteWatch = nullptr;
  m_spriteWatchHeld = 0;
  for (LONG& changed : m_changedRows) changed = 0;
  if (!m_reloadRows.empty()) EndBitmapDecodeAhead();
  m_reloadRows.clear();
  m_reloadsDone = 0;
}

void CVantoView::ReloadChangedSprites() {
  // Resuming reports at once what has settled meanwhile.
  HoldFileWatch(m_spriteWatch, FALSE);
  if (std::exchange(m_spriteWatchHeld, 0) == 1) {
    CatchUpReloads();
    return;
  }
  if (!m_reloadRows.empty()) {
    PutBackNextReload();
    return;
  }
  if (HasChangedRows()) BeginReloads();
}

BOOL CVantoView::HasChangedRows() const {
  return std::any_of(m_changedRows, m_changedRows + m_fileCount, [](LONG changed) { return changed != 0; });
}

void CVantoView::CatchUpReloads() {
  const auto deadline = std::chrono::steady_clock::now() + kCatchUpWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (m_reloadRows.empty()) {
      if (!HasChangedRows()) return;
      BeginReloads();
      if (m_reloadRows.empty()) return;  // none fits the budget
    }
    if (!PutBackNextReload()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void CVantoView::BeginReloads() {
  const DWORD bitsPerPixel = SpriteBitsPerPixel();
  auto bytesOfRow = [bitsPerPixel](const SpriteEntry& row) {
    return row.surface != nullptr ? SurfaceBytes(row.width, row.height, bitsPerPixel) : 0;
  };
  std::uint64_t setBytes = 0;
  for (LONG i = 0; i < m_fileCount; ++i) setBytes += bytesOfRow(m_sprites[i]);
  const std::uint64_t limit = SurfaceBudgetLimit();
  std::uint64_t refusedNeeding = 0;
  std::vector<std::string> names;
  for (LONG i = 0; i < m_fileCount; ++i) {
    if (m_changedRows[i] == 0) continue;
    m_changedRows[i] = 0;
    const SpriteEntry& row = m_sprites[i];
    LONG width = 0;
    LONG height = 0;
    // A file whose headers can't be read now will not load either: it costs nothing.
    const std::uint64_t fresh =
        GetBitmapFileDimensions(row.name.c_str(), &width, &height) ? SurfaceBytes(width, height, bitsPerPixel) : 0;
    const std::uint64_t after = setBytes - bytesOfRow(row) + fresh;
    if (after > limit) {
      refusedNeeding = std::max(refusedNeeding, after);
      continue;
    }
    setBytes = after;
    m_reloadRows.push_back(i);
    names.push_back(row.name);
  }
  if (!names.empty()) BeginBitmapDecodeAhead(names, true);
  if (refusedNeeding > 0 && m_saidReloadTooLarge == 0) {
    m_saidReloadTooLarge = 1;
    char text[sizeof kReloadTooLargeFormat + 64];
    std::snprintf(text, sizeof text, kReloadTooLargeFormat, MegabytesUp(refusedNeeding), limit >> 20);
    MessageBox(text, kReloadCaption, MB_OK | MB_ICONEXCLAMATION);
  }
}

BOOL CVantoView::PutBackNextReload() {
  SpriteEntry& row = m_sprites[m_reloadRows[m_reloadsDone]];
  if (!BitmapDecodedAhead(row.name)) return FALSE;
  LoadSpriteRow(row);
  if (++m_reloadsDone < m_reloadRows.size()) return TRUE;
  EndBitmapDecodeAhead();
  m_reloadRows.clear();
  m_reloadsDone = 0;
  return TRUE;
}
