// Inside the drawing services only: an 8-bit pixel with alpha composited over black, the one rule
// both ways of decoding a PNG picture follow. Plain C++.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstdint>

namespace platform::gdi {

// An ARGB pixel over black, cut to 8 bits: floor(c * a / 255) for each colour, red and blue at once.
// (x + 1 + (x >> 8)) >> 8 is floor(x / 255) for every x up to 255 * 255.
constexpr std::uint32_t Premultiply8(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  if (a == 255) return pixel;
  const std::uint32_t redBlue = (pixel & 0x00FF00FFu) * a;
  const std::uint32_t green = ((pixel >> 8) & 0xFFu) * a;
  return (a << 24) | (((redBlue + 0x00010001u + ((redBlue >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu) |
         (((green + 1 + (green >> 8)) >> 8) << 8);
}

}  // namespace platform::gdi
