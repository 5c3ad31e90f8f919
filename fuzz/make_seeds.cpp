// Writes the fuzz targets' own seeds: small BMP and PNG files of every form the decoders tell apart,
// into FOLDER/bmp and FOLDER/png. With them each decoder target reaches its decoder's lines from the
// start, with or without the conformance sets beside them. Usage: make_seeds FOLDER
// BMP: every info header size, depth and compression the header check knows, palettes full and
// short, top-down rows, run-length streams with every escape. PNG: every colour type and depth, with
// and without interlacing, transparent colours, every filter type, picture data in many chunks, and
// ancillary chunks around it.
#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/BmpBytes.h"
#include "tests/support/PngBytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kRgbCompression = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

struct BmpSeed {
  const char* name;
  std::uint32_t headerSize;
  int bits;
  std::uint32_t compression = kRgbCompression;
  std::uint32_t colours = 0;  // palette entries named in the header; 0: all of the depth's
  bool topDown = false;
};

// A 5 x 3 picture: headers, colour masks where the header has none inside it, palette, then pixels,
// which for a run-length picture are a stream with every escape: a run, literal bytes, a move, line ends
// and the picture's end.
Bytes Bmp(const BmpSeed& seed) {
  constexpr int kWidth = 5, kHeight = 3;
  const bool core = seed.headerSize == 12;
  const std::size_t entryBytes = core ? 3 : 4;
  const std::size_t masks = seed.headerSize == 40 && seed.compression == kBitfields ? 12 : 0;
  const std::size_t entries = seed.bits > 8 ? 0 : seed.colours != 0 ? seed.colours : std::size_t{1} << seed.bits;
  const std::size_t offset = 14 + seed.headerSize + masks + entries * entryBytes;
  Bytes pixels;
  if (seed.compression == kRle8) {
    pixels = {3, 7, 0, 2, 1, 0, 0, 0, 0, 3, 4, 5, 6, 0, 0, 0, 2, 9, 0, 1};
  } else if (seed.compression == kRle4) {
    pixels = {4, 0x12, 0, 2, 1, 0, 0, 0, 0, 3, 0x45, 0x60, 0, 0, 0, 1};
  } else {
    const std::size_t rowBytes = (kWidth * static_cast<std::size_t>(seed.bits) + 31) / 32 * 4;
    for (std::size_t i = 0; i < rowBytes * kHeight; ++i) pixels.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  }
  Bytes out(offset, 0);
  out.insert(out.end(), pixels.begin(), pixels.end());
  out[0] = 'B';
  out[1] = 'M';
  bmp_bytes::PutLE(out, 2, static_cast<std::uint32_t>(out.size()), 4);
  bmp_bytes::PutLE(out, 10, static_cast<std::uint32_t>(offset), 4);
  bmp_bytes::PutLE(out, 14, seed.headerSize, 4);
  if (core) {
    bmp_bytes::PutLE(out, 18, kWidth, 2);
    bmp_bytes::PutLE(out, 20, kHeight, 2);
    bmp_bytes::PutLE(out, 22, 1, 2);
    bmp_bytes::PutLE(out, 24, static_cast<std::uint32_t>(seed.bits), 2);
  } else {
    bmp_bytes::PutLE(out, 18, kWidth, 4);
    bmp_bytes::PutLE(out, 22, static_cast<std::uint32_t>(seed.topDown ? -kHeight : kHeight), 4);
    bmp_bytes::PutLE(out, 26, 1, 2);
    bmp_bytes::PutLE(out, 28, static_cast<std::uint32_t>(seed.bits), 2);
    if (seed.headerSize >= 20) bmp_bytes::PutLE(out, 30, seed.compression, 4);
    if (seed.headerSize >= 24) bmp_bytes::PutLE(out, 34, static_cast<std::uint32_t>(pixels.size()), 4);
    if (seed.headerSize >= 36) bmp_bytes::PutLE(out, 46, seed.colours, 4);
    if (seed.compression == kBitfields) {
      const bool wide = seed.bits == 32;
      const std::uint32_t mask[] = {wide ? 0xFF0000u : 0xF800u, wide ? 0xFF00u : 0x07E0u, wide ? 0xFFu : 0x001Fu};
      for (int i = 0; i < 3; ++i) bmp_bytes::PutLE(out, 54 + 4 * static_cast<std::size_t>(i), mask[i], 4);
    }
  }
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = 14 + seed.headerSize + masks + i * entryBytes;
    for (std::size_t c = 0; c < 3; ++c) out[at + c] = static_cast<std::uint8_t>(i * (c + 3) * 29);
  }
  return out;
}

constexpr std::uint8_t kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6;

int ChannelsOf(std::uint8_t colourType) {
  switch (colourType) {
    case kRgb:
      return 3;
    case kGreyAlpha:
      return 2;
    case kRgba:
      return 4;
    default:
      return 1;
  }
}

struct PngSeed {
  std::string name;
  std::uint8_t colourType;
  std::uint8_t depth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> filters = {0};  // row by row, repeated
  Bytes transparent;                        // a tRNS chunk's data, or none
  std::size_t chunkBytes = 8192;            // picture data per IDAT chunk
  bool opaque = false;                      // every alpha 255 (8-bit RGBA, filter type 0)
};

// A 7 x 5 picture, each of its passes when interlaced, with a palette for a palette picture and
// ancillary chunks before and after the picture data.
Bytes Png(const PngSeed& seed) {
  constexpr int kWidth = 7, kHeight = 5;
  struct Pass {
    int x, y, dx, dy;
  };
  const std::vector<Pass> passes = seed.interlaced
                                       ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                                       : std::vector<Pass>{{0, 0, 1, 1}};
  const int pixelBits = ChannelsOf(seed.colourType) * seed.depth;
  QByteArray raw;
  int row = 0;
  for (const Pass& pass : passes) {
    const int width = kWidth > pass.x ? (kWidth - pass.x + pass.dx - 1) / pass.dx : 0;
    const int height = kHeight > pass.y ? (kHeight - pass.y + pass.dy - 1) / pass.dy : 0;
    if (width == 0) continue;
    const int rowBytes = (width * pixelBits + 7) / 8;
    for (int y = 0; y < height; ++y, ++row) {
      raw += static_cast<char>(seed.filters[static_cast<std::size_t>(row) % seed.filters.size()]);
      for (int i = 0; i < rowBytes; ++i) {
        const bool alpha = seed.opaque && i % 4 == 3;
        raw += static_cast<char>(alpha ? 0xFF : (row * 53 + i * 29 + 7) & 0xFF);
      }
    }
  }
  Bytes png = png_bytes::PngStart(kWidth, kHeight, seed.colourType, seed.depth, seed.interlaced);
  png_bytes::PutChunk(png, "gAMA", {0, 0, 0xB1, 0x8F});
  if (seed.colourType == kPalette) {
    Bytes palette;
    for (int i = 0; i < (1 << seed.depth); ++i) {
      palette.insert(palette.end(), {std::uint8_t(i * 3), std::uint8_t(i * 5), std::uint8_t(i * 7)});
    }
    png_bytes::PutChunk(png, "PLTE", palette);
  }
  if (!seed.transparent.empty()) png_bytes::PutChunk(png, "tRNS", seed.transparent);
  png_bytes::PutPictureData(png, png_bytes::Zlib(raw), seed.chunkBytes);
  png_bytes::PutChunk(png, "tEXt", {'k', 'e', 'y', 0, 'v'});
  png_bytes::PutChunk(png, "IEND", {});
  return png;
}

std::vector<PngSeed> PngSeeds() {
  std::vector<PngSeed> seeds;
  const struct {
    std::uint8_t colourType;
    std::vector<std::uint8_t> depths;
  } forms[] = {
      {kGrey, {1, 2, 4, 8, 16}}, {kRgb, {8, 16}}, {kPalette, {1, 2, 4, 8}}, {kGreyAlpha, {8, 16}}, {kRgba, {8, 16}}};
  for (const auto& form : forms) {
    for (const std::uint8_t depth : form.depths) {
      for (const bool interlaced : {false, true}) {
        seeds.push_back({.name = "type" + std::to_string(form.colourType) + "-depth" + std::to_string(depth) +
                                 (interlaced ? "-interlaced" : ""),
                         .colourType = form.colourType,
                         .depth = depth,
                         .interlaced = interlaced});
      }
    }
  }
  // A transparent colour for each form that may have one; in 16-bit RGB, the colour of row 0's first
  // pixel (53 * 0 + 29 * i + 7 for its bytes i).
  seeds.push_back({.name = "grey-transparent", .colourType = kGrey, .transparent = {0, 7}});
  seeds.push_back({.name = "grey16-transparent", .colourType = kGrey, .depth = 16, .transparent = {0, 7}});
  seeds.push_back({.name = "rgb-transparent", .colourType = kRgb, .transparent = {0, 7, 0, 36, 0, 65}});
  const Bytes firstPixel16 = {7, 36, 65, 94, 123, 152};
  seeds.push_back({.name = "rgb16-transparent", .colourType = kRgb, .depth = 16, .transparent = firstPixel16});
  seeds.push_back({.name = "rgb16-transparent-interlaced",
                   .colourType = kRgb,
                   .depth = 16,
                   .interlaced = true,
                   .transparent = firstPixel16});
  seeds.push_back({.name = "palette-transparent", .colourType = kPalette, .transparent = {0, 128, 255}});
  // The quick way's form: every filter type, Paeth rows in runs, picture data in many chunks, opaque.
  for (const std::uint8_t colourType : {kRgb, kRgba}) {
    for (std::uint8_t filter = 0; filter <= 4; ++filter) {
      seeds.push_back({.name = "type" + std::to_string(colourType) + "-filter" + std::to_string(filter),
                       .colourType = colourType,
                       .filters = {filter}});
    }
    seeds.push_back({.name = "type" + std::to_string(colourType) + "-mixed-filters-small-chunks",
                     .colourType = colourType,
                     .filters = {4, 4, 4, 1, 3},
                     .chunkBytes = 7});
  }
  seeds.push_back({.name = "rgba-opaque", .colourType = kRgba, .opaque = true});
  return seeds;
}

void Write(const std::filesystem::path& path, const Bytes& bytes) { bmp_bytes::Write(path.string(), bytes); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder / "bmp");
  std::filesystem::create_directories(folder / "png");

  const BmpSeed bmpSeeds[] = {
      {"core-1", 12, 1},
      {"core-4", 12, 4},
      {"core-8", 12, 8},
      {"core-24", 12, 24},
      {"info-1", 40, 1},
      {"info-2", 40, 2},
      {"info-4", 40, 4},
      {"info-8", 40, 8},
      {"info-8-short-palette", 40, 8, kRgbCompression, 16},
      {"info-16", 40, 16},
      {"info-24", 40, 24},
      {"info-32", 40, 32},
      {"info-24-top-down", 40, 24, kRgbCompression, 0, true},
      {"info-rle8", 40, 8, kRle8},
      {"info-rle4", 40, 4, kRle4},
      {"info-16-bitfields", 40, 16, kBitfields},
      {"info-32-bitfields", 40, 32, kBitfields},
      {"os2-16-24", 16, 24},
      {"os2-64-8", 64, 8},
      {"v2-52-16-bitfields", 52, 16, kBitfields},
      {"v3-56-32-bitfields", 56, 32, kBitfields},
      {"v4-24", 108, 24},
      {"v5-32-bitfields", 124, 32, kBitfields},
      {"v5-rle8", 124, 8, kRle8},
  };
  for (const BmpSeed& seed : bmpSeeds) Write(folder / "bmp" / (std::string(seed.name) + ".bmp"), Bmp(seed));
  for (const PngSeed& seed : PngSeeds()) Write(folder / "png" / (seed.name + ".png"), Png(seed));
  return 0;
}
