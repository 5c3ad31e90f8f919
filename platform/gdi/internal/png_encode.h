// Inside the drawing services only: writing 8-bit RGBA PNG data, the chunks an animated PNG adds
// included. Rows are filtered the way that packs best by the usual measure (the smallest sum of the
// filtered bytes taken as signed), then deflated by libdeflate.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::gdi {

// Straight RGBA8888 pixels: `stride` bytes from one row to the next.
struct RgbaPixels {
  const std::uint8_t* bytes = nullptr;
  std::ptrdiff_t stride = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  const std::uint8_t* Row(std::uint32_t y) const { return bytes + static_cast<std::ptrdiff_t>(y) * stride; }
  // The part from (x, y) of `width` x `height`.
  RgbaPixels Part(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) const {
    return {Row(y) + std::size_t{x} * 4, stride, w, h};
  }
};

using ByteString = std::vector<std::uint8_t>;

void PutBigEndian32(ByteString& bytes, std::uint32_t value);
void PutBigEndian16(ByteString& bytes, std::uint16_t value);

// The signature that opens every PNG file.
ByteString PngSignature();
// A whole chunk: length, type, data and checksum.
ByteString PngChunk(std::string_view type, const ByteString& data);
// The header chunk of an 8-bit RGBA picture.
ByteString PngHeaderChunk(std::uint32_t width, std::uint32_t height);

// The pixels filtered and deflated as one zlib stream, what IDAT and fdAT chunks carry.
ByteString DeflatePixels(const RgbaPixels& pixels);

// A whole PNG file of the pixels.
ByteString EncodePng(const RgbaPixels& pixels);

}  // namespace platform::gdi
