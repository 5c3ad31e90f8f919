#include "platform/gdi/internal/surface_pixels.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// AddressSanitizer watches only what the allocator hands out: there every block comes from it, so
// that an overrun of a surface is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define VANTO_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTO_ADDRESS_SANITIZER
#endif
#endif
#if defined(VANTO_ADDRESS_SANITIZER)
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif
constexpr std::size_t kMappedBytes = std::size_t{256} << 10;

bool Mapped(std::size_t bytes) { return kMapLargeBlocks && bytes >= kMappedBytes; }

}  // namespace

void SurfacePixelsRelease::operator()(std::uint8_t* bits) const {
  if (Mapped(bytes)) {
    munmap(bits, bytes);
  } else {
    std::free(bits);
  }
}

SurfacePixels AllocateSurfacePixels(std::size_t bytes) {
  bytes = std::max<std::size_t>(bytes, 1);
  if (!Mapped(bytes)) return SurfacePixels(static_cast<std::uint8_t*>(std::calloc(bytes, 1)), {bytes});
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return SurfacePixels(nullptr, {bytes});
  return SurfacePixels(static_cast<std::uint8_t*>(block), {bytes});
}

}  // namespace platform
