// Undoing PNG rows' filters and converting them to 32-bit pixels, shared by the quick decode of a whole
// picture (png_quick_decode.cpp) and the one that streams it in bands (png_row_stream.cpp). Paeth rows
// of RGBA pixels are undone two or four at a time (UnfilterPaethRows); libpng's byte-at-a-time way was
// most of what decoding a PNG frame cost besides inflating it.
#include "platform/gdi/internal/png_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/gdi/internal/premultiply.h"

namespace platform::gdi {
namespace {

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

// Whether the 2 * kPairs rows from the first are Paeth rows of RGBA pixels, to be undone together.
template <int kChannels, std::size_t kPairs>
bool PaethRun(const std::uint8_t* raw, std::size_t rawPitch, std::size_t available) {
  constexpr std::uint8_t kPaeth = 4;
  if (kChannels != 4 || !kVectors || available < 2 * kPairs) return false;
  for (std::size_t r = 0; r < 2 * kPairs; ++r) {
    if (raw[r * rawPitch] != kPaeth) return false;
  }
  return true;
}

template <int kChannels>
std::size_t UnfilterNext(const std::uint8_t* raw, std::size_t available, std::size_t width, const std::uint8_t* above,
                         const std::array<std::uint8_t*, PngRowUnfilter::kMostRows>& made) {
  const std::size_t rowBytes = width * kChannels;
  const std::size_t rawPitch = 1 + rowBytes;
  const auto filtered = [&](std::size_t r) { return raw + r * rawPitch + 1; };
  if (PaethRun<kChannels, 2>(raw, rawPitch, available)) {
    UnfilterPaethRows<2>({filtered(0), filtered(1), filtered(2), filtered(3)}, above, {made[0], made[1], made[2], made[3]},
                         width);
    return 4;
  }
  if (PaethRun<kChannels, 1>(raw, rawPitch, available)) {
    UnfilterPaethRows<1>({filtered(0), filtered(1)}, above, {made[0], made[1]}, width);
    return 2;
  }
  return Unfilter<kChannels>(raw[0], filtered(0), above, made[0], rowBytes) ? 1 : 0;
}

}  // namespace

PngRowUnfilter::PngRowUnfilter(std::size_t width, int channels)
    : m_width(width), m_channels(channels), m_unfiltered((1 + kMostRows) * width * channels, 0) {
  m_above = m_unfiltered.data();
}

std::size_t PngRowUnfilter::Next(const std::uint8_t* raw, std::size_t available) {
  if (available == 0) return 0;
  const std::size_t rowBytes = m_width * static_cast<std::size_t>(m_channels);
  // The rows made go where the row above is not.
  for (std::size_t i = 0, next = 0; i < kMostRows; ++i, ++next) {
    if (m_unfiltered.data() + next * rowBytes == m_above) ++next;
    m_made[i] = m_unfiltered.data() + next * rowBytes;
  }
  const std::size_t count = m_channels == 4 ? UnfilterNext<4>(raw, available, m_width, m_above, m_made)
                                            : UnfilterNext<3>(raw, available, m_width, m_above, m_made);
  if (count > 0) m_above = m_made[count - 1];
  return count;
}

std::uint32_t ConvertPngRow(int channels, const std::uint8_t* row, std::uint32_t* out, std::size_t width,
                            std::uint32_t opaqueTop) {
  return channels == 4 ? Convert<4>(row, out, width, opaqueTop) : Convert<3>(row, out, width, opaqueTop);
}

}  // namespace platform::gdi
