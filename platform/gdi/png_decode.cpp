// Decoding a whole PNG file with Qt's decoder, after its header has been checked, and compositing a
// picture with transparency over black while keeping its alpha; see png_decode.h.
#include "platform/gdi/internal/png_decode.h"

#include <QBuffer>
#include <QImageReader>
#include <QRgba64>

#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/png_header.h"

namespace platform::gdi {
namespace {

// Qt's decoder holds a 16-bit picture as 64-bit RGBA, twice the 32-bit form the loader allows: the
// loader's own limits decide, never the reader's default of 128 MB.
constexpr int kAllocationLimitMegabytes = static_cast<int>((kMaxBmpBytes * 2) >> 20);

bool SixteenBit(const QImage& picture) {
  return picture.depth() == 64 || picture.format() == QImage::Format_Grayscale16;
}

// The colour over black, cut to 8 bits: floor(c * a / 255).
std::uint32_t Premultiply8(std::uint32_t c, std::uint32_t a) { return c * a / 255; }

// The colour over black, cut to 8 bits: floor(c * a * 255 / 65535^2), which for an opaque pixel is
// floor(c / 257), so that 16 bits widened from 8 (v * 257) give their 8 bits back.
std::uint32_t Premultiply16(std::uint32_t c, std::uint32_t a) {
  constexpr std::uint64_t kMax = 65535;
  return static_cast<std::uint32_t>(std::uint64_t{c} * a * 255 / (kMax * kMax));
}

// Premultiplied 8-bit ARGB of a picture with or without alpha, each channel by the rule of its depth,
// into `out` (of the picture's size); true when every pixel came out opaque.
bool Composite(const QImage& picture, QImage& out) {
  const bool wide = SixteenBit(picture);
  const QImage straight = picture.convertToFormat(wide ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
  if (straight.isNull()) return false;
  const int width = out.width();
  std::uint32_t alphas = 0xFF;  // the AND of every alpha
  for (int y = 0; y < out.height(); ++y) {
    auto* to = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
    if (wide) {
      const auto* from = reinterpret_cast<const QRgba64*>(straight.constScanLine(y));
      for (int x = 0; x < width; ++x) {
        const std::uint32_t a = from[x].alpha();
        const std::uint32_t a8 = Premultiply16(65535, a);
        alphas &= a8;
        to[x] = (a8 << 24) | (Premultiply16(from[x].red(), a) << 16) | (Premultiply16(from[x].green(), a) << 8) |
                Premultiply16(from[x].blue(), a);
      }
    } else {
      const auto* from = reinterpret_cast<const std::uint32_t*>(straight.constScanLine(y));
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = from[x];
        const std::uint32_t a = p >> 24;
        alphas &= a;
        to[x] = (a << 24) | (Premultiply8((p >> 16) & 0xFF, a) << 16) | (Premultiply8((p >> 8) & 0xFF, a) << 8) |
                Premultiply8(p & 0xFF, a);
      }
    }
  }
  return alphas == 0xFF;
}

// A 16-bit RGB file with a transparent colour (a tRNS chunk): Qt's decoder scrambles its pixels, so the
// file is decoded without that chunk, and pixels of the colour get alpha 0 here.
struct TransparentColour {
  QByteArray fileWithout;  // the file without its tRNS chunk
  QRgba64 colour;
};

std::optional<TransparentColour> SplitTransparentColour(QIODevice& device) {
  const QByteArray file = device.readAll();
  const auto byte = [&file](qsizetype i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[i])); };
  for (qsizetype at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = (byte(at) << 24) | (byte(at + 1) << 16) | (byte(at + 2) << 8) | byte(at + 3);
    const QByteArray type = file.mid(at + 4, 4);
    if (type == "IDAT" || type == "IEND" || length > static_cast<std::uint64_t>(file.size() - at - 12)) break;
    if (type == "tRNS" && length == 6) {
      const auto sample = [&](qsizetype i) { return static_cast<quint16>((byte(at + 8 + i) << 8) | byte(at + 9 + i)); };
      return TransparentColour{file.left(at) + file.mid(at + 18), QRgba64::fromRgba64(sample(0), sample(2), sample(4), 0)};
    }
    at += static_cast<qsizetype>(length) + 12;
  }
  return std::nullopt;
}

void ClearTransparentColour(QImage& picture, QRgba64 colour) {
  picture.convertTo(QImage::Format_RGBA64);
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgba64*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (row[x].red() == colour.red() && row[x].green() == colour.green() && row[x].blue() == colour.blue()) {
        row[x].setAlpha(0);
      }
    }
  }
}

// What Qt's decoder makes of the whole file: a null picture when it refuses it, or when its size is
// not the header's.
QImage ReadWhole(QIODevice& device, const PngLayout& layout) {
  QImageReader reader(&device, "png");
  reader.setAutoDetectImageFormat(false);
  reader.setAllocationLimit(kAllocationLimitMegabytes);
  reader.setAutoTransform(false);
  // Qt's decoder corrects gamma only when asked for a screen gamma, which nothing asks here: a colour
  // profile or gAMA chunk sets the picture's colour space and leaves its values alone.
  QImage decoded;
  if (!reader.read(&decoded)) return {};
  if (decoded.width() != static_cast<int>(layout.width) || decoded.height() != static_cast<int>(layout.height)) {
    return {};
  }
  return decoded;
}

// The picture as a bitmap holds it; one whose every pixel is opaque is an opaque picture. Given
// `form`, a picture with transparency is composited straight into new surface memory laid out as a
// 32-bit surface holds it (alpha in the top byte), which goes to `form`; the picture is then a view
// of that memory.
QImage AsBitmapPicture(const QImage& decoded, SurfacePixels* form) {
  if (!decoded.hasAlphaChannel() && !SixteenBit(decoded)) {
    if (decoded.format() == QImage::Format_Indexed8) return decoded;
    if (decoded.format() == QImage::Format_Mono || decoded.format() == QImage::Format_MonoLSB) {
      return decoded.convertToFormat(QImage::Format_Indexed8);
    }
    return decoded.convertToFormat(QImage::Format_RGB32);
  }
  const int width = decoded.width();
  const int height = decoded.height();
  SurfacePixels memory;
  QImage out;
  if (form != nullptr) {
    memory = AllocateSurfacePixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (!memory) return {};
    out = QImage(memory.get(), width, height, static_cast<qsizetype>(width) * 4, QImage::Format_ARGB32_Premultiplied);
  } else {
    out = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  }
  if (out.isNull()) return {};
  // Opaque after all: a plain picture, copied into a surface as any other.
  if (Composite(decoded, out)) return out.convertToFormat(QImage::Format_RGB32);
  if (form != nullptr) *form = std::move(memory);
  return out;
}

}  // namespace

QImage DecodePng(QIODevice& device, SurfacePixels* form) {
  const QByteArray head = device.peek(static_cast<qint64>(kPngHeadBytes));
  const std::optional<PngLayout> layout =
      CheckPngHeader(std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), head.size()));
  if (!layout || layout->width > static_cast<std::uint32_t>(kMaxBmpSide) ||
      layout->height > static_cast<std::uint32_t>(kMaxBmpSide)) {
    return {};
  }

  constexpr int kRgb = 2;
  if (layout->colorType == kRgb && layout->bitDepth == 16) {
    if (std::optional<TransparentColour> transparent = SplitTransparentColour(device)) {
      QBuffer without(&transparent->fileWithout);
      if (!without.open(QIODevice::ReadOnly)) return {};
      QImage decoded = ReadWhole(without, *layout);
      if (decoded.isNull()) return {};
      ClearTransparentColour(decoded, transparent->colour);
      return AsBitmapPicture(decoded, form);
    }
    device.seek(0);
  }
  const QImage decoded = ReadWhole(device, *layout);
  if (decoded.isNull()) return {};
  return AsBitmapPicture(decoded, form);
}

}  // namespace platform::gdi
