// The walk over a PNG file's chunk headers, and the checksums of its critical chunks; see png_chunks.h.
#include "platform/gdi/internal/png_chunks.h"

#include <libdeflate.h>

#include <array>

#include "platform/gdi/internal/png_header.h"

namespace platform::gdi {
namespace {

constexpr std::uint64_t kChunkFrameBytes = 12;  // length, type and checksum around a chunk's data
constexpr std::uint32_t kLongestChunk = 0x7FFFFFFFu;

// Bit 0x20 is the lower-case bit of an ASCII letter: 'I' (0x49) lacks it and is critical, 't'
// (0x74) has it and is ancillary.
bool Critical(const std::uint8_t* type) { return (type[0] & 0x20) == 0; }

bool IsEnd(const std::uint8_t* type) { return type[0] == 'I' && type[1] == 'E' && type[2] == 'N' && type[3] == 'D'; }

}  // namespace

// Reads only the 8 bytes of length and type of each chunk and seeks past the data.
Refusal CheckPngChunks(QIODevice& device) {
  const auto fileBytes = static_cast<std::uint64_t>(device.size());
  Refusal refusal = Refusal::Truncated;  // until the end chunk is reached
  for (std::uint64_t at = kPngSignatureBytes; fileBytes >= at + kChunkFrameBytes;) {
    std::array<std::uint8_t, 8> head;
    if (!device.seek(static_cast<qint64>(at)) ||
        device.read(reinterpret_cast<char*>(head.data()), head.size()) != static_cast<qint64>(head.size())) {
      break;
    }
    const std::uint32_t length = ReadBigEndian32(head.data());
    const std::uint8_t* const type = head.data() + 4;
    if (length > kLongestChunk) {
      refusal = Refusal::Unsupported;
      break;
    }
    // The loop condition guarantees that the subtraction does not wrap. In a file of 100 bytes, a
    // chunk at 33 has room for 55 data bytes; a length of 56 ends the walk as truncated.
    if (length > fileBytes - at - kChunkFrameBytes) break;
    if (!Critical(type) && length > kLongestAncillaryPngChunk) {
      refusal = Refusal::TooLarge;
      break;
    }
    if (IsEnd(type)) {
      refusal = Refusal::None;
      break;
    }
    // A chunk at 8 with 13 data bytes puts the next one at 33.
    at += kChunkFrameBytes + length;
  }
  // Every way out of the loop comes here, as the decoders that follow read from the start.
  device.seek(0);
  return refusal;
}

bool PngCriticalChecksumWrong(QIODevice& device) {
  device.seek(0);
  const QByteArray file = device.readAll();
  device.seek(0);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.constData());
  const auto fileBytes = static_cast<std::uint64_t>(file.size());
  for (std::uint64_t at = kPngSignatureBytes; fileBytes >= at + kChunkFrameBytes;) {
    const std::uint32_t length = ReadBigEndian32(bytes + at);
    // Data cut short is not a wrong checksum, so the answer is false.
    if (length > fileBytes - at - kChunkFrameBytes) return false;
    const std::uint8_t* const type = bytes + at + 4;
    // The checksum covers the type and the data but not the length field, hence 4 bytes more than
    // the length; the stored value follows the data. The end chunk is checked too, before the walk
    // stops at it.
    if (Critical(type) && libdeflate_crc32(0, type, length + 4) != ReadBigEndian32(type + 4 + length)) return true;
    if (IsEnd(type)) return false;
    at += kChunkFrameBytes + length;
  }
  return false;
}

}  // namespace platform::gdi
