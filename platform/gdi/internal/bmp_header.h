// Inside the drawing services only: checks a BMP file's headers against the file's size before any
// decoder sees it, so that nothing is decoded from a file that cannot hold the picture it announces.
// Plain C++; reads only the bytes it is given. It does not check pixel values or RLE streams.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/bitmap_file_info.h"
#include "platform/gdi/internal/decode_refusal.h"

namespace platform::gdi {

// The longest side of a picture that is loaded (bitmap_file_info.h).
constexpr int kMaxBmpSide = kMaxBitmapSide;
constexpr std::uint64_t kMaxBmpBytes = std::uint64_t{1} << 30;
static_assert(std::uint64_t{kMaxBmpSide} * kMaxBmpSide * 4 <= kMaxBmpBytes);

// The file header, the largest info header and its colour masks: all that the checks read.
constexpr std::size_t kBmpHeadBytes = 14 + 124 + 12;

struct BmpLayout {
  int width = 0;
  int height = 0;  // always positive; topDown says which way the rows run
  bool topDown = false;
  int bitsPerPixel = 0;
  std::uint32_t compression = 0;
};

// The picture's layout when the headers are consistent with each other and with fileSize: a known
// header, one plane, a supported depth and compression, a size within the limits, a palette and pixel
// data that lie inside the file. `head` is the start of the file (up to kBmpHeadBytes). Without a
// layout, `refusal` (when given) says why: None when the file does not start as a BMP at all.
std::optional<BmpLayout> CheckBmpHeaders(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                         Refusal* refusal = nullptr);

}  // namespace platform::gdi
