// Surface memory: from the allocator, zeroed, and given back with free.
#include "platform/gdi/internal/surface_pixels.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

void SurfacePixelsRelease::operator()(std::uint8_t* bits) const { std::free(bits); }

SurfacePixels AllocateSurfacePixels(std::size_t bytes) {
  return SurfacePixels(static_cast<std::uint8_t*>(std::calloc(std::max<std::size_t>(bytes, 1), 1)));
}

}  // namespace platform
