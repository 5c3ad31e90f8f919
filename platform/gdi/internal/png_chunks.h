// Inside the drawing services only: a walk over a PNG file's chunk headers before any decoder sees the
// file, so that no decoder is given a chunk whose length field runs past the end of the file or an
// ancillary chunk longer than any picture needs (a decoder would allocate what the field says). It
// reads 8 bytes a chunk and checks no checksum; the decoders do. And, once a decoder has refused a
// file, whether a critical chunk's checksum is what made it.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QIODevice>
#include <cstdint>

#include "platform/gdi/internal/decode_refusal.h"

namespace platform::gdi {

// Longer text, profile or private chunks are refused: no kind of them needs as much.
constexpr std::uint32_t kLongestAncillaryPngChunk = std::uint32_t{16} << 20;

// The chunks of the PNG file in `device`, from the first after the signature to the end chunk:
// Truncated when one runs past the end of the file or the file ends before the end chunk, TooLarge for
// an ancillary chunk longer than kLongestAncillaryPngChunk, Unsupported for a length over 2^31 - 1,
// else None. Data after the end chunk is not looked at. The device is back at its start afterwards.
Refusal CheckPngChunks(QIODevice& device);

// Whether a critical chunk of the file in `device` (whose chunks CheckPngChunks found whole) has a
// wrong checksum. Reads the whole file; the device is back at its start afterwards.
bool PngCriticalChecksumWrong(QIODevice& device);

}  // namespace platform::gdi
