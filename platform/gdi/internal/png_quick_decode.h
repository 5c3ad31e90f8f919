// Inside the drawing services only: the quick way to decode a PNG file in the form sprites are
// commonly exported in, 8-bit RGB or RGBA without interlacing, into exactly the picture DecodePng
// (png_decode.h) gives through Qt's decoder. It declines everything else, and every file that is not
// plainly whole and well-formed: a chunk whose checksum is wrong, any critical chunk but the header,
// the picture data and the end, a transparent colour (tRNS), picture data interrupted by another
// chunk, a stream that inflates to more or less than the picture's rows, anything after the end
// chunk. Qt's decoder then decides about the file, as it did before this way existed.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QIODevice>
#include <QImage>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/internal/pixel_memory.h"
#include "platform/gdi/internal/png_header.h"

namespace platform::gdi {

// The picture of the PNG file in `device`, whose header chunk gave `layout`, as DecodePng gives it, with
// `form` as there (given it, an opaque picture too is made straight in surface form). Nothing when it
// declines the file, or finds no memory for the picture; the device is then back at its start. The
// thread it runs on keeps memory for the raw rows of an RGBA picture outside surface form (up to 8 MB).
std::optional<QImage> DecodePngQuickly(QIODevice& device, const PngLayout& layout, SurfaceForm* form);

// The zlib stream of the picture in `file`, a PNG file read whole that starts with a header chunk
// CheckPngHeader takes: the data of its IDAT chunks moved together in place over the chunks' frames.
// Nothing when the chunks are not all whole, with their checksums right, and in the order the quick
// way takes. It reads no byte outside `file`.
std::optional<std::span<const std::uint8_t>> PictureStream(std::span<std::uint8_t> file);

}  // namespace platform::gdi
