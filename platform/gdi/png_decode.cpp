// Decoding a whole PNG file, after its header has been checked: the common exported form the quick way
// (png_quick_decode.h), any other with Qt's decoder, compositing a picture with transparency over
// black while keeping its alpha; see png_decode.h.
// In Qt's way an 8-bit picture is decoded straight into the memory it ends in, one with alpha
// premultiplied there; any other is converted from Qt's picture into that memory a band of rows at a
// time, so that besides Qt's picture only the one made is held.
#include "platform/gdi/internal/png_decode.h"

#include <QBuffer>
#include <QImageReader>
#include <QRgba64>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/png_chunks.h"
#include "platform/gdi/internal/png_header.h"
#include "platform/gdi/internal/png_quick_decode.h"
#include "platform/gdi/internal/premultiply.h"

namespace platform::gdi {
namespace {

// Qt's decoder holds a 16-bit picture as 64-bit RGBA, twice the 32-bit form the loader allows: the
// loader's own limits decide, never the reader's default of 128 MB.
constexpr int kAllocationLimitMegabytes = static_cast<int>((kMaxBmpBytes * 2) >> 20);

bool SixteenBit(const QImage& picture) {
  return picture.depth() == 64 || picture.format() == QImage::Format_Grayscale16;
}

// A 16-bit colour over black, cut to 8 bits: floor(c * a * 255 / 65535^2), which for an opaque pixel
// is floor(c / 257), so that 16 bits widened from 8 (v * 257) give their 8 bits back.
std::uint32_t Premultiply16(std::uint32_t c, std::uint32_t a) {
  constexpr std::uint64_t kMax = 65535;
  return static_cast<std::uint32_t>(std::uint64_t{c} * a * 255 / (kMax * kMax));
}

// Rows of another format are converted this many at a time, so that no converted copy of the whole
// picture is held beside Qt's and the one made.
constexpr int kBandRows = 64;

// Premultiplies `straight` (any format with or without alpha; ARGB32, RGBA64 and RGBX64 are read as
// they are, others a band of rows at a time converted to one of the first two) into `out` (ARGB32
// bits, the same size; for ARGB32 it may be `straight` itself). Whether every pixel is opaque, or
// nothing when there is no memory for a band.
std::optional<bool> Composite(const QImage& straight, QImage& out) {
  const bool wide = SixteenBit(straight);
  const QImage::Format readFormat = wide ? QImage::Format_RGBA64 : QImage::Format_ARGB32;
  const bool asItIs = straight.format() == readFormat || (wide && straight.format() == QImage::Format_RGBX64);
  const int width = out.width();
  std::uint32_t alphas = 0xFFu;  // the AND of every alpha
  for (int top = 0; top < out.height(); top += kBandRows) {
    const int rows = std::min(kBandRows, out.height() - top);
    const QImage band = asItIs ? QImage() : straight.copy(0, top, width, rows).convertToFormat(readFormat);
    if (!asItIs && band.isNull()) return std::nullopt;
    for (int y = top; y < top + rows; ++y) {
      const uchar* const row = asItIs ? straight.constScanLine(y) : band.constScanLine(y - top);
      auto* to = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
      if (wide) {
        const auto* from = reinterpret_cast<const QRgba64*>(row);
        for (int x = 0; x < width; ++x) {
          const std::uint32_t a = from[x].alpha();
          const std::uint32_t a8 = Premultiply16(65535, a);
          alphas &= a8;
          to[x] = (a8 << 24) | (Premultiply16(from[x].red(), a) << 16) | (Premultiply16(from[x].green(), a) << 8) |
                  Premultiply16(from[x].blue(), a);
        }
      } else {
        const auto* from = reinterpret_cast<const std::uint32_t*>(row);
        for (int x = 0; x < width; ++x) {
          alphas &= from[x] >> 24;
          to[x] = Premultiply8(from[x]);
        }
      }
    }
  }
  return alphas == 0xFFu;
}

// A surface holds 0 in the unused top byte of an opaque picture, where Qt writes 0xFF.
void ClearTopBytes(SurfaceForm& form) {
  auto* pixel = reinterpret_cast<std::uint32_t*>(form.memory.WritableBits());
  const std::size_t pixels = static_cast<std::size_t>(form.width) * static_cast<std::size_t>(form.height);
  for (std::size_t i = 0; i < pixels; ++i) pixel[i] &= 0x00FFFFFFu;
}

// A picture of this size and format, in new memory in surface form that goes to `decoded` when `form`
// asks for it, else in memory of its own.
QImage NewPicture(int width, int height, QImage::Format format, const SurfaceForm* form, SurfaceForm& decoded) {
  if (form == nullptr) return QImage(width, height, format);
  decoded = AllocateSurfaceForm(width, height);  // zeroed
  if (!decoded.memory) return {};
  return QImage(decoded.memory.WritableBits(), width, height, decoded.Pitch(), format);
}

// The premultiplied picture in `picture`'s own bits, which `decoded` may hold; an opaque one becomes a
// plain picture, copied into a surface as any other, or in surface form without its alpha.
QImage Finish(QImage& picture, SurfaceForm& decoded, const QImage& straight, SurfaceForm* form) {
  const std::optional<bool> opaque = Composite(straight, picture);
  if (!opaque) return {};
  if (form == nullptr) {
    if (*opaque) return picture.convertToFormat(QImage::Format_RGB32);
    picture.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return picture;
  }
  if (*opaque) {
    ClearTopBytes(decoded);
    picture.reinterpretAsFormat(QImage::Format_RGB32);
  } else {
    picture.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    decoded.alpha = true;
  }
  *form = std::move(decoded);
  return picture;
}

// An opaque picture of 8 bits a channel or fewer as XRGB8888 in new memory in surface form, which
// goes to `form`, converted a band of rows at a time.
QImage ConvertedIntoForm(const QImage& decoded, SurfaceForm& form) {
  SurfaceForm made = AllocateSurfaceForm(decoded.width(), decoded.height());  // zeroed
  if (!made.memory) return {};
  const auto rowBytes = static_cast<std::size_t>(made.Pitch());
  for (int top = 0; top < decoded.height(); top += kBandRows) {
    const int rows = std::min(kBandRows, decoded.height() - top);
    const QImage band = decoded.copy(0, top, decoded.width(), rows).convertToFormat(QImage::Format_RGB32);
    if (band.isNull()) return {};
    for (int y = 0; y < rows; ++y) {
      std::memcpy(made.memory.WritableBits() + static_cast<std::size_t>(top + y) * rowBytes, band.constScanLine(y), rowBytes);
    }
  }
  ClearTopBytes(made);
  form = std::move(made);
  return QImage(form.memory.WritableBits(), form.width, form.height, form.Pitch(), QImage::Format_RGB32);
}

// The picture as a bitmap holds it, from what Qt's decoder gave.
QImage AsBitmapPicture(const QImage& decoded, SurfaceForm* form) {
  if (!decoded.hasAlphaChannel() && !SixteenBit(decoded)) {
    if (decoded.format() == QImage::Format_Indexed8) return decoded;
    if (decoded.format() == QImage::Format_Mono || decoded.format() == QImage::Format_MonoLSB) {
      return decoded.convertToFormat(QImage::Format_Indexed8);
    }
    if (form != nullptr) return ConvertedIntoForm(decoded, *form);
    return decoded.convertToFormat(QImage::Format_RGB32);
  }
  SurfaceForm madeForm;
  QImage picture = NewPicture(decoded.width(), decoded.height(), QImage::Format_ARGB32, form, madeForm);
  if (picture.isNull()) return {};
  return Finish(picture, madeForm, decoded, form);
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
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.constData());
  for (auto at = static_cast<qsizetype>(kPngSignatureBytes); at + 12 <= file.size();) {
    const std::uint32_t length = ReadBigEndian32(bytes + at);
    const QByteArray type = file.mid(at + 4, 4);
    if (type == "IDAT" || type == "IEND" || length > static_cast<std::uint64_t>(file.size() - at - 12)) break;
    if (type == "tRNS" && length == 6) {
      const auto sample = [&](qsizetype i) { return static_cast<quint16>((byte(at + 8 + i) << 8) | byte(at + 9 + i)); };
      return TransparentColour{file.left(at) + file.mid(at + 18),
                               QRgba64::fromRgba64(sample(0), sample(2), sample(4), 0)};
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

// Qt's decoder corrects gamma only when asked for a screen gamma, which nothing asks here: a colour
// profile or gAMA chunk sets the picture's colour space and leaves its values alone.
void Configure(QImageReader& reader) {
  reader.setAutoDetectImageFormat(false);
  reader.setAllocationLimit(kAllocationLimitMegabytes);
  reader.setAutoTransform(false);
}

// Decodes into `picture` (null: a picture of Qt's choosing); a null picture when Qt refuses the file
// or its size is not the header's.
bool Read(QImageReader& reader, const PngLayout& layout, QImage& picture) {
  return reader.read(&picture) && picture.width() == static_cast<int>(layout.width) &&
         picture.height() == static_cast<int>(layout.height);
}

QImage DecodeWhole(QIODevice& device, const PngLayout& layout, SurfaceForm* form) {
  QImageReader reader(&device, "png");
  Configure(reader);
  const QImage::Format format = reader.imageFormat();
  if (format == QImage::Format_ARGB32 || (format == QImage::Format_RGB32 && form != nullptr)) {
    // Straight into the memory it ends in, premultiplied there, or an opaque one in surface form.
    SurfaceForm madeForm;
    QImage picture =
        NewPicture(static_cast<int>(layout.width), static_cast<int>(layout.height), format, form, madeForm);
    if (picture.isNull()) return {};
    const uchar* const bits = picture.constBits();
    if (!Read(reader, layout, picture)) return {};
    if (picture.constBits() != bits) return AsBitmapPicture(picture, form);  // Qt chose memory of its own
    if (format == QImage::Format_ARGB32) return Finish(picture, madeForm, picture, form);
    ClearTopBytes(madeForm);
    *form = std::move(madeForm);
    return picture;
  }
  QImage decoded;
  if (!Read(reader, layout, decoded)) return {};
  return AsBitmapPicture(decoded, form);
}

}  // namespace

QImage DecodePng(QIODevice& device, SurfaceForm* form, Refusal* refusal) {
  Refusal unasked = Refusal::None;
  Refusal& why = refusal != nullptr ? *refusal : unasked;
  const auto refuse = [&why](Refusal reason) {
    why = reason;
    return QImage();
  };
  why = Refusal::None;
  const QByteArray head = device.peek(static_cast<qint64>(kPngHeadBytes));
  const auto headBytes = std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), head.size());
  if (!HasPngSignature(headBytes)) return {};
  if (headBytes.size() < kPngHeadBytes) return refuse(Refusal::Truncated);
  const std::optional<PngLayout> layout = CheckPngHeader(headBytes);
  if (!layout) return refuse(Refusal::Unsupported);
  if (layout->width > static_cast<std::uint32_t>(kMaxBmpSide) ||
      layout->height > static_cast<std::uint32_t>(kMaxBmpSide)) {
    return refuse(Refusal::TooLarge);
  }
  if (const Refusal chunks = CheckPngChunks(device); chunks != Refusal::None) return refuse(chunks);
  if (std::optional<QImage> quick = DecodePngQuickly(device, *layout, form)) return std::move(*quick);
  QImage picture = DecodePngWithQt(device, *layout, form);
  if (picture.isNull()) return refuse(PngCriticalChecksumWrong(device) ? Refusal::Checksum : Refusal::Unsupported);
  return picture;
}

QImage DecodePngWithQt(QIODevice& device, const PngLayout& layout, SurfaceForm* form) {
  if (layout.colorType == kPngRgb && layout.bitDepth == 16) {
    if (std::optional<TransparentColour> transparent = SplitTransparentColour(device)) {
      QBuffer without(&transparent->fileWithout);
      if (!without.open(QIODevice::ReadOnly)) return {};
      QImageReader reader(&without, "png");
      Configure(reader);
      QImage decoded;
      if (!Read(reader, layout, decoded)) return {};
      ClearTransparentColour(decoded, transparent->colour);
      return AsBitmapPicture(decoded, form);
    }
    device.seek(0);
  }
  return DecodeWhole(device, layout, form);
}

}  // namespace platform::gdi
