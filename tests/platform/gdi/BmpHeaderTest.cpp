// The BMP header checks that run before any decoder: which headers are taken and which are refused,
// and why.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/internal/bmp_header.h"

namespace {

using platform::gdi::BmpLayout;
using platform::gdi::CheckBmpHeaders;
using platform::gdi::Refusal;

// The fields of a file header and a 40-byte (or other) info header; pixel data is not needed, the
// file's size is given on its own.
struct Header {
  // The defaults form a consistent header for an uncompressed 4 x 2 picture at 24 bits, so a case
  // names just the fields it changes and an empty initializer goes with kWholeFile.
  char signature[2] = {'B', 'M'};
  std::uint32_t headerSize = 40;
  std::int32_t width = 4;
  std::int32_t height = 2;
  std::uint16_t planes = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t dataSize = 0;
  std::uint32_t colorsUsed = 0;
  std::uint32_t pixelOffset = 54;

  // Puts each field at its BMP file offset; what has no member here, such as the resolution fields
  // at 38 to 45, stays zero.
  std::vector<std::uint8_t> Bytes() const {
    // The buffer holds at least a 40-byte info header even if headerSize claims less, because the
    // last write below ends at byte 49. The default gives 14 + 40 = 54 bytes, the V5 case 14 + 124
    // = 138. Palettes and bit-field masks are not appended.
    std::vector<std::uint8_t> b(14 + std::max<std::uint32_t>(headerSize, 40), 0);
    // Writes the low n bytes of v, least significant first: 54 in 4 bytes becomes 36 00 00 00 in
    // hex.
    auto put = [&b](std::size_t at, std::uint32_t v, int n) {
      for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = static_cast<std::uint8_t>(signature[0]);
    b[1] = static_cast<std::uint8_t>(signature[1]);
    put(10, pixelOffset, 4);
    put(14, headerSize, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    // The cast keeps the two's complement bits, so a height of -2 is stored as FE FF FF FF, which
    // marks a top-down picture.
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, planes, 2);
    put(28, bits, 2);
    put(30, compression, 4);
    put(34, dataSize, 4);
    put(46, colorsUsed, 4);
    return b;
  }
};

// 4 x 2 at 24 bits: rows of 12 bytes after 54 bytes of headers.
constexpr std::uint64_t kWholeFile = 54 + 2 * 12;

// The size is separate from the header bytes, so a case can claim a file that is longer or shorter
// than its header needs.
struct Case {
  const char* name;
  Header header;
  std::uint64_t fileSize;
  Refusal why;
};

// 8-bit pictures carry a 256-entry palette unless told otherwise: pixels from 54 + 1024.
constexpr std::uint32_t kAfterPalette = 54 + 1024;

// Sizes sit just past a limit where they can. RLE8 data of 11 bytes from 1078 ends at 1089 in a
// file of 1088. 257 colours take 1028 bytes, so that pixel offset fits the palette and the count
// alone is wrong. A full palette ends at 1078, past pixels at 1074. Three 4-byte masks after the
// header end at 66, past the default pixel offset of 54.
const Case kRefused[] = {
    {"wrong signature", {.signature = {'P', 'M'}}, kWholeFile, Refusal::None},
    {"one byte short of the pixel data", {}, kWholeFile - 1, Refusal::Truncated},
    {"unknown info header size", {.headerSize = 41}, kWholeFile, Refusal::Unsupported},
    {"two planes", {.planes = 2}, kWholeFile, Refusal::Unsupported},
    {"zero width", {.width = 0}, kWholeFile, Refusal::Unsupported},
    {"negative width", {.width = -4}, kWholeFile, Refusal::Unsupported},
    {"zero height", {.height = 0}, kWholeFile, Refusal::Unsupported},
    {"wider than 16384", {.width = 16385, .height = 1}, 1u << 20, Refusal::TooLarge},
    {"taller than 16384", {.width = 1, .height = -16385}, 1u << 20, Refusal::TooLarge},
    {"3 bits per pixel", {.bits = 3}, kWholeFile, Refusal::Unsupported},
    {"JPEG inside", {.compression = 4, .dataSize = 10}, kWholeFile, Refusal::Unsupported},
    {"PNG inside", {.compression = 5, .dataSize = 10}, kWholeFile, Refusal::Unsupported},
    {"RLE8 at 24 bits", {.compression = 1, .dataSize = 10}, kWholeFile, Refusal::Unsupported},
    {"top-down RLE8",
     {.height = -2, .bits = 8, .compression = 1, .dataSize = 10, .pixelOffset = kAfterPalette},
     kAfterPalette + 10,
     Refusal::Unsupported},
    {"RLE8 data beyond the file",
     {.bits = 8, .compression = 1, .dataSize = 11, .pixelOffset = kAfterPalette},
     kAfterPalette + 10,
     Refusal::Truncated},
    {"RLE8 without a data size",
     {.bits = 8, .compression = 1, .pixelOffset = kAfterPalette},
     kAfterPalette + 10,
     Refusal::Unsupported},
    {"more colours than 8 bits index",
     {.bits = 8, .colorsUsed = 257, .pixelOffset = 54 + 1028},
     4096,
     Refusal::Unsupported},
    {"palette running into the pixels",
     {.bits = 8, .pixelOffset = kAfterPalette - 4},
     4096,
     Refusal::Unsupported},
    {"bit-field masks missing", {.bits = 32, .compression = 3}, 4096, Refusal::Unsupported},
    {"pixel offset inside the headers", {.pixelOffset = 40}, kWholeFile, Refusal::Unsupported},
    {"pixel offset beyond the file", {.pixelOffset = 4096}, kWholeFile, Refusal::Truncated},
};

TEST(BmpHeaderTest, RefusesHeadersThatDoNotFitTheFileAndSaysWhy) {
  for (const Case& c : kRefused) {
    SCOPED_TRACE(c.name);
    // Starting from a reason no case expects proves that the call wrote one, also where None is
    // expected.
    Refusal why = Refusal::Checksum;  // never a BMP's reason
    EXPECT_FALSE(CheckBmpHeaders(c.header.Bytes(), c.fileSize, &why).has_value());
    EXPECT_EQ(why, c.why);
  }
}

// The header itself is valid, so the byte count is what gets it refused: nothing at all, the file
// header alone, one byte less than the info header's size field needs (14 to 17), and a cut inside
// the 40-byte info header.
TEST(BmpHeaderTest, RefusesTooFewBytes) {
  const std::vector<std::uint8_t> bytes = Header().Bytes();
  for (std::size_t size : {std::size_t{0}, std::size_t{14}, std::size_t{17}, std::size_t{40}}) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(CheckBmpHeaders(std::span(bytes.data(), size), kWholeFile).has_value());
  }
}

// The expected height is positive even for a top-down picture; the sign ends up in topDown.
struct Accepted {
  const char* name;
  Header header;
  std::uint64_t fileSize;
  BmpLayout expected;
};

// File sizes are exact, so one byte less would not hold the picture. At 1 bit a row of 16384
// pixels is 2048 bytes, after 54 + 2 * 4 = 62. The 4-bit palette ends at 54 + 16 * 4 = 118, and 6
// bytes of data end at 124. The masks end at 54 + 12 = 66, followed by two rows of 16 bytes.
const Accepted kAccepted[] = {
    {"bottom-up 24-bit", {}, kWholeFile, {4, 2, false, 24, 0}},
    {"top-down 24-bit", {.height = -2}, kWholeFile, {4, 2, true, 24, 0}},
    {"16384 square at 1 bit",
     {.width = 16384, .height = 16384, .bits = 1, .pixelOffset = 62},
     62 + 2048ull * 16384,
     {16384, 16384, false, 1, 0}},
    {"8-bit with a short palette", {.bits = 8, .colorsUsed = 2, .pixelOffset = 62}, 62 + 8, {4, 2, false, 8, 0}},
    {"RLE4 with its data inside",
     {.bits = 4, .compression = 2, .dataSize = 6, .pixelOffset = 118},
     124,
     {4, 2, false, 4, 2}},
    {"32-bit bit fields after the header",
     {.bits = 32, .compression = 3, .pixelOffset = 66},
     66 + 32,
     {4, 2, false, 32, 3}},
    {"V5 header", {.headerSize = 124, .pixelOffset = 138}, 138 + 24, {4, 2, false, 24, 0}},
};

TEST(BmpHeaderTest, TakesConsistentHeaders) {
  for (const Accepted& c : kAccepted) {
    SCOPED_TRACE(c.name);
    const std::optional<BmpLayout> layout = CheckBmpHeaders(c.header.Bytes(), c.fileSize);
    // Stops the test here on a refusal, since the lines below read through the optional.
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->width, c.expected.width);
    EXPECT_EQ(layout->height, c.expected.height);
    EXPECT_EQ(layout->topDown, c.expected.topDown);
    EXPECT_EQ(layout->bitsPerPixel, c.expected.bitsPerPixel);
    EXPECT_EQ(layout->compression, c.expected.compression);
  }
}

}  // namespace
