// The names of a set's rows for the frame edit dialog: the file's path, and for a row that is one of
// several frames of one file, which one.
#include "viewer/FrameRowNames.h"

namespace {

std::string Numbered(const std::string& path, LONG frame) { return path + " #" + std::to_string(frame); }

}  // namespace

std::string FrameRowName(const CAnimationState& set, LONG row, const AtlasDescription* atlas) {
  const SpriteEntry& entry = set.m_sprites[row];
  switch (entry.source.kind) {
    case FrameSourceKind::WholeFile:
      break;
    case FrameSourceKind::AnimationFrame:
      return Numbered(entry.name, entry.source.frame);
    case FrameSourceKind::SheetCell: {
      // A sheet's cells are its rows next to each other, in the sheet's order.
      LONG first = row;
      while (first > 0 && set.m_sprites[first - 1].name == entry.name &&
             set.m_sprites[first - 1].source.kind == FrameSourceKind::SheetCell) {
        --first;
      }
      return Numbered(entry.name, row - first);
    }
    case FrameSourceKind::AtlasFrame:
      if (atlas != nullptr && entry.source.frame >= 0 &&
          entry.source.frame < static_cast<LONG>(atlas->frames.size())) {
        const std::string& own = atlas->frames[static_cast<std::size_t>(entry.source.frame)].name;
        if (!own.empty()) return own;
      }
      return Numbered(entry.name, entry.source.frame);
  }
  return entry.name;
}
