// The grid's cells of a picture, and a cell size read from its text.
#include "viewer/SheetGrid.h"

#include <cstdio>

namespace {

// Says that the picture does not divide exactly into such cells; the numbers are picture width and
// height, cell width and height, margin, spacing.
constexpr char kNotWholeFormat[] =
    "그림 %dx%d은(는) %dx%d 칸(여백 %d, 간격 %d)으로 꼭 맞게 나누어지지 않습니다.";

// How many cells of `cell` fit `length` exactly with this margin and spacing; 0 when none do.
LONG WholeCells(LONG length, LONG cell, LONG margin, LONG spacing) {
  // n cells have n - 1 gaps, so one spacing is added to make every cell count as cell plus
  // spacing. Length 100 with cell 30, margin 2, spacing 3 gives 99 / 33 = 3 cells; length 101
  // leaves a remainder and gives 0.
  const long long inner = static_cast<long long>(length) - 2LL * margin + spacing;
  const long long step = static_cast<long long>(cell) + spacing;
  if (inner < step || inner % step != 0) return 0;
  return static_cast<LONG>(inner / step);
}

// Digits only, no sign or blank; six at most keep the number within 999999, and zero is refused.
bool ReadWhole(const std::string& text, LONG* value) {
  if (text.empty() || text.size() > 6) return false;
  LONG number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  *value = number;
  return number > 0;
}

}  // namespace

// Splits at the first x: "32x48" gives 32 and 48, while "32x48x2" fails on its second part. The
// outputs are written only when both parts are read.
bool ReadCellSize(const std::string& text, LONG* width, LONG* height) {
  const std::size_t x = text.find_first_of("xX");
  LONG w = 0;
  LONG h = 0;
  if (x == std::string::npos || !ReadWhole(text.substr(0, x), &w) || !ReadWhole(text.substr(x + 1), &h)) return false;
  *width = w;
  *height = h;
  return true;
}

// Cells come row by row, left to right. An empty result means refused, with the reason in
// `refusal`, which is otherwise not touched.
std::vector<RECT> SheetCells(const SheetGrid& grid, LONG width, LONG height, std::string* refusal) {
  const LONG across = WholeCells(width, grid.cellWidth, grid.margin, grid.spacing);
  const LONG down = WholeCells(height, grid.cellHeight, grid.margin, grid.spacing);
  std::vector<RECT> cells;
  if (!grid.Slices() || grid.margin < 0 || grid.spacing < 0 || across == 0 || down == 0) {
    char text[sizeof kNotWholeFormat + 96];
    std::snprintf(text, sizeof text, kNotWholeFormat, static_cast<int>(width), static_cast<int>(height),
                  static_cast<int>(grid.cellWidth), static_cast<int>(grid.cellHeight), static_cast<int>(grid.margin),
                  static_cast<int>(grid.spacing));
    *refusal = text;
    return cells;
  }
  for (LONG row = 0; row < down; ++row) {
    for (LONG column = 0; column < across; ++column) {
      // With margin 2, cell 30 and spacing 3, column 2 starts at 2 + 2 * 33 = 68 and ends before
      // 98.
      const LONG left = grid.margin + column * (grid.cellWidth + grid.spacing);
      const LONG top = grid.margin + row * (grid.cellHeight + grid.spacing);
      cells.push_back(RECT{left, top, left + grid.cellWidth, top + grid.cellHeight});
    }
  }
  return cells;
}
