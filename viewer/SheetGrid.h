// A sprite sheet's grid: cells of one size, a margin around them all and a spacing between them,
// counted row by row, left to right. A picture is sliced only when it holds a whole number of cells
// across and down; otherwise the refusal names the sizes. No grid (cell width 0) slices nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

struct SheetGrid {
  LONG cellWidth = 0;  // 0: pictures are not sliced
  LONG cellHeight = 0;
  LONG margin = 0;   // pixels around the cells, on every side
  LONG spacing = 0;  // pixels between two cells

  bool Slices() const { return cellWidth > 0 && cellHeight > 0; }
};

// "WxH", each a whole number from 1: TRUE with the sizes; FALSE, nothing changed, otherwise.
bool ReadCellSize(const std::string& text, LONG* width, LONG* height);

// The cells of a picture of this size, row by row; empty, with `refusal` saying why, when the picture
// is not a whole number of cells across or down.
std::vector<RECT> SheetCells(const SheetGrid& grid, LONG width, LONG height, std::string* refusal);
