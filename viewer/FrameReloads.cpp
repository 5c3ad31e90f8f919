// CFrameReloads: the watch over the set's files, the rows it marks, and their reloads through the
// decode-ahead workers within the memory budget.
#include "viewer/FrameReloads.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>

#include "display/SurfaceBudget.h"
#include "platform/framework/windows/wnd.h"
#include "platform/gdi/bitmap_file_info.h"
#include "platform/gdi/decode_ahead.h"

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

CFrameReloads::CFrameReloads(CWnd& owner, RowLoader loadRow, BitsPerPixel bitsPerPixel, SetLoader loadSet)
    : m_owner(owner),
      m_loadRow(std::move(loadRow)),
      m_bitsPerPixel(std::move(bitsPerPixel)),
      m_loadSet(std::move(loadSet)) {}

void CFrameReloads::Follow(SpriteEntry* rows, LONG count) {
  Stop();
  m_rows = rows;
  m_count = count;
  m_saidTooLarge = 0;
  std::vector<std::string> names;
  for (LONG i = 0; i < m_count; ++i) names.push_back(m_rows[i].name);
  m_watch = CreateFileWatch(names, kSettleMilliseconds, [this](const std::string& path) {
    for (LONG i = 0; i < m_count; ++i) {
      if (m_rows[i].name == path) m_changedRows[i] = 1;
    }
  });
}

void CFrameReloads::FollowSet(const std::vector<std::string>& files) {
  Stop();
  m_rows = nullptr;
  m_count = 0;
  m_saidTooLarge = 0;
  m_watch = CreateFileWatch(files, kSettleMilliseconds, [this](const std::string&) { m_setChanged = 1; });
}

void CFrameReloads::Stop() {
  CloseFileWatch(m_watch);
  m_watch = nullptr;
  m_held = 0;
  m_setChanged = 0;
  for (LONG& changed : m_changedRows) changed = 0;
  if (!m_reloadRows.empty()) EndBitmapDecodeAhead();
  m_reloadRows.clear();
  m_reloadsDone = 0;
}

void CFrameReloads::Hold() {
  HoldFileWatch(m_watch, TRUE);
  m_held = m_watch != nullptr ? 1 : 0;
}

int CFrameReloads::SlowFiles() const { return FileWatchSlowNames(m_watch); }

void CFrameReloads::Reload() {
  // Resuming reports at once what has settled meanwhile.
  HoldFileWatch(m_watch, FALSE);
  if (std::exchange(m_setChanged, 0) == 1 && m_loadSet) {
    m_held = 0;
    m_loadSet();  // which follows the set anew
    return;
  }
  if (std::exchange(m_held, 0) == 1) {
    CatchUp();
    return;
  }
  if (!m_reloadRows.empty()) {
    PutBackNextReload();
    return;
  }
  if (HasChangedRows()) BeginReloads();
}

BOOL CFrameReloads::HasChangedRows() const {
  return std::any_of(m_changedRows, m_changedRows + m_count, [](LONG changed) { return changed != 0; });
}

void CFrameReloads::CatchUp() {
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

void CFrameReloads::BeginReloads() {
  bool wholeSet = false;
  for (LONG i = 0; i < m_count; ++i) {
    if (m_changedRows[i] != 0 && m_rows[i].source.kind != FrameSourceKind::WholeFile && m_loadSet) {
      m_changedRows[i] = 0;  // a refused set is not tried again until its file changes again
      wholeSet = true;
    }
  }
  if (wholeSet) {
    m_loadSet();  // which follows the set anew
    return;
  }
  const DWORD bitsPerPixel = m_bitsPerPixel();
  auto bytesOfRow = [bitsPerPixel](const SpriteEntry& row) {
    return row.surface != nullptr ? SurfaceBytes(row.width, row.height, bitsPerPixel) : 0;
  };
  std::uint64_t setBytes = 0;
  for (LONG i = 0; i < m_count; ++i) setBytes += bytesOfRow(m_rows[i]);
  const std::uint64_t limit = SurfaceBudgetLimit();
  std::uint64_t refusedNeeding = 0;
  std::vector<std::string> names;
  for (LONG i = 0; i < m_count; ++i) {
    if (m_changedRows[i] == 0) continue;
    m_changedRows[i] = 0;
    const SpriteEntry& row = m_rows[i];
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
  if (refusedNeeding > 0 && m_saidTooLarge == 0) {
    m_saidTooLarge = 1;
    char text[sizeof kReloadTooLargeFormat + 64];
    std::snprintf(text, sizeof text, kReloadTooLargeFormat, MegabytesUp(refusedNeeding), limit >> 20);
    m_owner.MessageBox(text, kReloadCaption, MB_OK | MB_ICONEXCLAMATION);
  }
}

BOOL CFrameReloads::PutBackNextReload() {
  SpriteEntry& row = m_rows[m_reloadRows[m_reloadsDone]];
  if (!BitmapDecodedAhead(row.name)) return FALSE;
  m_loadRow(row);
  if (++m_reloadsDone < m_reloadRows.size()) return TRUE;
  EndBitmapDecodeAhead();
  m_reloadRows.clear();
  m_reloadsDone = 0;
  return TRUE;
}
