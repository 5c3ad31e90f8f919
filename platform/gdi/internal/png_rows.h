// Inside the drawing services only: the rows of an 8-bit RGB or RGBA PNG picture, inflated, made into
// pixels: each row's filter undone against the row above, then the row converted to 32-bit words.
// Plain C++.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::gdi {

// Undoes the filters of a picture's rows from the first down, keeping the last row it made for the
// next. Each raw row is its filter type and then width * channels bytes.
class PngRowUnfilter {
 public:
  static constexpr std::size_t kMostRows = 4;

  // For rows of `width` pixels of 3 (RGB) or 4 (RGBA) channels.
  PngRowUnfilter(std::size_t width, int channels);

  // Undoes the next rows, from `raw` on, of which `available` follow one another there: one, or two or
  // four Paeth rows of RGBA together. How many it made (Row(0) on), read whole before anything is
  // written; 0 for a filter type the format does not have.
  std::size_t Next(const std::uint8_t* raw, std::size_t available);
  // The unfiltered bytes of the i-th row Next made, until Next is called again.
  const std::uint8_t* Row(std::size_t i) const { return m_made[i]; }

 private:
  std::size_t m_width;
  int m_channels;
  std::vector<std::uint8_t> m_unfiltered;  // the row above, then the rows being made
  const std::uint8_t* m_above = nullptr;   // zeros above the first row
  std::array<std::uint8_t*, kMostRows> m_made{};
};

// One unfiltered row of `channels` (3 or 4) into 32-bit pixels: RGB with `opaqueTop` in the top byte,
// or RGBA premultiplied over black. The AND of the row's alphas (0xFF for RGB).
std::uint32_t ConvertPngRow(int channels, const std::uint8_t* row, std::uint32_t* out, std::size_t width,
                            std::uint32_t opaqueTop);

}  // namespace platform::gdi
