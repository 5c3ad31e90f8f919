// How the frame edit dialog names a set's rows, so that the rows of one file can be told apart: a
// frame file by its path, as the overlay names it; a frame of an animated file or a cell of a sheet by
// its path and which of the file's frames it is, counted from 0 as the overlay counts ("walk.gif #3");
// an atlas's frame by its own name in the atlas. Plain logic over the table.
#pragma once

#include <string>

#include "viewer/AnimationState.h"
#include "viewer/AtlasReading.h"

// Row `row` of the set's table; `atlas` is the set's atlas when it comes from one, else null.
std::string FrameRowName(const CAnimationState& set, LONG row, const AtlasDescription* atlas);
