// Inside the drawing services only: a whole BMP file into an upright picture, XRGB8888, or 8-bit with
// a palette for files that have one.
// Qt's BMP decoder does the decoding, with the format forced to BMP so that any other kind of image
// is refused. It hands back only pixels the file defines: the headers are checked first (bmp_header.h),
// and the decoder writes into a picture that was cleared beforehand, so pixels an RLE stream skips are
// colour index 0, never leftover memory.
#pragma once

#include <QIODevice>
#include <QImage>

#include <optional>

#include "platform/gdi/internal/surface_pixels.h"

namespace platform::gdi {

// The picture, or a null image when the device does not hold a whole, well-formed BMP within the limits.
QImage DecodeBmp(QIODevice& device);

// A picture decoded straight into surface memory as a 32-bit surface holds it (rows of width * 4
// bytes, top byte 0), and a view of it.
struct SurfaceFormPicture {
  QImage view;
  SurfacePixels form;
};
// The picture so decoded when the file holds one that decodes to XRGB8888; nothing otherwise (the
// file may still decode as another format through DecodeBmp).
std::optional<SurfaceFormPicture> DecodeBmpAsSurface(QIODevice& device);

}  // namespace platform::gdi
