// Inside the platform only: device contexts over surface memory, for DirectDraw's GetDC.
// The memory is the surface's (a bitmap may share it: pixel_memory.h); the device context draws
// straight into it in its pixel format.
// A surface keeps one context for its whole life and lends it out for each GetDC, so that drawing a
// frame makes and destroys nothing. While held back the handle is refused like a deleted one; its
// painter stays begun over the memory, which is safe because Qt's raster engine writes every draw
// straight into the memory and keeps no pixels of its own: locks, blits and clears in between show.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include "platform/gdi/internal/pixel_memory.h"
#include "platform/win32/win32_types.h"

namespace platform {

// A surface's memory as its context sees it. The context draws into `memory`, un-sharing it first
// (pixel_memory.h), and a whole copy of a bitmap in surface form into it makes `memory` hold the bitmap's.
struct SurfaceMemory {
  PixelMemory* memory = nullptr;  // the surface's own holder, which outlives the context
  int width = 0;
  int height = 0;
  int pitch = 0;          // bytes per row, a multiple of 4
  int bitsPerPixel = 32;  // 16 (RGB565) or 32 (XRGB8888)
};

// A new context over the memory, lent out; null when the memory cannot be described.
HDC CreateSurfaceDC(const SurfaceMemory& memory);
// Takes a lent context back: its settings (font, background mode, alignment, text colour) become a
// fresh context's and its handle is refused until it is lent again.
void HoldSurfaceDC(HDC dc);
// Lends a held context out again.
void LendSurfaceDC(HDC dc);
// Points a context at what its surface's holder holds now (a flip exchanged it).
void FollowSurfaceMemory(HDC dc);
// Destroys the context, lent or held.
void DestroySurfaceDC(HDC dc);

}  // namespace platform
