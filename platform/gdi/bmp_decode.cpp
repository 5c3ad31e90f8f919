// Decoding a whole BMP file with Qt's decoder, after its headers have been checked against its size,
// into a picture cleared beforehand; see bmp_decode.h.
#include "platform/gdi/internal/bmp_decode.h"

#include <QImageReader>

#include <cstdint>
#include <span>

#include "platform/gdi/internal/bmp_header.h"

namespace platform::gdi {
namespace {

constexpr int kAllocationLimitMegabytes = static_cast<int>(kMaxBmpBytes >> 20);

}  // namespace

QImage DecodeBmp(QIODevice& device) {
  const QByteArray head = device.peek(static_cast<qint64>(kBmpHeadBytes));
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), head.size());
  const std::optional<BmpLayout> layout = CheckBmpHeaders(bytes, static_cast<std::uint64_t>(device.size()));
  if (!layout) return {};

  QImageReader reader(&device, "bmp");
  reader.setAutoDetectImageFormat(false);
  reader.setAllocationLimit(kAllocationLimitMegabytes);
  const QImage::Format format = reader.imageFormat();
  if (format == QImage::Format_Invalid) return {};

  // Qt decodes into a picture of the right size and format that it is given, and leaves alone what an
  // RLE stream skips; one it allocates itself would carry whatever the memory held.
  QImage picture(layout->width, layout->height, format);
  if (picture.isNull()) return {};
  picture.fill(0);
  const uchar* const cleared = picture.constBits();
  if (!reader.read(&picture) || picture.constBits() != cleared) return {};
  // A palette picture stays 8-bit: a quarter of the memory of its 32-bit form, which the surface it is
  // copied into gets straight from the indexes.
  if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB) {
    picture = picture.convertToFormat(QImage::Format_Indexed8);
  }
  if (picture.format() != QImage::Format_Indexed8) picture.convertTo(QImage::Format_RGB32);
  return picture;
}

}  // namespace platform::gdi
