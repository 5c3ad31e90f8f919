// What chosen files become as the rows of a set, before anything is decoded: a GIF, WebP or animated
// PNG file a row for each of its frames; any other file, with a sheet's grid, a row for each cell of
// its picture, else one row of its whole picture; in the order of the names, at most the table's 100
// rows (the frames past them left out). With the rows comes what their surfaces take against the
// memory budget, reckoned from the files' headers: an animated file its canvas for each of its rows
// and twice more while it is decoded (the decoder's canvas and the frame read from it), a sheet its
// cells and its whole picture, which they are cut from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/FrameSource.h"
#include "viewer/SheetGrid.h"

struct FrameSetRow {
  std::string name;
  FrameSource source;
};

struct FrameSetRows {
  std::vector<FrameSetRow> rows;
  std::uint64_t surfaceBytes = 0;  // the rows' surfaces and what decoding holds beside them
  std::uint64_t framesLeftOut = 0;  // frames and cells past the table's rows
  // Not empty when the set cannot be made: a picture that is no whole grid, an animated file whose
  // canvas is larger than a picture may be.
  std::string refusal;
};

FrameSetRows RowsOfFiles(const std::vector<std::string>& names, DWORD bitsPerPixel, const SheetGrid& grid = {});
