// Inside the drawing services only: a frame cut out of a picture read a row at a time, so that the
// picture need not be one bitmap, nor whole: frames_cut_ahead.cpp lays each band of rows into the
// frames it crosses as the band decodes, on its workers. CutFrameBitmap (frame_cut.h) cuts through it
// too. Any thread.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstdint>
#include <functional>

#include "platform/gdi/frame_cut.h"
#include "platform/gdi/internal/pixel_memory.h"

namespace platform::gdi {

// Fills `out` with `count` pixels of the picture's row y from column x on: premultiplied ARGB, alpha
// 255 where the picture has none.
using PictureRowReader = std::function<void(LONG y, LONG x, LONG count, std::uint32_t* out)>;

struct PixelTarget;

// The rows of a whole picture in memory; the reader refers to `pixels`, which must outlive it.
PictureRowReader WholePictureRows(const PixelTarget& pixels);
// Whether the cut's rectangle is inside a picture of this size and its frame, turned back, fits its
// canvas at its place, the canvas within the loader's limits.
bool CutFits(const FRAMECUT& cut, LONG pictureWidth, LONG pictureHeight);
// The frame of a cut that fits, as CutFrameBitmap makes it, read from the rectangle's rows top to
// bottom, each once; no memory when there is none. The three steps below, at once.
SurfaceForm CutFrameForm(const FRAMECUT& cut, const PictureRowReader& readRow);

// A cut frame's canvas, transparent black, or no memory when there is none.
SurfaceForm FrameCanvas(const FRAMECUT& cut);
// The picture's rows from `fromRow` to before `toRow` that are in the cut's rectangle, laid onto its
// canvas (`canvas`, the form's memory), turned back when turned. Rows laid by different calls may be
// laid at the same time, on different threads.
void LayFrameRows(std::uint32_t* canvas, const FRAMECUT& cut, LONG fromRow, LONG toRow, const PictureRowReader& readRow);
// Once every row is laid: whether the frame has transparency, its canvas's top bytes made 0 when not.
bool FinishFrameCanvas(std::uint32_t* canvas, const FRAMECUT& cut);

}  // namespace platform::gdi
