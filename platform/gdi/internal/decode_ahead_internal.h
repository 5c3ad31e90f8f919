// Inside the drawing services only: what LoadImageA asks of the set being decoded ahead.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QImage>

#include <memory>
#include <optional>

#include "platform/gdi/internal/bmp_decode.h"
#include "platform/gdi/internal/gdi_internal.h"

namespace platform::gdi {

// The bitmap of this file of the set being decoded ahead, its picture in surface form when a worker
// decoded it (waiting for its worker when needed; a null picture when it failed to decode), or nothing when
// the file is not among those still to be taken.
std::optional<std::unique_ptr<Bitmap>> TakeDecodedAhead(const char* path);

// Reads and decodes a BMP file: a null picture when it is no regular file or no BMP within the limits.
// `form` as for DecodeBmp.
QImage DecodeBmpFile(const char* path, SurfaceForm* form = nullptr);

}  // namespace platform::gdi
