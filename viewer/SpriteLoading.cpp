// The open command: the multi-select file dialog, the checks on the chosen set, the sort of the chosen
// paths (byte-wise, or by the numbers in them when the view asks for that) and the loading of each row
// into its own surface: a frame file's picture, or a frame of an animated file with its duration
// (FrameSetRows.h). A set is at most 100 files, and its surfaces must fit the memory budget: a set that
// fails either is refused as a whole, before the earlier set is touched; an animated file's frames past
// the 100 rows are left out, and the user told. The earlier set's surfaces go before the new set loads;
// a file that can't be loaded keeps its row with size 0 and is never drawn, while an animated file keeps
// the frames before a damage (an animated PNG its default picture instead). While a set loads, its
// files are decoded ahead on all cores; the rows are still filled one after the other, in order.
// A JSON file chosen alone is an atlas (AtlasLoading.cpp). Dropped files and reloaded rows come through
// here too.
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "display/SurfaceBudget.h"
#include "platform/framework/dialogs/file_dialog.h"
#include "platform/framework/dialogs/progress_window.h"
#include "platform/framework/windows/wait_cursor.h"
#include "platform/gdi/decode_ahead.h"
#include "viewer/FrameSetRows.h"
#include "viewer/AtlasOpening.h"
#include "viewer/NaturalOrder.h"
#include "viewer/SetRowLoading.h"
#include "viewer/VantoView.h"

namespace {

constexpr DWORD kDialogFlags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
// Five entries, each text and pattern zero-ended, and one more zero (the literal's own) at the end.
constexpr char kFilter[] =
    "BMP File(*.bmp)\0*.bmp\0All File(*.*)\0*.*\0PNG File(*.png)\0*.png\0GIF File(*.gif)\0*.gif\0"
    "WebP File(*.webp)\0*.webp\0";
constexpr DWORD kFileBufferSize = 4000;

constexpr char kOpenCaption[] = "화일열기";
constexpr char kTooManyFilesText[] = "화일은 한 번에 100개까지 열 수 있습니다. 100개 이하로 골라 주십시오.";
constexpr char kNamesTooLongText[] =
    "고른 화일들의 이름이 너무 길어 한 번에 열 수 없습니다. 화일을 더 적게 골라 주십시오.";
constexpr char kTooLargeFormat[] =
    "고른 그림들이 너무 커서 한꺼번에 담을 수 없습니다. 필요한 메모리 %" PRIu64 " MB, 한도 %" PRIu64
    " MB. 더 적게 골라 주십시오.";
constexpr char kFirstFramesFormat[] =
    "한 번에 100개의 프레임까지 담을 수 있습니다. 처음 100개를 읽고 나머지 %" PRIu64 "개는 뺍니다.";
constexpr char kLoadingText[] = "화일을 읽는 중입니다.";
constexpr char kChangesShowSlowlyText[] =
    "이 컴퓨터의 화일 감시 한도가 다 찼습니다. 디스크에서 바뀐 그림은 1초쯤 늦게 보입니다.";

// Byte by byte, each byte unsigned, a path that is the beginning of another the smaller: the
// standard string order, whose character traits compare char as unsigned char.
bool ComesAfter(const std::string& a, const std::string& b) { return a.compare(b) > 0; }

bool ComesAfter(const std::string& a, const std::string& b, LONG naturalOrder) {
  return naturalOrder == 1 ? NaturallyBefore(b, a) : ComesAfter(a, b);
}

}  // namespace

void CVantoView::OnFileLoad() {
  if (ChooseSpriteFiles() == 1) LoadSprites();
}

LONG CVantoView::ChooseSpriteFiles() {
  std::array<char, kFileBufferSize> fileBuffer{};
  CFileDialog dialog(TRUE, nullptr, nullptr, kDialogFlags, nullptr, this);
  dialog.m_ofn.lpstrFilter = kFilter;
  dialog.m_ofn.lpstrInitialDir = ".\\";
  dialog.m_ofn.lpstrTitle = "File Open";
  dialog.m_ofn.lpstrDefExt = "*.bmp";
  dialog.m_ofn.lpstrFile = fileBuffer.data();
  dialog.m_ofn.nMaxFile = kFileBufferSize;
  if (dialog.DoModal() != IDOK) {
    // The user chose files, but more than the buffer holds: still a cancel, but not a silent one.
    if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
      MessageBox(kNamesTooLongText, kOpenCaption, MB_OK | MB_ICONEXCLAMATION);
    }
    return 0;
  }

  std::vector<std::string> names;
  for (POSITION position = dialog.GetStartPosition(); position != nullptr;) {
    names.push_back(dialog.GetNextPathName(position));
  }
  return TakeSpriteNames(names);
}

LONG CVantoView::TakeSpriteNames(const std::vector<std::string>& names) {
  if (names.size() == 1 && IsAtlasName(names.front())) return TakeAtlas(names.front());
  return TakeSlicedNames(names, m_sheetGrid);
}

LONG CVantoView::TakeSlicedNames(const std::vector<std::string>& names, const SheetGrid& grid, BOOL again) {
  // The table holds 100 rows: a larger selection changes nothing, as a cancel would.
  if (names.size() > static_cast<std::size_t>(kMaxSprites)) {
    MessageBox(kTooManyFilesText, kOpenCaption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  const FrameSetRows set = RowsOfFiles(names, SpriteBitsPerPixel(), grid);
  if (!set.refusal.empty()) {
    MessageBox(set.refusal.c_str(), kOpenCaption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  if (!SpriteSetFitsMemory(set.surfaceBytes)) return 0;
  m_setGrid = grid;

  ForgetAtlas();
  PutSetRows(*this, set);
  if (set.framesLeftOut > 0 && again == FALSE) {
    char text[sizeof kFirstFramesFormat + 32];
    std::snprintf(text, sizeof text, kFirstFramesFormat, set.framesLeftOut);
    MessageBox(text, kOpenCaption, MB_OK | MB_ICONINFORMATION);
  }
  return 1;
}

DWORD CVantoView::SpriteBitsPerPixel() const {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  LPDIRECTDRAWSURFACE back = MainFrame()->m_screen.GetBackSurface();
  if (back != nullptr && SUCCEEDED(back->GetSurfaceDesc(&desc))) return desc.ddpfPixelFormat.dwRGBBitCount;
  return 32;
}

BOOL CVantoView::SpriteSetFitsMemory(std::uint64_t needed) {
  const std::uint64_t limit = SurfaceBudgetLimit();
  if (needed <= limit) return TRUE;
  char text[sizeof kTooLargeFormat + 64];
  std::snprintf(text, sizeof text, kTooLargeFormat, MegabytesUp(needed), limit >> 20);
  MessageBox(text, kOpenCaption, MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

void CVantoView::OpenSpriteFiles(const std::vector<std::string>& names) {
  if (TakeSpriteNames(names) == 1) LoadSprites();
}

LONG CVantoView::LoadSprites() {
  m_animating = 0;
  m_delayChosen = 0;
  m_durationSteps = 0;
  m_playList.cursor = 0;
  m_playList.count = m_fileCount;

  SortRowsByName();
  std::vector<std::string> sorted;
  for (LONG i = 0; i < m_fileCount; ++i) sorted.push_back(m_sprites[i].name);
  m_showOrderHint = 0;
  if (m_saidOrderHint == 0 && m_view.m_naturalOrder == 0 && NumbersOrderOtherwise(sorted)) {
    m_showOrderHint = 1;
    m_saidOrderHint = 1;
  }

  // Followed from before the first file is read, so that a save during the load is not lost.
  if (m_atlasSet.Active()) {
    // One picture for all the rows, read when the atlas was taken; the JSON and it are the set's files.
    m_reloads.FollowSet({m_sprites[0].name, m_atlasSet.Description().picture});
  } else {
    m_reloads.Follow(m_sprites, m_fileCount);
  }
  {
    CWaitCursor waitCursor;
    // Decoded ahead: frame files and sheets, each sheet's picture once. The animated files are read as
    // their rows load, and an atlas's frames are cut ahead of its rows (below).
    std::vector<std::string> names;
    for (LONG i = 0; i < m_fileCount && !m_atlasSet.Active(); ++i) {
      const SpriteEntry& row = m_sprites[i];
      const bool sheetAgain = row.source.kind == FrameSourceKind::SheetCell && i > 0 && m_sprites[i - 1].name == row.name;
      if (row.source.kind != FrameSourceKind::AnimationFrame && !sheetAgain) names.push_back(row.name);
    }
    // The workers start on the new set while the earlier one is given back.
    CBitmapDecodeAhead decodeAhead(names);

    // The earlier set's surfaces, in every row, go before any new one is made; the checks' hold too.
    m_checks.ReleaseFrames();
    for (SpriteEntry& row : m_sprites) {
      if (row.surface != nullptr) {
        row.surface->Release();
        row.surface = nullptr;
      }
    }

    // Only now, as frame files decode: the frames never beside the earlier set's surfaces.
    if (m_atlasFrames) m_atlasFrames->Start();

    CProgressWindow progress(this, kOpenCaption, kLoadingText, m_fileCount);

    if (LoadSetRows(*this, RowSourcesOfView(), [&progress](LONG loaded) { progress.SetProgress(loaded); })) {
      m_reloads.Follow(m_sprites, m_fileCount);
    }
  }
  // A picture found damaged while it decoded: the frames above the damage loaded, the rest can't be.
  const bool atlasDamaged = m_atlasFrames && m_atlasFrames->Damaged();
  ReleaseAtlasPicture();
  m_loaded = 1;
  if (atlasDamaged) SayAtlasPictureUnreadable(m_atlasSet.Description());
  if (m_reloads.SlowFiles() > 0 && m_saidChangesShowSlowly == 0) {
    m_saidChangesShowSlowly = 1;
    MessageBox(kChangesShowSlowlyText, kOpenCaption, MB_OK | MB_ICONINFORMATION);
  }
  return 1;
}

void CVantoView::SortRowsByName() {
  // The rows of one file keep their order; a row's source and duration go with its name.
  std::stable_sort(m_sprites, m_sprites + m_fileCount, [this](const SpriteEntry& a, const SpriteEntry& b) {
    return ComesAfter(b.name, a.name, m_view.m_naturalOrder);
  });
}

void CVantoView::ToggleNameOrder() {
  m_view.m_naturalOrder = m_view.m_naturalOrder == 0 ? 1 : 0;
  m_showOrderHint = 0;
  // An atlas's frames keep the order its file gives them, and its watch follows the set as one.
  if (m_loaded == 0 || m_atlasSet.Active()) return;
  // Whether a row plays and which one is current go by the row's own number, which the sort carries.
  std::array<bool, kMaxSprites> plays{};
  for (LONG i = 0; i < m_playList.count; ++i) plays[static_cast<std::size_t>(m_playList.entries[i])] = true;
  const LONG current = m_playList.count > 0 ? m_playList.entries[m_playList.cursor] : -1;
  for (LONG i = 0; i < m_fileCount; ++i) m_sprites[i].index = i;
  SortRowsByName();
  LONG count = 0;
  for (LONG i = 0; i < m_fileCount; ++i) {
    const LONG was = m_sprites[i].index;
    m_sprites[i].index = i;
    if (!plays[static_cast<std::size_t>(was)]) continue;
    if (was == current) m_playList.cursor = count;
    m_playList.entries[count++] = i;
  }
  m_playList.count = count;
  m_reloads.Follow(m_sprites, m_fileCount);
}

LONG CVantoView::LoadSpriteRow(SpriteEntry& row) { return LoadFrameRow(row, RowSourcesOfView()); }

RowSources CVantoView::RowSourcesOfView() {
  return RowSources{MainFrame()->m_screen.GetDirectDraw(), &m_loader, &m_sourceReader,
                    m_atlasSet.Active() ? &m_atlasSet.Description() : nullptr, &m_atlasPicture,
                    m_atlasFrames.get()};
}
