// Small PNG files built chunk by chunk in memory, for tests of the PNG loader: the signature, chunks
// with their checksums, a header chunk of any colour type, and picture data from raw rows (each a
// filter type byte and the row's filtered bytes) compressed with zlib by Qt and cut into IDAT chunks.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace png_bytes {

using Bytes = std::vector<std::uint8_t>;

inline std::uint32_t Crc32(const Bytes& bytes, std::size_t from, std::size_t to) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < to; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void PutChunk(Bytes& out, const char* type, const Bytes& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc32(out, start, out.size()));
}

// The signature and the header chunk of a picture of this size, colour type (6: RGBA) and depth,
// without interlacing or with Adam7's.
inline Bytes PngStart(std::uint32_t width, std::uint32_t height, std::uint8_t colourType = 6, std::uint8_t bitDepth = 8,
                      bool interlaced = false) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes fields;
  PutBigEndian(fields, width);
  PutBigEndian(fields, height);
  fields.insert(fields.end(), {bitDepth, colourType, 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
  PutChunk(out, "IHDR", fields);
  return out;
}

// The zlib stream of these raw rows, as zlib makes it at its default level.
inline Bytes Zlib(const QByteArray& raw) {
  const QByteArray compressed = qCompress(raw).mid(4);  // without Qt's length prefix
  return Bytes(compressed.begin(), compressed.end());
}

// The zlib stream cut into IDAT chunks of at most `chunkBytes` each.
inline void PutPictureData(Bytes& out, const Bytes& stream, std::size_t chunkBytes) {
  for (std::size_t at = 0; at < stream.size(); at += chunkBytes) {
    const std::size_t end = std::min(stream.size(), at + chunkBytes);
    PutChunk(
        out, "IDAT",
        Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at), stream.begin() + static_cast<std::ptrdiff_t>(end)));
  }
}

// The chunks of a PNG file: type and data, in order.
inline std::vector<std::pair<std::string, Bytes>> ChunksOf(const Bytes& png) {
  std::vector<std::pair<std::string, Bytes>> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    chunks.emplace_back(std::string(png.begin() + at + 4, png.begin() + at + 8),
                        Bytes(png.begin() + at + 8, png.begin() + at + 8 + length));
    at += 12 + length;
  }
  return chunks;
}

}  // namespace png_bytes
