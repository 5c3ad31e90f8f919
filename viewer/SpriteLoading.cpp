// The open command: the multi-select file dialog, the byte-wise sort of the chosen paths and the
// loading of each file into its own surface. A set is at most 100 files: a larger selection is
// refused as a whole. The earlier set's surfaces go before the new set loads; a file that can't be
// loaded keeps its row with size 0 and is never drawn.
#include <array>
#include <string>

#include "app/MainFrame.h"
#include "platform/framework/dialogs/file_dialog.h"
#include "viewer/VantoView.h"

namespace {

constexpr DWORD kDialogFlags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
// Two entries, each text and pattern zero-ended, and one more zero (the literal's own) at the end.
constexpr char kFilter[] = "BMP File(*.bmp)\0*.bmp\0All File(*.*)\0*.*\0";
constexpr DWORD kFileBufferSize = 4000;

constexpr char kTooManyFilesText[] = "화일은 한 번에 100개까지 열 수 있습니다. 100개 이하로 골라 주십시오.";
constexpr char kTooManyFilesCaption[] = "화일열기";

// Byte by byte, each byte unsigned, a path that is the beginning of another the smaller: the
// standard string order, whose character traits compare char as unsigned char.
bool ComesAfter(const std::string& a, const std::string& b) { return a.compare(b) > 0; }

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
  if (dialog.DoModal() != IDOK) return 0;

  // The table holds 100 rows: a larger selection changes nothing, as a cancel would.
  int chosen = 0;
  for (POSITION position = dialog.GetStartPosition(); position != nullptr; ++chosen) dialog.GetNextPathName(position);
  if (chosen > kMaxSprites) {
    MessageBox(kTooManyFilesText, kTooManyFilesCaption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }

  m_fileCount = 0;
  for (SpriteEntry& row : m_sprites) row.name.clear();
  for (POSITION position = dialog.GetStartPosition(); position != nullptr;) {
    m_sprites[m_fileCount].name = dialog.GetNextPathName(position);
    ++m_fileCount;
  }
  return 1;
}

LONG CVantoView::LoadSprites() {
  m_animating = 0;
  m_playList.cursor = 0;
  m_playList.count = m_fileCount;

  for (LONG a = 0; a + 1 < m_fileCount; ++a) {
    for (LONG j = a + 1; j < m_fileCount; ++j) {
      if (ComesAfter(m_sprites[a].name, m_sprites[j].name)) m_sprites[a].name.swap(m_sprites[j].name);
    }
  }

  // The earlier set's surfaces, in every row, go before any new one is made.
  for (SpriteEntry& row : m_sprites) {
    if (row.surface != nullptr) {
      row.surface->Release();
      row.surface = nullptr;
    }
  }

  LPDIRECTDRAW directDraw = MainFrame()->m_screen.GetDirectDraw();
  for (LONG i = 0; i < m_fileCount; ++i) {
    SpriteEntry& row = m_sprites[i];
    row.index = i;
    row.surface = directDraw != nullptr ? m_loader.LoadSurface(directDraw, row.name.c_str()) : nullptr;
    row.width = row.surface != nullptr ? m_loader.GetSurfaceWidth(row.surface) : 0;
    row.height = row.surface != nullptr ? m_loader.GetSurfaceHeight(row.surface) : 0;
    m_playList.entries[i] = row.index;
  }
  m_loaded = 1;
  return 1;
}
