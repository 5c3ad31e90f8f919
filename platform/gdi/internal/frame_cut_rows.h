// Inside the drawing services only: a frame cut out of a picture read a row at a time, so that the
// picture need not be one bitmap, nor whole (frames_cut_ahead.cpp cuts frames out of bands of rows as
// they decode, on its workers). CutFrameBitmap (frame_cut.h) cuts through it too. Any thread.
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

// Whether the cut's rectangle is inside a picture of this size and its frame, turned back, fits its
// canvas at its place, the canvas within the loader's limits.
bool CutFits(const FRAMECUT& cut, LONG pictureWidth, LONG pictureHeight);
// The frame of a cut that fits, as CutFrameBitmap makes it, read from the rectangle's rows top to
// bottom, each once; no memory when there is none.
SurfaceForm CutFrameForm(const FRAMECUT& cut, const PictureRowReader& readRow);

}  // namespace platform::gdi
