// Decoding a whole BMP file with Qt's decoder, after its headers have been checked against its size,
// into a picture cleared beforehand, or into surface memory; see bmp_decode.h.
#include "platform/gdi/internal/bmp_decode.h"

#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/decode_refusal.h"

namespace platform::gdi {
namespace {

constexpr int kAllocationLimitMegabytes = static_cast<int>(kMaxBmpBytes >> 20);

}  // namespace

namespace {

// Qt decodes into a picture of the right size and format that it is given, and leaves alone what an
// RLE stream skips; one it allocated itself would carry whatever the memory held.
bool ReadInto(QImageReader& reader, QImage& cleared) {
  const uchar* const bits = cleared.constBits();
  return reader.read(&cleared) && cleared.constBits() == bits;
}

// Decodes straight into new memory in surface form, which goes to `form` once the picture is whole.
QImage DecodeIntoSurfaceForm(QImageReader& reader, const BmpLayout& layout, SurfaceForm& form, Refusal& why) {
  SurfaceForm decoded = AllocateSurfaceForm(layout.width, layout.height);  // zeroed
  if (!decoded.memory) {
    why = Refusal::TooLarge;
    return {};
  }
  QImage view(decoded.memory.WritableBits(), decoded.width, decoded.height, decoded.Pitch(), QImage::Format_RGB32);
  if (!ReadInto(reader, view)) {
    why = Refusal::Unsupported;
    return {};
  }
  // A surface holds 0 in the unused top byte, where Qt writes 0xFF.
  auto* pixel = reinterpret_cast<std::uint32_t*>(decoded.memory.WritableBits());
  const std::size_t pixels = static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height);
  for (std::size_t i = 0; i < pixels; ++i) pixel[i] &= 0x00FFFFFFu;
  form = std::move(decoded);
  return view;
}

}  // namespace

QImage DecodeBmp(QIODevice& device, SurfaceForm* form, Refusal* refusal) {
  Refusal unasked = Refusal::None;
  Refusal& why = refusal != nullptr ? *refusal : unasked;
  why = Refusal::None;
  const QByteArray head = device.peek(static_cast<qint64>(kBmpHeadBytes));
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), head.size());
  const std::optional<BmpLayout> layout = CheckBmpHeaders(bytes, static_cast<std::uint64_t>(device.size()), &why);
  if (!layout) return {};

  QImageReader reader(&device, "bmp");
  reader.setAutoDetectImageFormat(false);
  reader.setAllocationLimit(kAllocationLimitMegabytes);
  const QImage::Format format = reader.imageFormat();
  const auto refuse = [&why](Refusal reason) {
    why = reason;
    return QImage();
  };
  if (format == QImage::Format_Invalid) return refuse(Refusal::Unsupported);
  if (form != nullptr && format == QImage::Format_RGB32) return DecodeIntoSurfaceForm(reader, *layout, *form, why);

  QImage picture(layout->width, layout->height, format);
  if (picture.isNull()) return refuse(Refusal::TooLarge);
  picture.fill(0);
  if (!ReadInto(reader, picture)) return refuse(Refusal::Unsupported);
  // A palette picture stays 8-bit: a quarter of the memory of its 32-bit form, which the surface it is
  // copied into gets straight from the indexes.
  if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB) {
    picture = picture.convertToFormat(QImage::Format_Indexed8);
  }
  if (picture.format() != QImage::Format_Indexed8) picture.convertTo(QImage::Format_RGB32);
  return picture;
}

}  // namespace platform::gdi
