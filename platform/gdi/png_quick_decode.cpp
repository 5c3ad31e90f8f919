// The quick way to decode the PNG files sprites are commonly exported as; see png_quick_decode.h.
// It exists because Qt's way was the cost of loading a set of PNG frames, half of it in zlib's inflate
// and most of the rest in libpng's byte-at-a-time undoing of the Paeth filter. Here the chunks are read
// and checked, the picture data inflated by libdeflate in one call, and each row unfiltered (png_rows.h) and
// converted straight into the memory the picture ends in (bench/png_decode_bench times both ways;
// README.md keeps the last figures).
// The raw rows are inflated into that memory too (for RGBA outside surface form, see OutsideRawRows),
// so that no buffer of the picture's size is needed besides it: converting row y writes no byte of a
// raw row after y (see RawOffset).
#include "platform/gdi/internal/png_quick_decode.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/internal/png_rows.h"

namespace platform::gdi {
namespace {

constexpr std::size_t kChunkFrameBytes = 12;  // length, type and checksum around a chunk's data

// Longer chunks are left to Qt's decoder, which has a limit of its own on a chunk's length.
constexpr std::uint32_t kLongestChunk = std::uint32_t{1} << 22;
// The whole file is held while its picture is made. One longer than that picture by more than this
// is left to Qt's decoder, which reads a file piece by piece.
constexpr qint64 kFileBytesBeyondPicture = qint64{1} << 20;

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<std::span<const std::uint8_t>> PictureStream(std::span<std::uint8_t> file) {
  enum class Stage { BeforeData, InData, AfterData } stage = Stage::BeforeData;
  std::uint8_t* stream = nullptr;
  std::size_t streamBytes = 0;
  for (std::size_t at = kPngSignatureBytes;;) {
    if (file.size() - at < kChunkFrameBytes) return std::nullopt;
    const std::uint32_t length = ReadBigEndian32(&file[at]);
    if (length > kLongestChunk || length > file.size() - at - kChunkFrameBytes) return std::nullopt;
    std::uint8_t* const type = &file[at + 4];
    std::uint8_t* const data = type + 4;
    if (!std::all_of(type, data, IsLetter)) return std::nullopt;
    if (libdeflate_crc32(0, type, length + 4) != ReadBigEndian32(data + length)) return std::nullopt;
    const std::string_view name(reinterpret_cast<const char*>(type), 4);
    const bool critical = (type[0] & 0x20) == 0;
    if (name == "IDAT") {
      if (stage == Stage::AfterData) return std::nullopt;
      if (stage == Stage::BeforeData) stream = data;
      std::memmove(stream + streamBytes, data, length);  // to lower addresses, over frames already read
      streamBytes += length;
      stage = Stage::InData;
    } else if (name == "IEND") {
      if (stage == Stage::BeforeData || length != 0 || at + kChunkFrameBytes != file.size()) return std::nullopt;
      return std::span<const std::uint8_t>(stream, streamBytes);
    } else if (at == kPngSignatureBytes) {
      // The header chunk, which CheckPngHeader read.
    } else if (critical || name == "tRNS") {
      return std::nullopt;
    } else if (stage == Stage::InData) {
      stage = Stage::AfterData;
    }
    at += kChunkFrameBytes + length;
  }
}

namespace {

// Whether the file read whole still starts with the header chunk read before.
bool SameHeader(const QByteArray& file, const PngLayout& layout) {
  const std::optional<PngLayout> now = CheckPngHeader(
      std::span(reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size())));
  return now == layout;
}

// A stream whose header announces a window smaller than 32 KB may not reach further back than that,
// which libdeflate does not check: only one that cannot reach further, being shorter, is taken.
bool WindowHolds(std::span<const std::uint8_t> stream, std::size_t rawBytes) {
  if (stream.empty()) return false;
  const int windowBits = (stream[0] >> 4) + 8;
  return windowBits >= 15 || rawBytes <= (std::size_t{1} << windowBits);
}

// Where the raw rows start in memory of `bytes` that the picture's rows of `pitch` bytes are written
// into. Row y's pixels end at pitch * (y + 1), which is never past the start of raw row y + 1: RGBA
// rows are longer raw (4w + 1 bytes) than converted (4w) and start at 0, in memory h bytes longer than
// the picture; RGB rows (3w + 1) end where the memory does.
std::size_t RawOffset(std::size_t bytes, std::size_t rawBytes) { return bytes - rawBytes; }

struct Inflater {
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  Inflater() = default;
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater() { libdeflate_free_decompressor(decompressor); }
};

// Inflates `stream` into exactly `raw`; false for anything else.
bool Inflate(std::span<const std::uint8_t> stream, std::span<std::uint8_t> raw) {
  const Inflater inflater;
  if (inflater.decompressor == nullptr) return false;
  std::size_t read = 0, written = 0;
  return libdeflate_zlib_decompress_ex(inflater.decompressor, stream.data(), stream.size(), raw.data(), raw.size(),
                                       &read, &written) == LIBDEFLATE_SUCCESS &&
         read == stream.size() && written == raw.size();
}

// The raw rows of an RGBA picture decoded outside surface form, which happens on the program's own
// thread: beside a picture of Qt's own of exactly its size, in memory this thread keeps from picture to
// picture (up to kKeptOutsideRawBytes; longer rows are let go of after each picture). Measured: with
// the rows in the picture's memory, h bytes longer than the picture as in surface form, or in memory
// allocated for each picture, a PNG set's peak memory stood some 10 % above the same set's as BMP
// files, whose pictures there are of the surfaces' size. Nothing when there is no memory for them.
constexpr std::size_t kKeptOutsideRawBytes = std::size_t{8} << 20;

std::vector<std::uint8_t>& OutsideRawMemory() {
  thread_local std::vector<std::uint8_t> rows;
  return rows;
}

std::uint8_t* OutsideRawRows(std::size_t bytes) {
  try {
    OutsideRawMemory().resize(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return OutsideRawMemory().data();
}

void LetGoOfOutsideRawRows() {
  if (OutsideRawMemory().capacity() > kKeptOutsideRawBytes) std::vector<std::uint8_t>().swap(OutsideRawMemory());
}

struct Rows {
  std::size_t width;
  std::size_t height;
  int channels;
  const std::uint8_t* raw;  // the first raw row
  std::uint32_t opaqueTop;
};

// Unfilters and converts every row in place; the AND of all alphas, or nothing for a filter type the
// format does not have.
std::optional<std::uint32_t> MakePixels(std::uint8_t* bits, const Rows& rows) {
  const std::size_t rawPitch = 1 + rows.width * static_cast<std::size_t>(rows.channels);
  const std::size_t pitch = rows.width * 4;
  PngRowUnfilter unfilter(rows.width, rows.channels);
  std::uint32_t alphas = 0xFFu;
  for (std::size_t y = 0; y < rows.height;) {
    const std::size_t count = unfilter.Next(rows.raw + y * rawPitch, rows.height - y);
    if (count == 0) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
      alphas &= ConvertPngRow(rows.channels, unfilter.Row(i), reinterpret_cast<std::uint32_t*>(bits + (y + i) * pitch),
                              rows.width, rows.opaqueTop);
    }
    y += count;
  }
  return alphas;
}

}  // namespace

std::optional<QImage> DecodePngQuickly(QIODevice& device, const PngLayout& layout, SurfaceForm* form) {
  if (layout.bitDepth != 8 || (layout.colorType != kPngRgb && layout.colorType != kPngRgba) || layout.interlaced) {
    return std::nullopt;
  }
  const int channels = layout.colorType == kPngRgba ? 4 : 3;
  const std::size_t width = layout.width, height = layout.height;
  const std::size_t rawBytes = height * (1 + width * channels);
  const std::size_t pictureBytes = height * width * 4;
  const qint64 longestFile = static_cast<qint64>(pictureBytes) + kFileBytesBeyondPicture;
  if (device.isSequential() || device.size() > longestFile) return std::nullopt;

  QByteArray file = device.readAll();
  const auto decline = [&device]() -> std::optional<QImage> {
    device.seek(0);
    return std::nullopt;
  };
  if (file.size() > longestFile || !SameHeader(file, layout)) return decline();
  const std::optional<std::span<const std::uint8_t>> stream =
      PictureStream(std::span(reinterpret_cast<std::uint8_t*>(file.data()), static_cast<std::size_t>(file.size())));
  if (!stream || !WindowHolds(*stream, rawBytes)) return decline();

  // Surface form: pixel memory of the picture's size and, for RGBA, the raw rows' h bytes more. Else
  // a picture of Qt's own, with RGB raw rows at its end and RGBA ones beside it (OutsideRawRows).
  const std::size_t bytes = std::max(rawBytes, pictureBytes);
  const int pictureWidth = static_cast<int>(width), pictureHeight = static_cast<int>(height);
  PixelMemory pixels;
  QImage own;
  std::uint8_t* bits = nullptr;
  std::uint8_t* rawStart = nullptr;
  if (form != nullptr) {
    pixels = PixelMemory::Allocate(bytes);
    bits = pixels.WritableBits();
    if (bits != nullptr) rawStart = bits + RawOffset(bytes, rawBytes);
  } else {
    own = QImage(pictureWidth, pictureHeight, QImage::Format_ARGB32_Premultiplied);
    bits = own.isNull() ? nullptr : own.bits();
    if (bits != nullptr)
      rawStart = rawBytes > pictureBytes ? OutsideRawRows(rawBytes) : bits + RawOffset(pictureBytes, rawBytes);
  }
  if (rawStart == nullptr) return decline();  // Qt's way may still find memory of its own
  const Rows rows{width, height, channels, rawStart, form != nullptr ? 0u : 0xFF000000u};
  const auto declineAfterRows = [&] {
    LetGoOfOutsideRawRows();
    return decline();
  };
  if (!Inflate(*stream, std::span(rawStart, rawBytes))) return declineAfterRows();
  const std::optional<std::uint32_t> alphas = MakePixels(bits, rows);
  if (!alphas) return declineAfterRows();

  const bool alpha = *alphas != 0xFFu;
  const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (form == nullptr) {
    own.reinterpretAsFormat(format);
    LetGoOfOutsideRawRows();
    return own;
  }
  if (channels == 4 && !alpha) {
    // Every pixel opaque: a plain picture, whose unused top byte in surface form is 0.
    auto* pixel = reinterpret_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < width * height; ++i) pixel[i] &= 0x00FFFFFFu;
  }
  *form = SurfaceForm{std::move(pixels), pictureWidth, pictureHeight, alpha};
  return QImage(form->memory.WritableBits(), pictureWidth, pictureHeight, static_cast<qsizetype>(width * 4), format);
}

}  // namespace platform::gdi
