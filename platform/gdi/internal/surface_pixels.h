// Inside the platform only: memory for pixels laid out as a surface holds them, one kind for the
// drawing services and DirectDraw, so that a picture made ready on a worker thread can become a
// surface's memory as it is. It comes from the allocator, not from a mapping of its own: a worker
// then allocates in its own arena, where each new mapping would take the lock on the process's memory
// map that every other worker's page faults wait for.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

struct SurfacePixelsRelease {
  void operator()(std::uint8_t* bits) const;
};
using SurfacePixels = std::unique_ptr<std::uint8_t[], SurfacePixelsRelease>;

// `bytes` of zeroed memory (at least one), or null when there is not enough.
SurfacePixels AllocateSurfacePixels(std::size_t bytes);

}  // namespace platform
