// BMP header checks: field offsets of the file header and the info headers, and the rules that
// bmp_header.h states, applied to a file's first bytes and its size.
#include "platform/gdi/internal/bmp_header.h"

namespace platform::gdi {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

constexpr std::uint32_t kCoreHeader = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette entries

// Info header sizes that some writer produces; anything else is not a BMP we know.
constexpr std::uint32_t kInfoHeaderSizes[] = {kCoreHeader, 16, 40, 52, 56, 64, 108, 124};

std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

bool KnownHeaderSize(std::uint32_t size) {
  for (std::uint32_t known : kInfoHeaderSizes) {
    if (size == known) return true;
  }
  return false;
}

bool SupportedDepth(int bits, std::uint32_t compression, std::uint32_t headerSize) {
  switch (compression) {
    case kBiRgb:
      return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kBiRle8:
      return bits == 8;
    case kBiRle4:
      return bits == 4;
    case kBiBitfields:  // OS/2 2.x headers use 3 for Huffman coding instead
      return (bits == 16 || bits == 32) && headerSize != 16 && headerSize != 64;
    default:
      return false;
  }
}

}  // namespace

std::optional<BmpLayout> CheckBmpHeaders(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                         Refusal* refusal) {
  const auto refuse = [refusal](Refusal why) -> std::optional<BmpLayout> {
    if (refusal != nullptr) *refusal = why;
    return std::nullopt;
  };
  if (head.size() < 2 || head[0] != 'B' || head[1] != 'M') return refuse(Refusal::None);
  if (head.size() < 18) return refuse(Refusal::Truncated);
  const std::uint64_t pixelOffset = U32(head, 10);
  const std::uint32_t headerSize = U32(head, 14);
  if (!KnownHeaderSize(headerSize)) return refuse(Refusal::Unsupported);
  if (head.size() < 14 + headerSize) return refuse(Refusal::Truncated);

  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t compression = kBiRgb;
  std::uint64_t dataSize = 0;
  std::uint64_t colorsUsed = 0;
  std::uint64_t entrySize = 4;
  if (headerSize == kCoreHeader) {
    width = U16(head, 18);
    height = U16(head, 20);
    planes = U16(head, 22);
    entrySize = 3;
  } else {
    width = static_cast<std::int32_t>(U32(head, 18));
    height = static_cast<std::int32_t>(U32(head, 22));
    planes = U16(head, 26);
    if (headerSize >= 20) compression = U32(head, 30);
    if (headerSize >= 24) dataSize = U32(head, 34);
    if (headerSize >= 36) colorsUsed = U32(head, 46);
  }
  const int bits = static_cast<int>(U16(head, headerSize == kCoreHeader ? 24 : 28));

  BmpLayout layout;
  layout.topDown = height < 0;
  if (layout.topDown) height = -height;
  if (planes != 1 || width <= 0 || height <= 0) return refuse(Refusal::Unsupported);
  if (width > kMaxBmpSide || height > kMaxBmpSide) return refuse(Refusal::TooLarge);
  if (!SupportedDepth(bits, compression, headerSize)) return refuse(Refusal::Unsupported);
  const bool runLength = compression == kBiRle8 || compression == kBiRle4;
  // Compressed pictures are stored bottom-up only.
  if (runLength && layout.topDown) return refuse(Refusal::Unsupported);

  // Headers, colour masks and palette come before the pixels, inside the file.
  std::uint64_t headersEnd = 14 + headerSize;
  if (headerSize == 40 && compression == kBiBitfields) headersEnd += 12;
  if (bits <= 8) {
    const std::uint64_t maxColors = std::uint64_t{1} << bits;
    if (colorsUsed > maxColors) return refuse(Refusal::Unsupported);
    headersEnd += (colorsUsed == 0 ? maxColors : colorsUsed) * entrySize;
  }
  if (pixelOffset < headersEnd) return refuse(Refusal::Unsupported);
  if (pixelOffset > fileSize) return refuse(Refusal::Truncated);

  // The pixel data: every row of an uncompressed picture; the stated size of a compressed one.
  if (runLength) {
    if (dataSize == 0) return refuse(Refusal::Unsupported);
    if (pixelOffset + dataSize > fileSize) return refuse(Refusal::Truncated);
  } else {
    const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    if (pixelOffset + rowBytes * static_cast<std::uint64_t>(height) > fileSize) return refuse(Refusal::Truncated);
  }

  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
  layout.bitsPerPixel = bits;
  layout.compression = compression;
  return layout;
}

}  // namespace platform::gdi
