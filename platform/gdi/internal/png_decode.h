// Inside the drawing services only: a whole PNG file into an upright picture as a bitmap holds it:
// XRGB8888, 8-bit with a palette for an opaque palette file, or, for a picture with transparency,
// premultiplied ARGB (QImage::Format_ARGB32_Premultiplied) whose colour channels are the picture
// composited over black.
// The common exported form, 8-bit RGB or RGBA without interlacing, is decoded the quick way
// (png_quick_decode.h) when the file is plainly whole; Qt's PNG decoder does any other decoding, with
// the format forced to PNG, and decides about any file the quick way declines. The pixels are those
// the file stores: gamma, chromaticity, colour profile and background chunks change nothing. Grey and
// palette pictures are expanded; an interlaced file gives the pixels of its non-interlaced twin; an
// animated file gives its default picture. A channel with alpha is composited over black exactly and then cut
// to 8 bits, rounding down: floor(c * a / 255) at 8 bits, floor(c * a * 255 / 65535^2) at 16 bits; a
// 16-bit channel without alpha becomes floor(v / 257), so that 16 bits widened from 8 give their 8 back.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QIODevice>
#include <QImage>

#include "platform/gdi/internal/decode_refusal.h"
#include "platform/gdi/internal/pixel_memory.h"
#include "platform/gdi/internal/png_header.h"

namespace platform::gdi {

// The picture, or a null image when the device does not hold a whole, well-formed PNG within the
// loader's limits (bmp_header.h). Given `form`, a picture with transparency is made straight in new
// memory in surface form (pixel_memory.h) with its alpha in the top byte, which goes to `form` (so is
// any picture the quick way makes); the picture returned is then a view of that memory. No decoder
// sees a file whose chunks do not lie whole inside it (png_chunks.h). Given `refusal`, it says why a
// null picture was given (None for a device that does not start with the PNG signature).
QImage DecodePng(QIODevice& device, SurfaceForm* form = nullptr, Refusal* refusal = nullptr);

// The same by Qt's decoder alone, for a file whose header chunk gave `layout`: what DecodePng falls
// back on.
QImage DecodePngWithQt(QIODevice& device, const PngLayout& layout, SurfaceForm* form = nullptr);

}  // namespace platform::gdi
