// Pixel formats and the blit kernels behind every surface copy and every presentation: nearest
// neighbour scaling, RGB565 <-> XRGB8888 conversion and source colour keys, where rows and runs of
// columns that need no conversion or key are copied whole and a row at twice the width is made
// from vectors of source pixels; blends of a source over the destination
// (its alpha channel, a constant opacity) and colour fills, a row at a time.
// Rectangles arrive already validated and clipped; nothing here checks bounds again. Pixels are read
// and written with memcpy so that typed access never aliases the byte buffers.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ddraw/internal/ddraw_internal.h"
#include "platform/gdi/internal/rgb565.h"

namespace platform::ddraw {

int BytesPerPixel(PixelFormat format) { return format == PixelFormat::Rgb565 ? 2 : 4; }

DDPIXELFORMAT DescribeFormat(PixelFormat format) {
  DDPIXELFORMAT description;
  description.dwFlags = DDPF_RGB;
  if (format == PixelFormat::Argb8888) {
    description.dwFlags |= DDPF_ALPHAPIXELS;
    description.dwRGBAlphaBitMask = 0xFF000000;
  }
  if (format == PixelFormat::Rgb565) {
    description.dwRGBBitCount = 16;
    description.dwRBitMask = 0xF800;
    description.dwGBitMask = 0x07E0;
    description.dwBBitMask = 0x001F;
  } else {
    description.dwRGBBitCount = 32;
    description.dwRBitMask = 0x00FF0000;
    description.dwGBitMask = 0x0000FF00;
    description.dwBBitMask = 0x000000FF;
  }
  return description;
}

std::optional<PixelFormat> FormatOf(const DDPIXELFORMAT& description) {
  for (const PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Xrgb8888, PixelFormat::Argb8888}) {
    const DDPIXELFORMAT known = DescribeFormat(format);
    const DWORD alphaMask = (description.dwFlags & DDPF_ALPHAPIXELS) != 0 ? description.dwRGBAlphaBitMask : 0;
    if ((description.dwFlags & DDPF_RGB) != 0 && description.dwRGBBitCount == known.dwRGBBitCount &&
        description.dwRBitMask == known.dwRBitMask && description.dwGBitMask == known.dwGBitMask &&
        description.dwBBitMask == known.dwBBitMask && alphaMask == known.dwRGBAlphaBitMask) {
      return format;
    }
  }
  return std::nullopt;
}

int PitchFor(PixelFormat format, int width) { return (width * BytesPerPixel(format) + 3) / 4 * 4; }

PixelMemory AllocatePixels(PixelFormat format, int width, int height) {
  return PixelMemory::Allocate(static_cast<std::size_t>(PitchFor(format, width)) * static_cast<std::size_t>(height));
}

namespace {

using Pixel16 = std::uint16_t;
using Pixel32 = std::uint32_t;

template <typename T>
T Load(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename T>
void Store(std::uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

template <typename Src, typename Dst>
Dst Convert(Src value) {
  if constexpr (sizeof(Src) == sizeof(Dst)) {
    return value;
  } else if constexpr (sizeof(Src) == 2) {
    return platform::UnpackRgb565(value);
  } else {
    return platform::PackRgb565(value);
  }
}

struct Job {
  const PixelView& from;
  const RECT& source;
  const PixelView& to;
  const RECT& dest;
  const RECT& clip;
  DWORD key;
  DWORD keyMask;  // the bits of a pixel that a colour key compares
  const std::vector<ColumnRun>& runs;
};

// Source row (or column) for destination position d: the source pixel under the destination
// pixel's centre.
int SourceIndex(std::int64_t d, std::int64_t destStart, std::int64_t destLength, std::int64_t sourceStart,
                std::int64_t sourceLength) {
  return static_cast<int>(sourceStart + (2 * (d - destStart) + 1) * sourceLength / (2 * destLength));
}

std::int64_t Extent(LONG from, LONG to) { return static_cast<std::int64_t>(to) - from; }

template <typename Src, typename Dst, bool Keyed>
void StretchRows(const Job& job) {
  const std::int64_t destHeight = Extent(job.dest.top, job.dest.bottom);
  const std::int64_t sourceHeight = Extent(job.source.top, job.source.bottom);
  const int count = job.clip.right - job.clip.left;
  const std::size_t rowBytes = static_cast<std::size_t>(count) * sizeof(Dst);
  const std::uint8_t* const fromBits = job.from.bits;
  const int fromPitch = job.from.pitch;
  std::uint8_t* const toFirst = job.to.bits + static_cast<std::ptrdiff_t>(job.clip.left) * sizeof(Dst);
  const int toPitch = job.to.pitch;
  const Src key = static_cast<Src>(job.key);
  const Src keyMask = static_cast<Src>(job.keyMask);

  int previousRow = -1;
  const std::uint8_t* previousOut = nullptr;
  for (LONG y = job.clip.top; y < job.clip.bottom; ++y) {
    const int sourceRow = SourceIndex(y, job.dest.top, destHeight, job.source.top, sourceHeight);
    std::uint8_t* out = toFirst + static_cast<std::ptrdiff_t>(y) * toPitch;
    if (!Keyed && sourceRow == previousRow) {
      std::memcpy(out, previousOut, rowBytes);
      continue;
    }
    const std::uint8_t* in = fromBits + static_cast<std::ptrdiff_t>(sourceRow) * fromPitch;
    for (const ColumnRun& run : job.runs) {
      const std::uint8_t* runIn = in + static_cast<std::ptrdiff_t>(run.source) * sizeof(Src);
      std::uint8_t* runOut = out + static_cast<std::ptrdiff_t>(run.dest) * sizeof(Dst);
      if constexpr (!Keyed && std::is_same_v<Src, Dst>) {
        // Same format, nothing skipped: the run is one copy.
        std::memcpy(runOut, runIn, static_cast<std::size_t>(run.length) * sizeof(Dst));
        continue;
      }
      for (int i = 0; i < run.length; ++i) {
        const Src value = Load<Src>(runIn + static_cast<std::ptrdiff_t>(i) * sizeof(Src));
        if (Keyed && (value & keyMask) == key) continue;
        Store<Dst>(runOut + static_cast<std::ptrdiff_t>(i) * sizeof(Dst), Convert<Src, Dst>(value));
      }
    }
    previousRow = sourceRow;
    previousOut = out;
  }
}

template <typename Src, typename Dst>
void StretchRowsFor(const Job& job, bool keyed) {
  keyed ? StretchRows<Src, Dst, true>(job) : StretchRows<Src, Dst, false>(job);
}

// Four pixels at a time in the compiler's portable vectors (also the blends' lanes below).
using Lanes32 = Pixel32 __attribute__((vector_size(16)));

// One row at exactly twice the source's width: `count` destination pixels from source pixel `in`
// on, each source pixel twice. Looking each column up on its own stores a pixel at a time; here a
// vector of four source pixels makes eight destination pixels in two stores, `streamed` past the
// caches where the row is aligned for it.
template <typename Src, typename Dst>
void DoubleColumns(const std::uint8_t* in, std::uint8_t* out, int count, bool streamed) {
  int i = 0;
  if constexpr (sizeof(Src) == 4 && sizeof(Dst) == 4) {
#if defined(__SSE2__)
    if (streamed && reinterpret_cast<std::uintptr_t>(out) % 16 == 0) {
      for (; i + 8 <= count; i += 8) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + static_cast<std::ptrdiff_t>(i / 2) * 4));
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + static_cast<std::ptrdiff_t>(i) * 4), _mm_unpacklo_epi32(four, four));
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + static_cast<std::ptrdiff_t>(i + 4) * 4),
                         _mm_unpackhi_epi32(four, four));
      }
    }
#endif
    for (; i + 8 <= count; i += 8) {
      Lanes32 four;
      std::memcpy(&four, in + static_cast<std::ptrdiff_t>(i / 2) * 4, sizeof four);
      const Lanes32 low = __builtin_shufflevector(four, four, 0, 0, 1, 1);
      const Lanes32 high = __builtin_shufflevector(four, four, 2, 2, 3, 3);
      std::memcpy(out + static_cast<std::ptrdiff_t>(i) * 4, &low, sizeof low);
      std::memcpy(out + static_cast<std::ptrdiff_t>(i + 4) * 4, &high, sizeof high);
    }
  }
  for (; i < count; ++i) {
    Store<Dst>(out + static_cast<std::ptrdiff_t>(i) * sizeof(Dst),
               Convert<Src, Dst>(Load<Src>(in + static_cast<std::ptrdiff_t>(i / 2) * sizeof(Src))));
  }
}

// One enlarged row: each destination column looked up on its own (`columns`), since runs of a pixel
// or two cost more than they save, or, `doubled` (exactly twice the width), by DoubleColumns.
template <typename Src, typename Dst>
void EnlargeRow(const Job& job, const int* columns, bool doubled, const std::uint8_t* in, std::uint8_t* out) {
  const int count = job.clip.right - job.clip.left;
  if (!doubled) {
    for (int i = 0; i < count; ++i) {
      Store<Dst>(out + static_cast<std::ptrdiff_t>(i) * sizeof(Dst),
                 Convert<Src, Dst>(Load<Src>(in + static_cast<std::ptrdiff_t>(columns[i]) * sizeof(Src))));
    }
    return;
  }
  const std::uint8_t* first = in + static_cast<std::ptrdiff_t>(columns[0]) * sizeof(Src);
  if (Extent(job.dest.left, job.clip.left) % 2 == 0) {
    DoubleColumns<Src, Dst>(first, out, count, job.to.streamed);
    return;
  }
  // The clip starts on a source pixel's second copy.
  Store<Dst>(out, Convert<Src, Dst>(Load<Src>(first)));
  DoubleColumns<Src, Dst>(first + sizeof(Src), out + sizeof(Dst), count - 1, job.to.streamed);
}

// An enlargement without a key: each source row made once, in the first destination row that shows
// it, and copied from there to the rows below that show it too. Rows streamed past the caches are
// no longer there to copy from: each is made again.
template <typename Src, typename Dst>
void EnlargeRows(const Job& job, const int* columns) {
  const std::int64_t destHeight = Extent(job.dest.top, job.dest.bottom);
  const std::int64_t sourceHeight = Extent(job.source.top, job.source.bottom);
  const std::size_t rowBytes = static_cast<std::size_t>(job.clip.right - job.clip.left) * sizeof(Dst);
  std::uint8_t* const toFirst = job.to.bits + static_cast<std::ptrdiff_t>(job.clip.left) * sizeof(Dst);
  const bool doubled = Extent(job.dest.left, job.dest.right) == 2 * Extent(job.source.left, job.source.right);
  const bool streams = doubled && job.to.streamed && sizeof(Src) == 4 && sizeof(Dst) == 4;
  int madeRow = -1;
  const std::uint8_t* made = nullptr;
  for (LONG y = job.clip.top; y < job.clip.bottom; ++y) {
    const int sourceRow = SourceIndex(y, job.dest.top, destHeight, job.source.top, sourceHeight);
    std::uint8_t* out = toFirst + static_cast<std::ptrdiff_t>(y) * job.to.pitch;
    if (sourceRow == madeRow && !streams) {
      std::memcpy(out, made, rowBytes);
      continue;
    }
    const std::uint8_t* in = job.from.bits + static_cast<std::ptrdiff_t>(sourceRow) * job.from.pitch;
    EnlargeRow<Src, Dst>(job, columns, doubled, in, out);
    madeRow = sourceRow;
    made = out;
  }
#if defined(__SSE2__)
  if (streams) _mm_sfence();  // every row in memory before the picture is handed on
#endif
}

// A pixel as 0xAARRGGBB; formats without alpha are opaque.
template <typename Src>
Pixel32 Widen(Src value, bool hasAlpha) {
  if constexpr (sizeof(Src) == 2) {
    return platform::UnpackRgb565(value) | 0xFF000000u;
  } else {
    return hasAlpha ? value : value | 0xFF000000u;
  }
}

// Each of the four channels times `factor` (0 to 256) / 256, two channels at a time in 16 bits each.
inline Pixel32 Scale(Pixel32 value, Pixel32 factor) {
  const Pixel32 redBlue = ((value & 0x00FF00FFu) * factor >> 8) & 0x00FF00FFu;
  const Pixel32 alphaGreen = (((value >> 8) & 0x00FF00FFu) * factor >> 8) & 0x00FF00FFu;
  return redBlue | alphaGreen << 8;
}

// In the blends, each channel of 0 to 255 times a factor of 0 to 256 fits a 16-bit lane.
using Lanes16 = std::uint16_t __attribute__((vector_size(16)));

// out[i] = lay(over[i], out[i], keep[i]) along a row of destination pixels, four at a time in the
// vectors and one at a time in plain integers for the rest.
template <typename Lay>
void LayPixels(std::uint8_t* out, const Pixel32* over, const Pixel32* keep, int count, Lay lay) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    Lanes32 under;
    Lanes32 source;
    Lanes32 factor;
    std::memcpy(&under, out + static_cast<std::ptrdiff_t>(i) * 4, sizeof under);
    std::memcpy(&source, over + i, sizeof source);
    std::memcpy(&factor, keep + i, sizeof factor);
    const Lanes32 laid = lay(source, under, factor);
    std::memcpy(out + static_cast<std::ptrdiff_t>(i) * 4, &laid, sizeof laid);
  }
  for (; i < count; ++i) {
    std::uint8_t* at = out + static_cast<std::ptrdiff_t>(i) * 4;
    const Lanes32 laid = lay(Lanes32{over[i]}, Lanes32{Load<Pixel32>(at)}, Lanes32{keep[i]});
    Store<Pixel32>(at, laid[0]);
  }
}

// over + under * keep / 256, channel by channel. A type of its own, so that the loop inlines it.
struct Blended {
  Lanes32 operator()(Lanes32 over, Lanes32 under, Lanes32 keep) const {
    constexpr Lanes32 kChannels = {0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu};
    const auto both = reinterpret_cast<Lanes16>(keep | keep << 16);
    const auto redBlue = reinterpret_cast<Lanes32>((reinterpret_cast<Lanes16>(under & kChannels) * both) >> 8);
    const auto alphaGreen =
        reinterpret_cast<Lanes32>((reinterpret_cast<Lanes16>((under >> 8) & kChannels) * both) >> 8);
    return over + redBlue + (alphaGreen << 8);
  }
};

// over where the mask is 0, under where it is all ones: a keyed copy.
struct Selected {
  Lanes32 operator()(Lanes32 over, Lanes32 under, Lanes32 mask) const { return over | (under & mask); }
};

// A blend's job: the copy's, with the opacity and the rows it prepares.
struct BlendJob : Job {
  bool sourceAlpha;  // the source's own alpha byte counts
  Pixel32 scale;     // 0 to 256
  BlitScratch& scratch;
};

// One source row as the destination row shows it: for each destination column the source pixel
// already scaled by its opacity (`over`) and what is kept of the destination pixel under it (`keep`,
// 0 to 256; 256 where the key lets the destination through). A copy at full opacity keeps the
// source's value as it is, and its `keep` is a mask instead: all ones where the key lets the
// destination through, else 0. Each source column is worked out once, then spread over its columns.
template <typename Src>
void PrepareRow(const BlendJob& job, const std::uint8_t* in) {
  BlitScratch& scratch = job.scratch;
  const int first = scratch.runs.front().source;
  const int last = scratch.runs.back().source;
  scratch.sourceOver.resize(static_cast<std::size_t>(last - first + 1));
  scratch.sourceKeep.resize(scratch.sourceOver.size());
  const Src key = static_cast<Src>(job.key);
  const Src keyMask = static_cast<Src>(job.keyMask);
  const bool copies = !job.sourceAlpha && job.scale == 256;
  for (int column = first; column <= last; ++column) {
    const Src value = Load<Src>(in + static_cast<std::ptrdiff_t>(column) * sizeof(Src));
    Pixel32& over = scratch.sourceOver[static_cast<std::size_t>(column - first)];
    Pixel32& keep = scratch.sourceKeep[static_cast<std::size_t>(column - first)];
    if (job.keyMask != 0 && (value & keyMask) == key) {
      over = 0;
      keep = copies ? ~Pixel32{0} : 256;
    } else if (copies) {
      over = Convert<Src, Pixel32>(value);
      keep = 0;
    } else {
      const Pixel32 wide = Widen<Src>(value, job.sourceAlpha);
      const Pixel32 alpha = wide >> 24;
      over = Scale(wide, job.scale);
      keep = 256 - (((alpha + (alpha >> 7)) * job.scale) >> 8);
    }
  }
  // An enlargement repeats each source column over a run of destination columns.
  Pixel32* const over = scratch.over.data();
  Pixel32* const keep = scratch.keep.data();
  for (const ColumnRun& run : scratch.runs) {
    std::fill_n(over + run.dest, run.length, scratch.sourceOver[static_cast<std::size_t>(run.source - first)]);
    std::fill_n(keep + run.dest, run.length, scratch.sourceKeep[static_cast<std::size_t>(run.source - first)]);
  }
}

template <typename Src, typename Dst>
void BlendRows(const BlendJob& job) {
  const std::int64_t destHeight = Extent(job.dest.top, job.dest.bottom);
  const std::int64_t sourceHeight = Extent(job.source.top, job.source.bottom);
  const int count = job.clip.right - job.clip.left;
  const Pixel32* const over = job.scratch.over.data();
  const Pixel32* const keep = job.scratch.keep.data();
  const bool copies = !job.sourceAlpha && job.scale == 256;
  int preparedRow = -1;
  for (LONG y = job.clip.top; y < job.clip.bottom; ++y) {
    const int sourceRow = SourceIndex(y, job.dest.top, destHeight, job.source.top, sourceHeight);
    if (sourceRow != preparedRow) {
      PrepareRow<Src>(job, job.from.bits + static_cast<std::ptrdiff_t>(sourceRow) * job.from.pitch);
      preparedRow = sourceRow;
    }
    std::uint8_t* out = job.to.bits + static_cast<std::ptrdiff_t>(y) * job.to.pitch +
                        static_cast<std::ptrdiff_t>(job.clip.left) * sizeof(Dst);
    if constexpr (sizeof(Dst) == 4) {
      copies ? LayPixels(out, over, keep, count, Selected{}) : LayPixels(out, over, keep, count, Blended{});
    } else {
      for (int i = 0; i < count; ++i) {
        std::uint8_t* at = out + static_cast<std::ptrdiff_t>(i) * sizeof(Dst);
        const Pixel32 under = platform::UnpackRgb565(Load<Dst>(at));
        Store<Dst>(at, platform::PackRgb565(copies ? over[i] | (under & keep[i]) : over[i] + Scale(under, keep[i])));
      }
    }
  }
}

// Calls `rows` with a value of the source's pixel type and one of the destination's: the one place
// where the two formats choose a kernel.
template <typename Rows>
void WithPixelTypes(PixelFormat from, PixelFormat to, Rows&& rows) {
  const bool from16 = from == PixelFormat::Rgb565;
  const bool to16 = to == PixelFormat::Rgb565;
  if (from16 && to16) {
    rows(Pixel16{}, Pixel16{});
  } else if (from16) {
    rows(Pixel16{}, Pixel32{});
  } else if (to16) {
    rows(Pixel32{}, Pixel16{});
  } else {
    rows(Pixel32{}, Pixel32{});
  }
}

// The bits of a pixel that a colour key compares: the colour's only, since the top byte of a 32-bit
// pixel is unused, whatever was written there.
DWORD KeyMask(PixelFormat format) { return format == PixelFormat::Rgb565 ? 0xFFFFu : 0x00FFFFFFu; }

}  // namespace

void BlitPixels(const PixelView& from, const RECT& source, const PixelView& to, const RECT& dest, const RECT& clip,
                const DWORD* key, BlitScratch& scratch) {
  const DWORD keyMask = KeyMask(from.format);
  const LONG width = clip.right - clip.left;
  const bool sameSize = Extent(dest.left, dest.right) == Extent(source.left, source.right) &&
                        Extent(dest.top, dest.bottom) == Extent(source.top, source.bottom);
  if (key == nullptr && sameSize && from.format == to.format) {
    // Plain copy: whole rows at a time.
    const int bytes = BytesPerPixel(to.format);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytes;
    for (LONG y = clip.top; y < clip.bottom; ++y) {
      const std::uint8_t* in = from.bits + static_cast<std::ptrdiff_t>(source.top + y - dest.top) * from.pitch +
                               static_cast<std::ptrdiff_t>(source.left + clip.left - dest.left) * bytes;
      std::uint8_t* out = to.bits + static_cast<std::ptrdiff_t>(y) * to.pitch + static_cast<std::ptrdiff_t>(clip.left) * bytes;
      std::memcpy(out, in, rowBytes);
    }
    return;
  }

  // Destination columns whose source columns follow each other form one run, copied in one stretch.
  scratch.runs.clear();
  for (LONG x = clip.left; x < clip.right; ++x) {
    const int column =
        SourceIndex(x, dest.left, Extent(dest.left, dest.right), source.left, Extent(source.left, source.right));
    ColumnRun* last = scratch.runs.empty() ? nullptr : &scratch.runs.back();
    if (last != nullptr && last->source + last->length == column) {
      ++last->length;
    } else {
      scratch.runs.push_back({static_cast<int>(x - clip.left), column, 1});
    }
  }
  const Job job{from, source, to, dest, clip, key ? *key & keyMask : 0, keyMask, scratch.runs};
  const bool keyed = key != nullptr;
  if (!keyed && scratch.runs.size() * 2 > static_cast<std::size_t>(width)) {
    scratch.columns.clear();
    for (const ColumnRun& run : scratch.runs) {
      for (int i = 0; i < run.length; ++i) scratch.columns.push_back(run.source + i);
    }
    const int* columns = scratch.columns.data();
    WithPixelTypes(from.format, to.format,
                   [&](auto src, auto dst) { EnlargeRows<decltype(src), decltype(dst)>(job, columns); });
    return;
  }
  WithPixelTypes(from.format, to.format,
                 [&](auto src, auto dst) { StretchRowsFor<decltype(src), decltype(dst)>(job, keyed); });
}

void BlendPixels(const PixelView& from, const RECT& source, const PixelView& to, const RECT& dest, const RECT& clip,
                 const DWORD* key, const Blend& blend, BlitScratch& scratch) {
  const int count = clip.right - clip.left;
  if (count <= 0 || clip.top >= clip.bottom) return;
  scratch.over.resize(static_cast<std::size_t>(count));
  scratch.keep.resize(static_cast<std::size_t>(count));
  // Destination columns that show the same source column form one run.
  scratch.runs.clear();
  for (int i = 0; i < count; ++i) {
    const int column =
        SourceIndex(clip.left + i, dest.left, Extent(dest.left, dest.right), source.left, Extent(source.left, source.right));
    if (!scratch.runs.empty() && scratch.runs.back().source == column) {
      ++scratch.runs.back().length;
    } else {
      scratch.runs.push_back({i, column, 1});
    }
  }
  // Without a key nothing is compared: a mask of 0 says so.
  const DWORD keyMask = key == nullptr ? 0 : KeyMask(from.format);
  const auto opacity = static_cast<Pixel32>(std::clamp(blend.opacity, 0, 255));
  const BlendJob job{{from, source, to, dest, clip, key != nullptr ? *key & keyMask : 0, keyMask, scratch.runs},
                     blend.sourceAlpha && from.format == PixelFormat::Argb8888,
                     opacity + (opacity >> 7),
                     scratch};
  WithPixelTypes(from.format, to.format, [&](auto src, auto dst) { BlendRows<decltype(src), decltype(dst)>(job); });
}

void FillPixels(const PixelView& to, const RECT& clip, DWORD value) {
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  const int bytes = BytesPerPixel(to.format);
  const std::size_t rowBytes = static_cast<std::size_t>(clip.right - clip.left) * bytes;
  std::uint8_t* first = to.bits + static_cast<std::ptrdiff_t>(clip.top) * to.pitch +
                        static_cast<std::ptrdiff_t>(clip.left) * bytes;
  for (LONG x = 0; x < clip.right - clip.left; ++x) {
    if (bytes == 2) {
      Store<Pixel16>(first + static_cast<std::ptrdiff_t>(x) * 2, static_cast<Pixel16>(value));
    } else {
      Store<Pixel32>(first + static_cast<std::ptrdiff_t>(x) * 4, static_cast<Pixel32>(value));
    }
  }
  for (LONG y = clip.top + 1; y < clip.bottom; ++y) {
    std::memcpy(first + static_cast<std::ptrdiff_t>(y - clip.top) * to.pitch, first, rowBytes);
  }
}

}  // namespace platform::ddraw
