// Small uncompressed BMP files built in memory, for tests of the bitmap loader and the benchmarks'
// sets: 24- or 32-bit, bottom-up or top-down, every pixel given by a function of (x, y) as 0xRRGGBB;
// and an 8-bit one with a palette.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bmp_bytes {

using PixelAt = std::function<std::uint32_t(int x, int y)>;

inline void PutLE(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A file of zeroed rows of `rowBytes` from `dataOffset` on, with its file header and 40-byte info header.
inline std::vector<std::uint8_t> Headed(int width, int height, int bits, std::size_t dataOffset, int rowBytes,
                                        bool topDown) {
  std::vector<std::uint8_t> out(dataOffset + static_cast<std::size_t>(rowBytes) * height, 0);
  out[0] = 'B';
  out[1] = 'M';
  PutLE(out, 2, static_cast<std::uint32_t>(out.size()), 4);
  PutLE(out, 10, static_cast<std::uint32_t>(dataOffset), 4);
  PutLE(out, 14, 40, 4);
  PutLE(out, 18, static_cast<std::uint32_t>(width), 4);
  PutLE(out, 22, static_cast<std::uint32_t>(topDown ? -height : height), 4);
  PutLE(out, 26, 1, 2);
  PutLE(out, 28, static_cast<std::uint32_t>(bits), 2);
  PutLE(out, 34, static_cast<std::uint32_t>(rowBytes * height), 4);
  return out;
}

// A whole file: file header, 40-byte info header, rows padded to 4 bytes.
inline std::vector<std::uint8_t> Make(int width, int height, const PixelAt& pixel, int bits = 24,
                                      bool topDown = false) {
  const int bytesPerPixel = bits / 8;
  const int rowBytes = (width * bytesPerPixel + 3) / 4 * 4;
  const std::size_t dataOffset = 14 + 40;
  std::vector<std::uint8_t> out = Headed(width, height, bits, dataOffset, rowBytes, topDown);
  for (int y = 0; y < height; ++y) {
    const int stored = topDown ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = pixel(x, y);
      const std::size_t at = dataOffset + static_cast<std::size_t>(stored) * rowBytes + x * bytesPerPixel;
      out[at] = static_cast<std::uint8_t>(rgb);            // blue
      out[at + 1] = static_cast<std::uint8_t>(rgb >> 8);   // green
      out[at + 2] = static_cast<std::uint8_t>(rgb >> 16);  // red
    }
  }
  return out;
}

// An 8-bit file with a palette of 256 colours, index (x + 3y) mod 256 at (x, y).
inline std::vector<std::uint8_t> MakePalette(int width, int height) {
  const int rowBytes = (width + 3) / 4 * 4;
  const std::size_t offset = 14 + 40 + 1024;
  std::vector<std::uint8_t> out = Headed(width, height, 8, offset, rowBytes, false);
  PutLE(out, 46, 256, 4);
  for (int i = 0; i < 256; ++i) PutLE(out, 54 + 4 * i, static_cast<std::uint32_t>(i * 0x010307), 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) out[offset + (height - 1 - y) * rowBytes + x] = static_cast<std::uint8_t>(x + 3 * y);
  }
  return out;
}

inline void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace bmp_bytes
