// PNG header check: the signature, then the header chunk's fields in the order the format stores them.
#include "platform/gdi/internal/png_header.h"

#include <algorithm>
#include <array>

namespace platform::gdi {
namespace {

// Decides whether a file's first bytes open a PNG with a usable header chunk, and reads the
// picture's layout from them. CheckPngHeader makes sure of the length and the signature before it
// touches a field, then tests the values, using AllowedDepth for the pairing of depth and colour
// type. A failed test gives nullopt, never a partly filled layout.
constexpr std::array<std::uint8_t, kPngSignatureBytes> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The depths the format allows for each colour type: grey, RGB, palette, grey with alpha, RGBA.
bool AllowedDepth(int colorType, int depth) {
  switch (colorType) {
    case kPngGrey:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPngPalette:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kPngRgb:
    case kPngGreyAlpha:
    case kPngRgba:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> head) {
  return head.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), head.begin());
}

std::optional<PngLayout> CheckPngHeader(std::span<const std::uint8_t> head) {
  if (head.size() < kPngHeadBytes || !HasPngSignature(head)) return std::nullopt;
  constexpr std::array<std::uint8_t, 4> kHeaderType = {'I', 'H', 'D', 'R'};
  // Bytes 8 to 11 hold the chunk's data length and 12 to 15 its type. The 13 data bytes follow at
  // 16 to 28: two four-byte sides, then five single-byte fields.
  if (ReadBigEndian32(&head[8]) != 13 || !std::equal(kHeaderType.begin(), kHeaderType.end(), head.begin() + 12)) {
    return std::nullopt;
  }
  PngLayout layout;
  layout.width = ReadBigEndian32(&head[16]);
  layout.height = ReadBigEndian32(&head[20]);
  layout.bitDepth = head[24];
  layout.colorType = head[25];
  const int compression = head[26];
  const int filter = head[27];
  const int interlace = head[28];
  constexpr std::uint32_t kLargestSide = 0x7FFFFFFFu;
  if (layout.width == 0 || layout.height == 0 || layout.width > kLargestSide || layout.height > kLargestSide) {
    return std::nullopt;
  }
  // The format defines only method 0 for compression and filtering; interlace is 0 for none or 1
  // for Adam7.
  if (!AllowedDepth(layout.colorType, layout.bitDepth) || compression != 0 || filter != 0 || interlace > 1) {
    return std::nullopt;
  }
  layout.interlaced = interlace == 1;
  return layout;
}

}  // namespace platform::gdi
