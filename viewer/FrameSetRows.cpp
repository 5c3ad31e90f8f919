// The rows of a set from its files' headers: animated files counted by canvas and frames, sheets by
// their cells, and the files' pictures as the budget of frame files counts them.
#include "viewer/FrameSetRows.h"

#include "display/SurfaceBudget.h"
#include "platform/gdi/animation_file.h"
#include "platform/gdi/bitmap_file_info.h"
#include "viewer/AnimationState.h"

namespace {

// A picture or canvas with a side beyond what is read: no frame of it would load, so it is refused
// before the budget counts it, rather than a set of rows left empty.
// `topic` names it with its particle: "그림은", "캔버스는".
bool TooLargeToRead(const std::string& name, const char* topic, LONG width, LONG height, std::string* refusal) {
  if (width <= kMaxBitmapSide && height <= kMaxBitmapSide) return false;
  const std::string largest = std::to_string(kMaxBitmapSide);
  *refusal = name + " 의 " + topic + " " + std::to_string(width) + " x " + std::to_string(height) +
             " 이라 너무 커서 읽을 수 없습니다. 읽을 수 있는 가장 큰 " + topic + " " + largest + " x " + largest +
             " 입니다.";
  return true;
}

// The cells of a picture file as rows, as many as there is room for; false, with the refusal, when
// the picture is no whole grid. A file whose headers can't be read stays one row: it will not load.
bool AddSheetRows(const std::string& name, const SheetGrid& grid, DWORD bitsPerPixel, FrameSetRows& set) {
  LONG width = 0;
  LONG height = 0;
  if (!GetBitmapFileDimensions(name.c_str(), &width, &height)) {
    set.rows.push_back({name, FrameSource{}});
    return true;
  }
  if (TooLargeToRead(name, "그림은", width, height, &set.refusal)) return false;
  const std::vector<RECT> cells = SheetCells(grid, width, height, &set.refusal);
  if (cells.empty()) return false;
  for (const RECT& cell : cells) {
    if (set.rows.size() == static_cast<std::size_t>(kMaxSprites)) {
      ++set.framesLeftOut;
      continue;
    }
    set.rows.push_back({name, FrameSource{FrameSourceKind::SheetCell, 0, cell}});
    set.surfaceBytes += SurfaceBytes(grid.cellWidth, grid.cellHeight, bitsPerPixel);
  }
  return true;
}

}  // namespace

FrameSetRows RowsOfFiles(const std::vector<std::string>& names, DWORD bitsPerPixel, const SheetGrid& grid) {
  FrameSetRows set;
  std::vector<std::string> wholeFiles;
  for (const std::string& name : names) {
    const auto room = static_cast<UINT>(kMaxSprites - static_cast<LONG>(set.rows.size()));
    LONG width = 0;
    LONG height = 0;
    UINT frames = 0;
    if (!GetAnimationFileDimensions(name.c_str(), &width, &height, &frames) || frames == 0) {
      if (grid.Slices()) {
        if (!AddSheetRows(name, grid, bitsPerPixel, set)) return set;
      } else if (room == 0) {
        ++set.framesLeftOut;
        continue;
      } else {
        set.rows.push_back({name, FrameSource{}});
      }
      wholeFiles.push_back(name);
      continue;
    }
    if (TooLargeToRead(name, "캔버스는", width, height, &set.refusal)) return set;
    const UINT taken = frames < room ? frames : room;
    set.framesLeftOut += frames - taken;
    for (UINT frame = 0; frame < taken; ++frame) {
      set.rows.push_back({name, FrameSource{FrameSourceKind::AnimationFrame, static_cast<LONG>(frame), {}}});
    }
    if (taken > 0) {
      set.surfaceBytes += taken * SurfaceBytes(width, height, bitsPerPixel) + AnimationFileDecodingBytes(width, height, taken);
    }
  }
  set.surfaceBytes += SurfaceBytesOfFiles(wholeFiles, bitsPerPixel);
  return set;
}
