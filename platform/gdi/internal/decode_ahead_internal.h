// Inside the drawing services only: what LoadImageA asks of the set being decoded ahead.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gdi/internal/bmp_decode.h"
#include "platform/gdi/internal/decode_refusal.h"
#include "platform/gdi/internal/gdi_internal.h"

namespace platform::gdi {

// A file's bitmap, a null picture when it failed to decode, and why a decoder refused it.
struct DecodedFile {
  std::unique_ptr<Bitmap> bitmap;
  Refusal refusal = Refusal::None;
};

// This file of the set being decoded ahead, its picture in surface form (waiting for its worker when
// needed, or decoded here when no worker has started it), or nothing when the file is not among those
// still to be taken.
std::optional<DecodedFile> TakeDecodedAhead(const char* path);

// Below this many bytes of pictures in all (8 MB, unless a test set another), a set is decoded by the
// caller: handing it over to workers costs more than it saves.
std::uint64_t SmallSetBytes();

// Reads and decodes a BMP or PNG file: a null picture when it is no regular file, or neither a BMP nor a
// PNG within the limits. `form` and `refusal` as for DecodeBmp and DecodePng.
QImage DecodeBitmapFile(const char* path, SurfaceForm* form = nullptr, Refusal* refusal = nullptr);

}  // namespace platform::gdi
