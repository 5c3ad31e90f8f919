// Inside the platform only: device contexts over surface memory, for DirectDraw's GetDC.
// The memory stays the surface's; the device context draws straight into it in its pixel format.
// A surface keeps one context for its whole life and lends it out for each GetDC, so that drawing a
// frame makes and destroys nothing. While held back the handle is refused like a deleted one; its
// painter stays begun over the memory, which is safe because Qt's raster engine writes every draw
// straight into the memory and keeps no pixels of its own: locks, blits and clears in between show.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstdint>

#include "platform/gdi/internal/surface_pixels.h"
#include "platform/win32/win32_types.h"

namespace platform {

// A bitmap whose picture was decoded straight into surface memory, and reads that memory still after
// handing it over to a surface, until either is about to change it or let it go.
class SurfaceMemoryReader {
 public:
  // The memory is about to change or go: the picture becomes a copy of its own.
  virtual void KeepOwnCopy() = 0;

 protected:
  ~SurfaceMemoryReader() = default;
};

// The surface behind a context. A whole, unscaled copy of a bitmap whose surface form is ready (made
// while it was decoded ahead) hands that memory over instead of copying it.
class SurfaceMemoryOwner {
 public:
  // Takes `bits`, laid out as its memory is, in place of that memory, and points its context at them.
  // A `reader` goes on reading them until it forgets them or is told to keep its own copy.
  virtual void TakeMemory(SurfacePixels bits, SurfaceMemoryReader* reader) = 0;
  // The reader no longer reads the memory.
  virtual void ForgetReader() = 0;
  // Before the memory is written: a reader keeps its own copy first.
  virtual void EndReading() = 0;

 protected:
  ~SurfaceMemoryOwner() = default;
};

struct SurfaceMemory {
  std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;          // bytes per row, a multiple of 4
  int bitsPerPixel = 32;  // 16 (RGB565) or 32 (XRGB8888)
  SurfaceMemoryOwner* owner = nullptr;  // outlives the context
};

// A new context over the memory, lent out; null when the memory cannot be described.
HDC CreateSurfaceDC(const SurfaceMemory& memory);
// Takes a lent context back: its settings (font, background mode, alignment, text colour) become a
// fresh context's and its handle is refused until it is lent again.
void HoldSurfaceDC(HDC dc);
// Lends a held context out again.
void LendSurfaceDC(HDC dc);
// Points a context at memory of the same layout at another address (a flip moved it).
void MoveSurfaceDC(HDC dc, std::uint8_t* bits);
// Destroys the context, lent or held.
void DestroySurfaceDC(HDC dc);

}  // namespace platform
