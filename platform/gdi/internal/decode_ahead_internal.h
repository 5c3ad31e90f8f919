// Inside the drawing services only: what LoadImageA asks of the set being decoded ahead.
#pragma once

#include <QImage>

#include <optional>

namespace platform::gdi {

// The picture of this file of the set being decoded ahead (waiting for its worker when needed; null
// when it failed to decode), or nothing when the file is not among those still to be taken.
std::optional<QImage> TakeDecodedAhead(const char* path);

// Reads and decodes a BMP file: a null picture when it is no regular file or no BMP within the limits.
QImage DecodeBmpFile(const char* path);

}  // namespace platform::gdi
