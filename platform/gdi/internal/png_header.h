// Inside the drawing services only: a PNG file's signature and its header chunk, read before any
// decoder sees the file. Plain C++; reads only the bytes it is given and decodes nothing.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::gdi {

constexpr std::size_t kPngSignatureBytes = 8;
// The signature and the header chunk with its length, type and checksum: all that the check reads.
constexpr std::size_t kPngHeadBytes = kPngSignatureBytes + 8 + 13 + 4;

// The header's colour types.
constexpr int kPngGrey = 0;
constexpr int kPngRgb = 2;
constexpr int kPngPalette = 3;
constexpr int kPngGreyAlpha = 4;
constexpr int kPngRgba = 6;

struct PngLayout {
  std::uint32_t width = 0;  // as the header says, which may be more than the loader loads
  std::uint32_t height = 0;
  int bitDepth = 0;
  int colorType = 0;
  bool interlaced = false;

  bool operator==(const PngLayout&) const = default;
};

// The format's 32-bit numbers (chunk lengths, checksums, sides) are stored most significant byte first.
constexpr std::uint32_t ReadBigEndian32(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

// True when `head` starts with the PNG signature.
bool HasPngSignature(std::span<const std::uint8_t> head);

// The picture's layout when `head` (the start of a file, up to kPngHeadBytes) holds the signature and
// a well-formed header chunk first: sides from 1 to 2^31 - 1, a depth allowed for the colour type,
// the one compression and filter method, no or Adam7 interlacing.
std::optional<PngLayout> CheckPngHeader(std::span<const std::uint8_t> head);

}  // namespace platform::gdi
