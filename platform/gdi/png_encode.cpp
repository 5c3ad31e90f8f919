// 8-bit RGBA PNG data by the platform's own code; see internal/png_encode.h.
#include "platform/gdi/internal/png_encode.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::gdi {
namespace {

// Turns RGBA pixels into a complete PNG file in memory. EncodePng drives the work: DeflatePixels
// filters each row, keeping the filter type whose Filter sum is smallest, and compresses all rows
// into one zlib stream, which is then cut into IDAT chunks between the header and end chunks.
// PngChunk frames each chunk with its length and checksum. An empty result means failure, and
// EncodePng passes it on to its caller.
constexpr int kCompressionLevel = 9;  // libdeflate's level 9 is still fast, and the files are small
constexpr std::size_t kBytesPerPixel = 4;
// The format caps a chunk's length at 2^31 - 1, so longer compressed data has to be split.
constexpr std::uint32_t kLongestChunkData = 0x7FFFFFFFu;

int Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  // Ties go to left, then up, then upLeft; a decoder repeats this choice, so another order would
  // corrupt pixels. For left 10, up 20 and upLeft 15 the estimate is 15, at distances 5, 5 and 0,
  // so upLeft wins.
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Row `row` filtered by `filter` into `out` (its filter byte first); the sum of its bytes as signed.
unsigned long Filter(int filter, const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                     std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(filter);
  unsigned long sum = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // Neighbours come from unfiltered rows, four bytes back so that like channels are compared;
    // those outside the picture count as 0.
    const int left = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
    const int up = above != nullptr ? above[i] : 0;
    const int upLeft = above != nullptr && i >= kBytesPerPixel ? above[i - kBytesPerPixel] : 0;
    int predicted = 0;
    switch (filter) {
      case 1: predicted = left; break;
      case 2: predicted = up; break;
      case 3: predicted = (left + up) / 2; break;
      case 4: predicted = Paeth(left, up, upLeft); break;
      default: break;
    }
    // Wraps modulo 256, which the decoder's addition undoes: 3 - 5 is stored as 254, and adds 2 to
    // the sum.
    const auto value = static_cast<std::uint8_t>(row[i] - predicted);
    out[i + 1] = value;
    sum += value < 128 ? value : 256u - value;
  }
  return sum;
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

}  // namespace

void PutBigEndian32(ByteString& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutBigEndian16(ByteString& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes.push_back(static_cast<std::uint8_t>(value));
}

ByteString PngSignature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

ByteString PngChunk(std::string_view type, const ByteString& data) {
  ByteString chunk;
  chunk.reserve(data.size() + 12);
  PutBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
  chunk.insert(chunk.end(), type.begin(), type.end());
  chunk.insert(chunk.end(), data.begin(), data.end());
  // The checksum covers type and data but not the length, hence the offset of 4; `type` must be
  // exactly four characters for this count to hold.
  PutBigEndian32(chunk, libdeflate_crc32(0, chunk.data() + 4, data.size() + 4));
  return chunk;
}

ByteString PngHeaderChunk(std::uint32_t width, std::uint32_t height) {
  ByteString data;
  PutBigEndian32(data, width);
  PutBigEndian32(data, height);
  data.insert(data.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlacing
  return PngChunk("IHDR", data);
}

ByteString DeflatePixels(const RgbaPixels& pixels) {
  const std::size_t rowBytes = std::size_t{pixels.width} * kBytesPerPixel;
  // One extra byte a row holds its filter type.
  ByteString filtered((rowBytes + 1) * pixels.height);
  ByteString trial(rowBytes + 1);
  for (std::uint32_t y = 0; y < pixels.height; ++y) {
    const std::uint8_t* row = pixels.Row(y);
    const std::uint8_t* above = y > 0 ? pixels.Row(y - 1) : nullptr;
    std::uint8_t* out = filtered.data() + (rowBytes + 1) * y;
    unsigned long best = Filter(0, row, above, rowBytes, out);
    // A sum of 0 cannot be beaten, so the search stops there; on a tie the lower filter number
    // stays, as only a smaller sum replaces it.
    for (int filter = 1; filter <= 4 && best > 0; ++filter) {
      const unsigned long sum = Filter(filter, row, above, rowBytes, trial.data());
      if (sum < best) {
        best = sum;
        std::memcpy(out, trial.data(), trial.size());
      }
    }
  }
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(kCompressionLevel));
  if (!compressor) return {};
  ByteString deflated(libdeflate_zlib_compress_bound(compressor.get(), filtered.size()));
  const std::size_t size =
      libdeflate_zlib_compress(compressor.get(), filtered.data(), filtered.size(), deflated.data(), deflated.size());
  // The buffer was sized for the worst case; this cuts it to the bytes written, and a size of 0,
  // libdeflate's failure, leaves it empty.
  deflated.resize(size);
  return deflated;
}

ByteString EncodePng(const RgbaPixels& pixels) {
  ByteString deflated = DeflatePixels(pixels);
  // Even an empty picture compresses to a zlib header and checksum, so no bytes at all can only
  // mean failure.
  if (deflated.empty()) return {};
  ByteString file = PngSignature();
  const ByteString header = PngHeaderChunk(pixels.width, pixels.height);
  file.insert(file.end(), header.begin(), header.end());
  for (std::size_t at = 0; at < deflated.size(); at += kLongestChunkData) {
    const std::size_t length = std::min<std::size_t>(kLongestChunkData, deflated.size() - at);
    const ByteString chunk = PngChunk("IDAT", ByteString(deflated.begin() + at, deflated.begin() + at + length));
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  const ByteString end = PngChunk("IEND", {});
  file.insert(file.end(), end.begin(), end.end());
  return file;
}

}  // namespace platform::gdi
