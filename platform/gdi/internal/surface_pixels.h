// Inside the platform only: memory for pixels laid out as a surface holds them, one kind for the
// drawing services and DirectDraw, so that a picture made ready on a worker thread can become a
// surface's memory as it is. Large blocks are mapped straight from the system: fresh pages are zero,
// so a new surface costs nothing until it is drawn into, and freed memory goes back at once, where the
// allocator would hand out recycled blocks that must be cleared again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

struct SurfacePixelsRelease {
  std::size_t bytes = 0;
  void operator()(std::uint8_t* bits) const;
};
using SurfacePixels = std::unique_ptr<std::uint8_t[], SurfacePixelsRelease>;

// `bytes` of zeroed memory (at least one), or null when there is not enough.
SurfacePixels AllocateSurfacePixels(std::size_t bytes);

}  // namespace platform
