// The quick way to decode the PNG files sprites are commonly exported as; see png_quick_decode.h.
// It exists because Qt's way was the cost of loading a set of PNG frames, half of it in zlib's inflate
// and most of the rest in libpng's byte-at-a-time undoing of the Paeth filter. Here the chunks are read
// and checked, the picture data inflated by libdeflate in one call, and each row unfiltered and
// converted straight into the memory the picture ends in (bench/png_decode_bench times both ways;
// README.md keeps the last figures).
// The raw rows are inflated into that memory too (for RGBA outside surface form, see OutsideRawRows),
// so that no buffer of the picture's size is needed besides it: converting row y writes no byte of a
// raw row after y (see RawOffset).
#include "platform/gdi/internal/png_quick_decode.h"

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/gdi/internal/premultiply.h"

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

// The Paeth predictor of the format: of left, up and upper left, the one nearest to left + up - upper
// left, on a tie in that order.
int Paeth(int left, int up, int upperLeft) {
  const int toLeft = std::abs(up - upperLeft);
  const int toUp = std::abs(left - upperLeft);
  const int toUpperLeft = std::abs(left + up - 2 * upperLeft);
  const int nearer = toLeft <= toUp ? left : up;
  return std::min(toLeft, toUp) <= toUpperLeft ? nearer : upperLeft;
}

// Runs step(i) for i from 0 to kCount - 1, written out one after another with i a constant, so that
// values kept from step to step stay in registers (a pixel's channels, a register's rows).
template <typename Step, std::size_t... kIndex>
void ForEachIndexOf(Step& step, std::index_sequence<kIndex...>) {
  (step(std::integral_constant<std::size_t, kIndex>{}), ...);
}

template <std::size_t kCount, typename Step>
void ForEachIndex(Step step) {
  ForEachIndexOf(step, std::make_index_sequence<kCount>{});
}

// Undoes row's filter into `row` from its filtered bytes and the row above, unfiltered (zeros above
// the first). The channels of a pixel are independent chains from pixel to pixel. False for a filter
// type the format does not have.
template <int kChannels>
bool Unfilter(std::uint8_t filter, const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row,
              std::size_t bytes) {
  std::array<int, kChannels> left{};
  std::array<int, kChannels> upperLeft{};
  switch (filter) {
    case 0:
      std::memcpy(row, filtered, bytes);
      return true;
    case 1:
      for (std::size_t x = 0; x < bytes; x += kChannels) {
        ForEachIndex<kChannels>(
            [&](auto i) { left[i] = row[x + i] = static_cast<std::uint8_t>(filtered[x + i] + left[i]); });
      }
      return true;
    case 2:
      for (std::size_t x = 0; x < bytes; ++x) row[x] = static_cast<std::uint8_t>(filtered[x] + above[x]);
      return true;
    case 3:
      for (std::size_t x = 0; x < bytes; x += kChannels) {
        ForEachIndex<kChannels>([&](auto i) {
          left[i] = row[x + i] = static_cast<std::uint8_t>(filtered[x + i] + ((left[i] + above[x + i]) >> 1));
        });
      }
      return true;
    case 4:
      for (std::size_t x = 0; x < bytes; x += kChannels) {
        ForEachIndex<kChannels>([&](auto i) {
          const int up = above[x + i];
          left[i] = row[x + i] = static_cast<std::uint8_t>(filtered[x + i] + Paeth(left[i], up, upperLeft[i]));
          upperLeft[i] = up;
        });
      }
      return true;
    default:
      return false;
  }
}

#if defined(__SSE2__)
constexpr bool kVectors = true;

[[gnu::always_inline]] inline __m128i LoadPixel(const std::uint8_t* p) {
  std::int32_t bytes;
  std::memcpy(&bytes, p, 4);
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), _mm_setzero_si128());
}

[[gnu::always_inline]] inline __m128i Absolute(__m128i v) {
  return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// The Paeth predictor plus the filtered value, for 16-bit lanes.
[[gnu::always_inline]] inline __m128i PaethSum(__m128i left, __m128i up, __m128i upperLeft, __m128i filtered) {
  const __m128i toLeft = Absolute(_mm_sub_epi16(up, upperLeft));
  const __m128i fromUpperLeft = _mm_sub_epi16(left, upperLeft);
  const __m128i toUp = Absolute(fromUpperLeft);
  const __m128i toUpperLeft = Absolute(_mm_add_epi16(fromUpperLeft, _mm_sub_epi16(up, upperLeft)));
  const __m128i takeUp = _mm_cmpgt_epi16(toLeft, toUp);
  const __m128i nearer = _mm_or_si128(_mm_and_si128(takeUp, up), _mm_andnot_si128(takeUp, left));
  const __m128i takeUpperLeft = _mm_cmpgt_epi16(_mm_min_epi16(toLeft, toUp), toUpperLeft);
  const __m128i predicted =
      _mm_or_si128(_mm_and_si128(takeUpperLeft, upperLeft), _mm_andnot_si128(takeUpperLeft, nearer));
  return _mm_and_si128(_mm_add_epi16(predicted, filtered), _mm_set1_epi16(0xFF));
}

// Paeth rows of RGBA pixels undone two at a time in each register, kPairs registers side by side.
// The Paeth chain runs from pixel to pixel through a row, so one row alone waits on it at every
// pixel; row y + 1, one pixel behind row y, needs only pixels of row y already made, and so on down,
// so that the rows' chains overlap. `above` is the row above the first, unfiltered; `rows` the
// 2 * kPairs rows' filtered bytes and where they go unfiltered.
template <std::size_t kPairs>
void UnfilterPaethRows(const std::array<const std::uint8_t*, 2 * kPairs>& filtered, const std::uint8_t* above,
                       const std::array<std::uint8_t*, 2 * kPairs>& rows, std::size_t width) {
  const __m128i zero = _mm_setzero_si128();
  // Row r is at pixel s - r in step s: made.of[p] holds, from the step before, row 2p's pixel in its
  // lower half and row 2p + 1's in its upper; up.of[p] the up pixels of that step.
  struct Registers {
    __m128i of[kPairs];
  };
  Registers made{};
  Registers up{};
  const auto pixelOf = [&](std::size_t r, std::size_t s) {
    return s >= r && s - r < width ? LoadPixel(filtered[r] + 4 * (s - r)) : zero;
  };
  for (std::size_t s = 0; s < width + 2 * kPairs - 1; ++s) {
    const Registers before = made;
    ForEachIndex<kPairs>([&](auto p) {
      __m128i upOfFirst = zero;  // row 2p's up: row 2p - 1's pixel from the step before
      if constexpr (p == 0) {
        if (s < width) upOfFirst = LoadPixel(above + 4 * s);
      } else {
        upOfFirst = _mm_unpackhi_epi64(before.of[p - 1], zero);
      }
      const __m128i nextUp = _mm_unpacklo_epi64(upOfFirst, before.of[p]);
      made.of[p] =
          PaethSum(before.of[p], nextUp, up.of[p], _mm_unpacklo_epi64(pixelOf(2 * p, s), pixelOf(2 * p + 1, s)));
      up.of[p] = nextUp;
      const __m128i bytes = _mm_packus_epi16(made.of[p], made.of[p]);
      const std::int32_t first = _mm_cvtsi128_si32(bytes), second = _mm_cvtsi128_si32(_mm_srli_si128(bytes, 4));
      if (s >= 2 * p && s - 2 * p < width) std::memcpy(rows[2 * p] + 4 * (s - 2 * p), &first, 4);
      if (s >= 2 * p + 1 && s - 2 * p - 1 < width) std::memcpy(rows[2 * p + 1] + 4 * (s - 2 * p - 1), &second, 4);
    });
  }
}

// RGBA pixels premultiplied over black into ARGB words as Premultiply8 makes them, four at a time in
// 16-bit lanes, where floor(c * a / 255) is (x + 1 + (x >> 8)) >> 8 of x = c * a, as there; the alpha
// itself is multiplied by 255, which keeps it. Returns how many pixels it made (whole fours) and
// ANDs their alphas into `alphas`.
std::size_t PremultiplyFours(const std::uint8_t* row, std::uint32_t* out, std::size_t width, std::uint32_t& alphas) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i alphaTimes255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i one = _mm_set1_epi16(1);
  const auto twoPixels = [&](__m128i rgba) {
    constexpr int kBgra = _MM_SHUFFLE(3, 0, 1, 2);
    constexpr int kAlpha = _MM_SHUFFLE(3, 3, 3, 3);
    const __m128i bgra = _mm_shufflehi_epi16(_mm_shufflelo_epi16(rgba, kBgra), kBgra);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(rgba, kAlpha), kAlpha);
    const __m128i product = _mm_mullo_epi16(bgra, _mm_or_si128(_mm_and_si128(alpha, colours), alphaTimes255));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(product, one), _mm_srli_epi16(product, 8)), 8);
  };
  __m128i all = _mm_set1_epi8(-1);
  std::size_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x));
    all = _mm_and_si128(all, four);
    const __m128i made =
        _mm_packus_epi16(twoPixels(_mm_unpacklo_epi8(four, zero)), twoPixels(_mm_unpackhi_epi8(four, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), made);
  }
  std::uint32_t words[4];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(words), all);
  alphas &= (words[0] & words[1] & words[2] & words[3]) >> 24;
  return x;
}
#else
constexpr bool kVectors = false;

template <std::size_t kPairs>
void UnfilterPaethRows(const std::array<const std::uint8_t*, 2 * kPairs>&, const std::uint8_t*,
                       const std::array<std::uint8_t*, 2 * kPairs>&, std::size_t) {}

std::size_t PremultiplyFours(const std::uint8_t*, std::uint32_t*, std::size_t, std::uint32_t&) { return 0; }
#endif

// One unfiltered row into 32-bit pixels: RGB with `opaqueTop` in the top byte, or RGBA premultiplied
// over black. The AND of the row's alphas.
template <int kChannels>
std::uint32_t Convert(const std::uint8_t* row, std::uint32_t* out, std::size_t width, std::uint32_t opaqueTop) {
  std::uint32_t alphas = 0xFFu;
  std::size_t x = 0;
  if constexpr (kChannels == 4) x = PremultiplyFours(row, out, width, alphas);
  for (row += kChannels * x; x < width; ++x, row += kChannels) {
    const std::uint32_t colour = (std::uint32_t{row[0]} << 16) | (std::uint32_t{row[1]} << 8) | row[2];
    if constexpr (kChannels == 4) {
      alphas &= row[3];
      out[x] = Premultiply8((std::uint32_t{row[3]} << 24) | colour);
    } else {
      out[x] = opaqueTop | colour;
    }
  }
  return alphas;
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
  const std::uint8_t* raw;  // the first raw row
  std::uint32_t opaqueTop;
};

// Whether the 2 * kPairs rows from y on are Paeth rows of RGBA pixels, to be undone together.
template <int kChannels, std::size_t kPairs, typename Raw>
bool PaethRun(const Raw& raw, std::size_t y, std::size_t height) {
  constexpr std::uint8_t kPaeth = 4;
  if (kChannels != 4 || !kVectors || height - y < 2 * kPairs) return false;
  for (std::size_t r = 0; r < 2 * kPairs; ++r) {
    if (raw(y + r)[0] != kPaeth) return false;
  }
  return true;
}

// Unfilters and converts every row in place; the AND of all alphas, or nothing for a filter type the
// format does not have.
template <int kChannels>
std::optional<std::uint32_t> MakePixels(std::uint8_t* bits, const Rows& rows) {
  const std::size_t rowBytes = rows.width * kChannels;
  const std::size_t pitch = rows.width * 4;
  const auto raw = [&](std::size_t y) { return rows.raw + y * (1 + rowBytes); };
  // Unfiltered rows: the row above, then those being made.
  constexpr std::size_t kMostRows = 4;
  std::vector<std::uint8_t> unfiltered((1 + kMostRows) * rowBytes, 0);
  std::uint8_t* above = unfiltered.data();
  std::array<std::uint8_t*, kMostRows> made{};
  std::uint32_t alphas = 0xFFu;
  for (std::size_t y = 0; y < rows.height;) {
    for (std::size_t i = 0, next = 0; i < kMostRows; ++i, ++next) {
      if (unfiltered.data() + next * rowBytes == above) ++next;
      made[i] = unfiltered.data() + next * rowBytes;
    }
    std::size_t count = 1;
    if (PaethRun<kChannels, 2>(raw, y, rows.height)) {
      UnfilterPaethRows<2>({raw(y) + 1, raw(y + 1) + 1, raw(y + 2) + 1, raw(y + 3) + 1}, above,
                           {made[0], made[1], made[2], made[3]}, rows.width);
      count = 4;
    } else if (PaethRun<kChannels, 1>(raw, y, rows.height)) {
      UnfilterPaethRows<1>({raw(y) + 1, raw(y + 1) + 1}, above, {made[0], made[1]}, rows.width);
      count = 2;
    } else if (!Unfilter<kChannels>(raw(y)[0], raw(y) + 1, above, made[0], rowBytes)) {
      return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
      alphas &= Convert<kChannels>(made[i], reinterpret_cast<std::uint32_t*>(bits + (y + i) * pitch), rows.width,
                                   rows.opaqueTop);
    }
    above = made[count - 1];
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
  const Rows rows{width, height, rawStart, form != nullptr ? 0u : 0xFF000000u};
  const auto declineAfterRows = [&] {
    LetGoOfOutsideRawRows();
    return decline();
  };
  if (!Inflate(*stream, std::span(rawStart, rawBytes))) return declineAfterRows();
  const std::optional<std::uint32_t> alphas = channels == 4 ? MakePixels<4>(bits, rows) : MakePixels<3>(bits, rows);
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
