// The sheet's grid guessed from the runs of content between background columns and rows.
#include "viewer/SheetGuess.h"

#include <vector>

namespace {

// How many runs of `false` the line of flags holds.
LONG ContentRuns(const std::vector<bool>& background) {
  LONG runs = 0;
  for (std::size_t i = 0; i < background.size(); ++i) {
    if (!background[i] && (i == 0 || background[i - 1])) ++runs;
  }
  return runs;
}

// The cell length for `runs` cells in `length`, or the whole length when they do not divide it.
LONG CellLength(LONG length, LONG runs) { return runs > 0 && length % runs == 0 ? length / runs : length; }

}  // namespace

SheetGrid GuessSheetGrid(const DWORD* pixels, LONG width, LONG height, LONG pitch, DWORD alphaMask) {
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  const DWORD corner = pixels[0];
  const auto isBackground = [&](LONG x, LONG y) {
    const DWORD pixel = pixels[static_cast<std::ptrdiff_t>(y) * pitch + x];
    return (alphaMask != 0 && (pixel & alphaMask) == 0) || pixel == corner;
  };
  std::vector<bool> emptyColumns(static_cast<std::size_t>(width), true);
  std::vector<bool> emptyRows(static_cast<std::size_t>(height), true);
  for (LONG y = 0; y < height; ++y) {
    for (LONG x = 0; x < width; ++x) {
      if (isBackground(x, y)) continue;
      emptyColumns[static_cast<std::size_t>(x)] = false;
      emptyRows[static_cast<std::size_t>(y)] = false;
    }
  }
  return SheetGrid{CellLength(width, ContentRuns(emptyColumns)), CellLength(height, ContentRuns(emptyRows)), 0, 0};
}
