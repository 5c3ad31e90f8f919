// Loading a set's rows: the switch on each row's kind of source, and the rows that go after the load.
#include "viewer/SetRowLoading.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/frame_cut.h"
#include "viewer/AtlasOpening.h"

namespace {

// Whether every pixel of the surface has alpha 0; a surface without alpha never is.
bool FullyTransparent(CSurfaceLoader& loader, LPDIRECTDRAWSURFACE surface) {
  // A failed lock answers false, so a surface that can't be inspected counts as not empty and its
  // row stays.
  const auto* bits = static_cast<const BYTE*>(loader.LockSurface(surface));
  if (bits == nullptr) return false;
  const DDSURFACEDESC& desc = loader.m_lockDesc;
  const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
  // The format decides first: the loops read each pixel as one DWORD, which only fits 32 bits, and
  // without alpha there is no mask to test. A false here skips both loops, and so does the first
  // pixel with any alpha.
  bool clear = (format.dwFlags & DDPF_ALPHAPIXELS) != 0 && format.dwRGBBitCount == 32;
  for (DWORD y = 0; clear && y < desc.dwHeight; ++y) {
    // Rows are stepped by the pitch in bytes, which may exceed width * 4; the cast keeps the
    // product signed, as the pitch is.
    const auto* row = reinterpret_cast<const DWORD*>(bits + static_cast<std::ptrdiff_t>(y) * desc.lPitch);
    for (DWORD x = 0; clear && x < desc.dwWidth; ++x) clear = (row[x] & format.dwRGBAlphaBitMask) == 0;
  }
  loader.UnlockSurface(surface);
  return clear;
}

// The atlas frame cut out of its picture into a new surface, keyed as the picture would be, whole.
LPDIRECTDRAWSURFACE LoadAtlasFrame(const SpriteEntry& row, const RowSources& from) {
  // The row's frame number is checked against the atlas before it is used as an index.
  if (from.atlas == nullptr || from.atlasPicture == nullptr || row.source.frame < 0 ||
      row.source.frame >= static_cast<LONG>(from.atlas->frames.size())) {
    return nullptr;
  }
  const auto index = static_cast<std::size_t>(row.source.frame);
  HBITMAP bitmap = nullptr;
  if (from.atlasFrames != nullptr) {
    bitmap = from.atlasFrames->Take(index);
  } else {
    // Without frames cut ahead (a row loaded on its own, the export from the command line) the picture
    // decodes whole.
    if (*from.atlasPicture == nullptr) *from.atlasPicture = DecodeAtlasPicture(*from.atlas);
    // The decoded picture stays in the caller's handle, so the next row loaded with it only cuts.
    // After a failed decode the handle is still null and the next row tries again.
    if (*from.atlasPicture != nullptr) {
      bitmap = CutFrameBitmap(*from.atlasPicture, AtlasFrameCut(from.atlas->frames[index]));
    }
  }
  LPDIRECTDRAWSURFACE surface =
      from.loader->LoadSurfaceFromBitmap(from.directDraw, bitmap, RECT{}, from.atlas->picture.c_str());
  // Only the single frame's bitmap is deleted here, whether taken or cut; the whole picture
  // remains the caller's.
  if (bitmap != nullptr) DeleteObject(bitmap);
  return surface;
}

// Closes the gaps in one pass, with `kept` as the next free slot. `gone` holds one flag per row,
// by the row's number before anything moves. The play list ends up as all remaining rows in order,
// whatever it held before.
void RemoveRows(CAnimationState& set, const std::vector<bool>& gone) {
  LONG kept = 0;
  for (LONG i = 0; i < set.m_fileCount; ++i) {
    SpriteEntry& row = set.m_sprites[i];
    if (gone[i]) {
      // Released before the entry is overwritten, which would lose the pointer.
      if (row.surface != nullptr) row.surface->Release();
      row = SpriteEntry{};
      continue;
    }
    // The slot at `kept` was blanked earlier, so the swap sends a blank entry back. With rows A,
    // B, C and B gone, C goes to slot 1 and the blank to slot 2, and no surface is held by two
    // entries.
    if (kept != i) std::swap(set.m_sprites[kept], row);
    set.m_sprites[kept].index = kept;
    set.m_playList.entries[kept] = kept;
    ++kept;
  }
  set.m_fileCount = kept;
  set.m_playList.count = kept;
}

// Works by file name: first the files with an unread frame are collected, then each file is asked
// once whether it falls back to its default picture, then the rows are marked. Other files lose
// just their unread rows. The result is true only when rows were removed, not when a lone row
// merely became the default picture.
bool KeepReadableFrames(CAnimationState& set, const RowSources& from) {
  std::set<std::string> damaged;
  for (LONG i = 0; i < set.m_fileCount; ++i) {
    const SpriteEntry& row = set.m_sprites[i];
    if (row.source.kind == FrameSourceKind::AnimationFrame && row.surface == nullptr) damaged.insert(row.name);
  }
  if (damaged.empty()) return false;
  std::set<std::string> defaultPictures;
  for (const std::string& name : damaged) {
    if (ShowsDefaultPictureWhenDamaged(name)) defaultPictures.insert(name);
  }
  // Rows are marked first and removed together at the end, because the loop compares each row with
  // the name of the one before it.
  std::vector<bool> gone(static_cast<std::size_t>(set.m_fileCount));
  bool any = false;
  for (LONG i = 0; i < set.m_fileCount; ++i) {
    SpriteEntry& row = set.m_sprites[i];
    if (!defaultPictures.contains(row.name)) {
      gone[i] = row.source.kind == FrameSourceKind::AnimationFrame && row.surface == nullptr;
    } else if (i > 0 && set.m_sprites[i - 1].name == row.name) {
      gone[i] = true;
    } else {
      // The file's first row becomes the whole file: its default picture, as LoadImageA reads it.
      if (row.surface != nullptr) row.surface->Release();
      // Cleared at once, since LoadFrameRow releases any surface it finds in the row and would
      // release this one a second time.
      row.surface = nullptr;
      row.source = FrameSource{};
      row.duration = 0;
      row.width = 0;
      row.height = 0;
      LoadFrameRow(row, from);
    }
    any = any || gone[i];
  }
  if (any) RemoveRows(set, gone);
  return any;
}

bool LeaveOutTrailingEmptyCells(CAnimationState& set, CSurfaceLoader& loader) {
  std::vector<bool> gone(static_cast<std::size_t>(set.m_fileCount));
  bool any = false;
  // From each sheet's last cell back, as long as the cells are empty.
  for (LONG i = set.m_fileCount - 1; i >= 0; --i) {
    const SpriteEntry& row = set.m_sprites[i];
    if (row.source.kind != FrameSourceKind::SheetCell) continue;
    // Going backward, the next row's flag is already settled. With four cells of which 1 and 3 are
    // empty, 3 goes, 2 stays, and 1 stays too because the cell after it is kept.
    const bool lastOfSheet = i + 1 == set.m_fileCount || set.m_sprites[i + 1].name != row.name || gone[i + 1];
    gone[i] = lastOfSheet && FullyTransparent(loader, row.surface);
    any = any || gone[i];
  }
  if (any) RemoveRows(set, gone);
  return any;
}

}  // namespace

// Surfaces already in the table are left alone here; LoadFrameRow releases a row's old one when
// its replacement is ready.
void PutSetRows(CAnimationState& set, const FrameSetRows& rows) {
  set.m_fileCount = 0;
  for (SpriteEntry& row : set.m_sprites) {
    row.name.clear();
    row.source = FrameSource{};
    row.duration = 0;
  }
  for (const FrameSetRow& row : rows.rows) {
    set.m_sprites[set.m_fileCount].name = row.name;
    set.m_sprites[set.m_fileCount].source = row.source;
    ++set.m_fileCount;
  }
}

LONG LoadFrameRow(SpriteEntry& row, const RowSources& from) {
  if (from.directDraw == nullptr) return 0;
  CSurfaceLoader& loader = *from.loader;
  LPDIRECTDRAWSURFACE surface = nullptr;
  switch (row.source.kind) {
    case FrameSourceKind::WholeFile:
      surface = loader.LoadSurface(from.directDraw, row.name.c_str());
      break;
    case FrameSourceKind::AnimationFrame: {
      UINT milliseconds = 0;
      HBITMAP bitmap = from.reader->Read(row.name, row.source.frame, &milliseconds);
      // Leaves before the duration is written, so an unread frame keeps a null surface if it had
      // none, which is how KeepReadableFrames finds it.
      if (bitmap == nullptr) return 0;
      surface = loader.LoadSurfaceFromBitmap(from.directDraw, bitmap, RECT{}, row.name.c_str());
      DeleteObject(bitmap);
      // A frame stating 0 milliseconds gets 1, and a very long one is held to kMaxFrameDuration.
      row.duration = static_cast<LONG>(
          std::clamp<UINT>(milliseconds, 1, static_cast<UINT>(CAnimationState::kMaxFrameDuration)));
      break;
    }
    case FrameSourceKind::SheetCell:
      // Every cell from the one decoded picture; the reader keeps it for the next cell.
      surface = loader.LoadSurfaceFromBitmap(from.directDraw, from.reader->Picture(row.name), row.source.cell,
                                             row.name.c_str());
      break;
    case FrameSourceKind::AtlasFrame:
      surface = LoadAtlasFrame(row, from);
      break;
  }
  // The old surface is released only once the new one exists, so a failed load keeps the previous
  // picture.
  if (surface == nullptr) return 0;
  if (row.surface != nullptr) row.surface->Release();
  row.surface = surface;
  row.width = loader.GetSurfaceWidth(surface);
  row.height = loader.GetSurfaceHeight(surface);
  return 1;
}

bool LoadSetRows(CAnimationState& set, const RowSources& from, const std::function<void(LONG)>& loaded) {
  for (LONG i = 0; i < set.m_fileCount; ++i) {
    SpriteEntry& row = set.m_sprites[i];
    row.index = i;
    row.width = 0;
    row.height = 0;
    // The result is not needed: a failed row stays in the table for now, so row numbers hold until
    // the passes below judge them.
    LoadFrameRow(row, from);
    set.m_playList.entries[i] = row.index;
    // Told for failed rows too, so the count runs up to m_fileCount.
    loaded(i + 1);
  }
  from.reader->Close();
  // Two separate statements, so that the second pass runs even when the first removed rows; it
  // then sees the table already closed up.
  const bool damagedLeftOut = KeepReadableFrames(set, from);
  const bool cellsLeftOut = LeaveOutTrailingEmptyCells(set, *from.loader);
  return damagedLeftOut || cellsLeftOut;
}
