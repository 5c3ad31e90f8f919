// Decoding a whole BMP file with Qt's decoder, after its headers have been checked against its size,
// into a picture cleared beforehand, or into surface memory; see bmp_decode.h.
#include "platform/gdi/internal/bmp_decode.h"

#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/gdi/internal/bmp_header.h"

namespace platform::gdi {
namespace {

constexpr int kAllocationLimitMegabytes = static_cast<int>(kMaxBmpBytes >> 20);

}  // namespace

namespace {

// A reader over the device once the headers have passed the checks, and the picture's layout.
struct CheckedBmp {
  std::unique_ptr<QImageReader> reader;
  BmpLayout layout;
  QImage::Format format;
};

std::optional<CheckedBmp> Check(QIODevice& device) {
  const QByteArray head = device.peek(static_cast<qint64>(kBmpHeadBytes));
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), head.size());
  const std::optional<BmpLayout> layout = CheckBmpHeaders(bytes, static_cast<std::uint64_t>(device.size()));
  if (!layout) return std::nullopt;

  auto reader = std::make_unique<QImageReader>(&device, "bmp");
  reader->setAutoDetectImageFormat(false);
  reader->setAllocationLimit(kAllocationLimitMegabytes);
  const QImage::Format format = reader->imageFormat();
  if (format == QImage::Format_Invalid) return std::nullopt;
  return CheckedBmp{std::move(reader), *layout, format};
}

// Qt decodes into a picture of the right size and format that it is given, and leaves alone what an
// RLE stream skips; one it allocated itself would carry whatever the memory held.
bool ReadInto(QImageReader& reader, QImage& cleared) {
  const uchar* const bits = cleared.constBits();
  return reader.read(&cleared) && cleared.constBits() == bits;
}

}  // namespace

QImage DecodeBmp(QIODevice& device) {
  std::optional<CheckedBmp> bmp = Check(device);
  if (!bmp) return {};
  QImage picture(bmp->layout.width, bmp->layout.height, bmp->format);
  if (picture.isNull()) return {};
  picture.fill(0);
  if (!ReadInto(*bmp->reader, picture)) return {};
  // A palette picture stays 8-bit: a quarter of the memory of its 32-bit form, which the surface it is
  // copied into gets straight from the indexes.
  if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB) {
    picture = picture.convertToFormat(QImage::Format_Indexed8);
  }
  if (picture.format() != QImage::Format_Indexed8) picture.convertTo(QImage::Format_RGB32);
  return picture;
}

std::optional<SurfaceFormPicture> DecodeBmpAsSurface(QIODevice& device) {
  std::optional<CheckedBmp> bmp = Check(device);
  if (!bmp || bmp->format != QImage::Format_RGB32) return std::nullopt;
  const int width = bmp->layout.width;
  const int height = bmp->layout.height;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  SurfacePixels form = AllocateSurfacePixels(pixels * 4);  // zeroed
  if (!form) return std::nullopt;
  QImage view(form.get(), width, height, static_cast<qsizetype>(width) * 4, QImage::Format_RGB32);
  if (!ReadInto(*bmp->reader, view)) return std::nullopt;
  // A surface holds 0 in the unused top byte, where Qt writes 0xFF.
  auto* pixel = reinterpret_cast<std::uint32_t*>(form.get());
  for (std::size_t i = 0; i < pixels; ++i) pixel[i] &= 0x00FFFFFFu;
  return SurfaceFormPicture{std::move(view), std::move(form)};
}

}  // namespace platform::gdi
