// Inside the platform only: RGB565 packing and unpacking, for the drawing services and DirectDraw's
// blits alike. Plain C++. Unpacking widens the 5 and 6 bit channels by repeating their top bits, so
// that full intensity stays full and packing an unpacked value gives it back.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstdint>

namespace platform {

// RGB565 as 0x00RRGGBB.
constexpr std::uint32_t UnpackRgb565(std::uint16_t p) {
  const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
  return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// 0x??RRGGBB as RGB565; the top byte and each channel's low bits are dropped.
constexpr std::uint16_t PackRgb565(std::uint32_t c) {
  return static_cast<std::uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

}  // namespace platform
