// What a set's rows become once they are loaded, and the set loaded again: an animated file whose
// frames could not all be read keeps the frames before the damage, or becomes one row of its default
// picture (an animated PNG); a sheet's trailing cells that are fully transparent are left out; the
// rows after those that go move up. A set loaded again keeps its grid, position and playing; an
// atlas is read again as AtlasLoading.cpp reads it.
#include <set>
#include <string>
#include <vector>

#include "viewer/FrameSourceReader.h"
#include "viewer/VantoView.h"

namespace {

// Whether every pixel of the surface has alpha 0; a surface without alpha never is.
bool FullyTransparent(CSurfaceLoader& loader, LPDIRECTDRAWSURFACE surface) {
  const auto* bits = static_cast<const BYTE*>(loader.LockSurface(surface));
  if (bits == nullptr) return false;
  const DDSURFACEDESC& desc = loader.m_lockDesc;
  const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
  bool clear = (format.dwFlags & DDPF_ALPHAPIXELS) != 0 && format.dwRGBBitCount == 32;
  for (DWORD y = 0; clear && y < desc.dwHeight; ++y) {
    const auto* row = reinterpret_cast<const DWORD*>(bits + static_cast<std::ptrdiff_t>(y) * desc.lPitch);
    for (DWORD x = 0; clear && x < desc.dwWidth; ++x) clear = (row[x] & format.dwRGBAlphaBitMask) == 0;
  }
  loader.UnlockSurface(surface);
  return clear;
}

}  // namespace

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

void CVantoView::KeepReadableFrames() {
  std::set<std::string> damaged;
  for (LONG i = 0; i < m_fileCount; ++i) {
    const SpriteEntry& row = m_sprites[i];
    if (row.source.kind == FrameSourceKind::AnimationFrame && row.surface == nullptr) damaged.insert(row.name);
  }
  if (damaged.empty()) return;
  std::set<std::string> defaultPictures;
  for (const std::string& name : damaged) {
    if (ShowsDefaultPictureWhenDamaged(name)) defaultPictures.insert(name);
  }
  std::vector<bool> gone(static_cast<std::size_t>(m_fileCount));
  for (LONG i = 0; i < m_fileCount; ++i) {
    SpriteEntry& row = m_sprites[i];
    if (!defaultPictures.contains(row.name)) {
      gone[i] = row.source.kind == FrameSourceKind::AnimationFrame && row.surface == nullptr;
    } else if (i > 0 && m_sprites[i - 1].name == row.name) {
      gone[i] = true;
    } else {
      // The file's first row becomes the whole file: its default picture, as LoadImageA reads it.
      if (row.surface != nullptr) row.surface->Release();
      row.surface = nullptr;
      row.source = FrameSource{};
      row.duration = 0;
      row.width = 0;
      row.height = 0;
      LoadSpriteRow(row);
    }
  }
  RemoveRows(gone);
}

void CVantoView::LeaveOutTrailingEmptyCells() {
  std::vector<bool> gone(static_cast<std::size_t>(m_fileCount));
  bool any = false;
  // From each sheet's last cell back, as long as the cells are empty.
  for (LONG i = m_fileCount - 1; i >= 0; --i) {
    const SpriteEntry& row = m_sprites[i];
    if (row.source.kind != FrameSourceKind::SheetCell) continue;
    const bool lastOfSheet = i + 1 == m_fileCount || m_sprites[i + 1].name != row.name || gone[i + 1];
    gone[i] = lastOfSheet && FullyTransparent(m_loader, row.surface);
    any = any || gone[i];
  }
  if (any) RemoveRows(gone);
}

void CVantoView::RemoveRows(const std::vector<bool>& gone) {
  LONG kept = 0;
  for (LONG i = 0; i < m_fileCount; ++i) {
    SpriteEntry& row = m_sprites[i];
    if (gone[i]) {
      if (row.surface != nullptr) row.surface->Release();
      row = SpriteEntry{};
      continue;
    }
    if (kept != i) std::swap(m_sprites[kept], row);
    m_sprites[kept].index = kept;
    m_playList.entries[kept] = kept;
    ++kept;
  }
  if (kept == m_fileCount) return;
  m_fileCount = kept;
  m_playList.count = kept;
  m_reloads.Follow(m_sprites, m_fileCount);
}
