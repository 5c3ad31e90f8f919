// The memory budget of a sprite set: surface sizes and what decoding holds beside them, reckoned from
// the files' headers alone, and half of the memory available now as the limit.
#include "display/SurfaceBudget.h"

#include <algorithm>
#include <functional>

#include "platform/gdi/bitmap_file_info.h"
#include "platform/gdi/decode_ahead.h"
#include "platform/win32/kernel.h"

std::uint64_t SurfaceBytes(LONG width, LONG height, DWORD bitsPerPixel) {
  if (width <= 0 || height <= 0) return 0;
  const std::uint64_t pitch = (static_cast<std::uint64_t>(width) * (bitsPerPixel / 8) + 3) & ~std::uint64_t{3};
  return pitch * static_cast<std::uint64_t>(height);
}

std::uint64_t SurfaceBytesOfFiles(const std::vector<std::string>& names, DWORD bitsPerPixel) {
  std::uint64_t total = 0;
  std::vector<std::uint64_t> decoding;
  for (const std::string& name : names) {
    LONG width = 0;
    LONG height = 0;
    if (GetBitmapFileDimensions(name.c_str(), &width, &height)) total += SurfaceBytes(width, height, bitsPerPixel);
    decoding.push_back(BitmapFileDecodingBytes(name.c_str()));
  }
  // Each worker decodes one file at a time, and the caller one more: at worst the largest at once.
  const std::size_t atOnce = std::min(decoding.size(), static_cast<std::size_t>(BitmapDecodeWorkers()) + 1);
  std::partial_sort(decoding.begin(), decoding.begin() + static_cast<std::ptrdiff_t>(atOnce), decoding.end(),
                    std::greater<>());
  for (std::size_t i = 0; i < atOnce; ++i) total += decoding[i];
  return total;
}

std::uint64_t SurfaceBudgetLimit() {
  MEMORYSTATUSEX status;
  if (!GlobalMemoryStatusEx(&status)) return kMaxSurfaceBudget;
  return std::min(status.ullAvailPhys / 2, kMaxSurfaceBudget);
}
