// Inside the drawing services only: a whole BMP file into an upright picture, XRGB8888, or 8-bit with
// a palette for files that have one.
// Qt's BMP decoder does the decoding, with the format forced to BMP so that any other kind of image
// is refused. It hands back only pixels the file defines: the headers are checked first (bmp_header.h),
// and the decoder writes into a picture that was cleared beforehand, so pixels an RLE stream skips are
// colour index 0, never leftover memory.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QIODevice>
#include <QImage>

#include "platform/gdi/internal/decode_refusal.h"
#include "platform/gdi/internal/pixel_memory.h"

namespace platform::gdi {

// The picture, or a null image when the device does not hold a whole, well-formed BMP within the limits.
// Given `form`, a picture that decodes to XRGB8888 is decoded straight into new memory in surface form
// (pixel_memory.h), which goes to `form`; the picture returned is then a view of that memory. Given
// `refusal`, it says why a null picture was given (None for a file that does not start as a BMP).
QImage DecodeBmp(QIODevice& device, SurfaceForm* form = nullptr, Refusal* refusal = nullptr);

}  // namespace platform::gdi
