// libFuzzer's custom mutator for the PNG targets, linked into each of them, that keeps their inputs
// past the checksums. A byte changed anywhere in a chunk breaks that chunk's CRC, and one changed in
// the compressed picture data nearly always breaks the zlib stream or its Adler-32, so that almost
// every input libFuzzer makes of a PNG file is declined before the picture data is inflated or a row
// unfiltered. Here an input is either the file's bytes changed by libFuzzer, with each whole chunk's
// CRC written anew (one in eight keeps the CRCs as changed, for the decline on a wrong one), or the file
// with its picture data inflated, the raw rows changed by libFuzzer and compressed again, at any
// level and cut into IDAT chunks of any size. Qt's decoder (libpng) checks the CRCs as well and is not
// built here, so the inputs are made right rather than the checks turned off in fuzzing builds.
// Built without libFuzzer's coverage instrumentation: its own branches are no news to the fuzzer.
#include <libdeflate.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kChunkFrameBytes = 12;  // length, type and CRC around a chunk's data
// Picture data that inflates to more than this has its bytes changed only.
constexpr std::size_t kMostRawBytes = std::size_t{1} << 22;

std::uint32_t ReadBigEndian32(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

void WriteBigEndian32(std::uint8_t* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

struct Chunk {
  std::size_t at;  // where its length field starts
  std::uint32_t length;
};

// The chunks that lie whole in the file after the signature, up to the first that does not.
std::vector<Chunk> WholeChunks(const std::uint8_t* data, std::size_t size) {
  std::vector<Chunk> chunks;
  for (std::size_t at = kSignatureBytes; at <= size && size - at >= kChunkFrameBytes;) {
    const std::uint32_t length = ReadBigEndian32(data + at);
    if (length > size - at - kChunkFrameBytes) break;
    chunks.push_back({at, length});
    at += kChunkFrameBytes + length;
  }
  return chunks;
}

std::uint32_t ChecksumOf(const std::uint8_t* data, const Chunk& chunk) {
  return static_cast<std::uint32_t>(libdeflate_crc32(0, data + chunk.at + 4, chunk.length + 4));
}

void WriteChecksums(std::uint8_t* data, std::size_t size) {
  for (const Chunk& chunk : WholeChunks(data, size)) {
    WriteBigEndian32(data + chunk.at + 8 + chunk.length, ChecksumOf(data, chunk));
  }
}

bool IsPictureData(const std::uint8_t* data, const Chunk& chunk) {
  return std::memcmp(data + chunk.at + 4, "IDAT", 4) == 0;
}

std::optional<Bytes> Inflate(const Bytes& stream) {
  libdeflate_decompressor* const decompressor = libdeflate_alloc_decompressor();
  if (decompressor == nullptr) return std::nullopt;
  std::optional<Bytes> inflated;
  for (std::size_t room = std::size_t{1} << 16; room <= kMostRawBytes; room *= 4) {
    Bytes raw(room);
    std::size_t made = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(decompressor, stream.data(), stream.size(), raw.data(), raw.size(), &made);
    if (result == LIBDEFLATE_SUCCESS) {
      raw.resize(made);
      inflated = std::move(raw);
    }
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE) break;
  }
  libdeflate_free_decompressor(decompressor);
  return inflated;
}

std::optional<Bytes> Deflate(const Bytes& raw, int level) {
  libdeflate_compressor* const compressor = libdeflate_alloc_compressor(level);
  if (compressor == nullptr) return std::nullopt;
  Bytes stream(libdeflate_zlib_compress_bound(compressor, raw.size()));
  stream.resize(libdeflate_zlib_compress(compressor, raw.data(), raw.size(), stream.data(), stream.size()));
  libdeflate_free_compressor(compressor);
  if (stream.empty()) return std::nullopt;
  return stream;
}

void PutChunk(Bytes& out, const char* type, const std::uint8_t* data, std::size_t length) {
  const std::size_t at = out.size();
  out.resize(at + kChunkFrameBytes + length);
  WriteBigEndian32(&out[at], static_cast<std::uint32_t>(length));
  std::memcpy(&out[at + 4], type, 4);
  if (length > 0) std::memcpy(&out[at + 8], data, length);
  WriteBigEndian32(&out[at + 8 + length], ChecksumOf(out.data(), {at, static_cast<std::uint32_t>(length)}));
}

// The file with the raw rows of its first run of IDAT chunks changed; nothing when it has none, or
// they do not inflate.
std::optional<Bytes> WithChangedRows(const std::uint8_t* data, std::size_t size, std::mt19937& random) {
  const std::vector<Chunk> chunks = WholeChunks(data, size);
  std::size_t first = 0;
  while (first < chunks.size() && !IsPictureData(data, chunks[first])) ++first;
  if (first == chunks.size()) return std::nullopt;
  Bytes stream;
  std::size_t end = first;
  for (; end < chunks.size() && IsPictureData(data, chunks[end]); ++end) {
    const std::uint8_t* const from = data + chunks[end].at + 8;
    stream.insert(stream.end(), from, from + chunks[end].length);
  }
  std::optional<Bytes> raw = Inflate(stream);
  if (!raw) return std::nullopt;

  const std::size_t rawBytes = raw->size();
  raw->resize(rawBytes + rawBytes / 8 + 16);  // room to grow
  raw->resize(LLVMFuzzerMutate(raw->data(), rawBytes, raw->size()));
  const std::optional<Bytes> changed = Deflate(*raw, static_cast<int>(random() % 13));
  if (!changed) return std::nullopt;

  Bytes file(data, data + chunks[first].at);
  const std::size_t pieceBytes = random() % 2 == 0 ? changed->size() : 1 + random() % 64;
  for (std::size_t at = 0; at < changed->size(); at += pieceBytes) {
    PutChunk(file, "IDAT", changed->data() + at, std::min(pieceBytes, changed->size() - at));
  }
  const std::size_t after = chunks[end - 1].at + kChunkFrameBytes + chunks[end - 1].length;
  file.insert(file.end(), data + after, data + size);
  return file;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
  std::mt19937 random(seed);
  if (random() % 4 == 0) {
    const std::optional<Bytes> changed = WithChangedRows(data, size, random);
    if (changed && changed->size() <= maxSize) {
      std::memcpy(data, changed->data(), changed->size());
      return changed->size();
    }
  }
  const std::size_t mutated = LLVMFuzzerMutate(data, size, maxSize);
  if (random() % 8 != 0) WriteChecksums(data, mutated);
  return mutated;
}
