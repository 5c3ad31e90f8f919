// Pixel formats and the one blit kernel behind every surface copy and every presentation: nearest
// neighbour scaling, RGB565 <-> XRGB8888 conversion and source colour keys. Rows and runs of columns
// that need no conversion or key are copied whole.
// Rectangles arrive already validated and clipped; nothing here checks bounds again. Pixels are read
// and written with memcpy so that typed access never aliases the byte buffers.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/ddraw/internal/ddraw_internal.h"
#include "platform/gdi/internal/rgb565.h"

namespace platform::ddraw {

int BytesPerPixel(PixelFormat format) { return format == PixelFormat::Rgb565 ? 2 : 4; }

DDPIXELFORMAT DescribeFormat(PixelFormat format) {
  DDPIXELFORMAT description;
  description.dwFlags = DDPF_RGB;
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
  for (const PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Xrgb8888}) {
    const DDPIXELFORMAT known = DescribeFormat(format);
    if ((description.dwFlags & DDPF_RGB) != 0 && description.dwRGBBitCount == known.dwRGBBitCount &&
        description.dwRBitMask == known.dwRBitMask && description.dwGBitMask == known.dwGBitMask &&
        description.dwBBitMask == known.dwBBitMask && description.dwRGBAlphaBitMask == 0) {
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

}  // namespace

void BlitPixels(const PixelView& from, const RECT& source, const PixelView& to, const RECT& dest, const RECT& clip,
                const DWORD* key, BlitScratch& scratch) {
  // A key compares the colour bits only: the top byte of a 32-bit pixel is unused, whatever was
  // written there.
  const DWORD keyMask = from.format == PixelFormat::Rgb565 ? 0xFFFFu : 0x00FFFFFFu;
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
  const bool from16 = from.format == PixelFormat::Rgb565;
  const bool to16 = to.format == PixelFormat::Rgb565;
  if (from16 && to16) {
    StretchRowsFor<Pixel16, Pixel16>(job, keyed);
  } else if (from16) {
    StretchRowsFor<Pixel16, Pixel32>(job, keyed);
  } else if (to16) {
    StretchRowsFor<Pixel32, Pixel16>(job, keyed);
  } else {
    StretchRowsFor<Pixel32, Pixel32>(job, keyed);
  }
}

}  // namespace platform::ddraw
