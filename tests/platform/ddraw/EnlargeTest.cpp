// Enlargements without a key, straight through the blit kernel: every destination pixel inside the
// clip shows the source pixel under its centre, in the destination's format, and nothing outside
// the clip is written. The cases cover the kernel's ways of making a row (a column at a time, and
// twice the width four source pixels at a time), clips that start or end on either copy of a doubled
// pixel, rows of a width that leaves a remainder, and both pixel sizes; each both into plain memory
// and into memory written past the caches, whose rows (90 pixels of 32 bits) lie alternately on and
// off the 16-byte boundaries such stores need.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ddraw/internal/ddraw_internal.h"
#include "platform/gdi/internal/rgb565.h"

namespace {

using platform::ddraw::BlitPixels;
using platform::ddraw::BlitScratch;
using platform::ddraw::BytesPerPixel;
using platform::ddraw::PitchFor;
using platform::ddraw::PixelFormat;
using platform::ddraw::PixelView;

constexpr std::uint32_t kUntouched = 0x00BADBAD;

// A picture of its own memory; pixels read and written as 32-bit values (16-bit ones in the low half).
class Picture {
 public:
  Picture(PixelFormat format, int width, int height)
      : m_view{nullptr, width, height, PitchFor(format, width), format},
        m_bytes(static_cast<std::size_t>(m_view.pitch) * height) {
    m_view.bits = m_bytes.data();
  }

  const PixelView& View() const { return m_view; }

  std::uint32_t At(int x, int y) const {
    const std::uint8_t* at = m_view.bits + static_cast<std::ptrdiff_t>(y) * m_view.pitch + x * BytesPerPixel(m_view.format);
    if (m_view.format == PixelFormat::Rgb565) {
      std::uint16_t value;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }

  void Set(int x, int y, std::uint32_t value) {
    std::uint8_t* at = m_view.bits + static_cast<std::ptrdiff_t>(y) * m_view.pitch + x * BytesPerPixel(m_view.format);
    if (m_view.format == PixelFormat::Rgb565) {
      const auto narrow = static_cast<std::uint16_t>(value);
      std::memcpy(at, &narrow, sizeof narrow);
    } else {
      std::memcpy(at, &value, sizeof value);
    }
  }

 private:
  PixelView m_view;
  std::vector<std::uint8_t> m_bytes;
};

// A pixel that names its position; in 16 bits, still different from its neighbours.
std::uint32_t Position(int x, int y, PixelFormat format) {
  if (format == PixelFormat::Rgb565) return static_cast<std::uint32_t>((y * 64 + x * 7 + 1) & 0xFFFF);
  return static_cast<std::uint32_t>(0x010000 * (y + 1) + x + 1);
}

std::uint32_t Converted(std::uint32_t value, PixelFormat from, PixelFormat to) {
  if ((from == PixelFormat::Rgb565) == (to == PixelFormat::Rgb565)) return value;
  if (from == PixelFormat::Rgb565) return platform::UnpackRgb565(static_cast<std::uint16_t>(value));
  return platform::PackRgb565(value);
}

// The source row or column under the centre of destination position d.
int Under(int d, int destStart, int destLength, int sourceStart, int sourceLength) {
  return sourceStart + static_cast<int>((2LL * (d - destStart) + 1) * sourceLength / (2LL * destLength));
}

struct Case {
  const char* what;
  PixelFormat from;
  PixelFormat to;
  RECT source;  // inside a 37 x 9 source picture
  RECT dest;    // inside a 90 x 24 destination picture
  RECT clip;    // inside dest
};

TEST(EnlargeTest, EveryPixelInsideTheClipShowsTheSourcePixelUnderItsCentre) {
  constexpr PixelFormat k32 = PixelFormat::Xrgb8888;
  constexpr PixelFormat k16 = PixelFormat::Rgb565;
  const Case cases[] = {
      {"twice the width and height", k32, k32, {0, 0, 37, 9}, {0, 0, 74, 18}, {0, 0, 74, 18}},
      {"twice, placed off the origin", k32, k32, {3, 1, 20, 8}, {11, 2, 45, 16}, {11, 2, 45, 16}},
      {"twice, clip starts on a second copy", k32, k32, {0, 0, 37, 9}, {0, 0, 74, 18}, {5, 3, 74, 18}},
      {"twice, clip ends on a first copy", k32, k32, {0, 0, 37, 9}, {0, 0, 74, 18}, {0, 0, 67, 11}},
      {"twice, clip on both odd edges", k32, k32, {2, 0, 33, 9}, {9, 1, 71, 19}, {10, 4, 70, 17}},
      {"twice, a clip one pixel wide", k32, k32, {0, 0, 37, 9}, {0, 0, 74, 18}, {7, 0, 8, 18}},
      {"twice, a clip one row high", k32, k32, {0, 0, 37, 9}, {0, 0, 74, 18}, {0, 9, 74, 10}},
      {"twice, fewer than eight pixels", k32, k32, {4, 2, 7, 5}, {0, 0, 6, 6}, {0, 0, 6, 6}},
      {"twice, cut off at the left edge", k32, k32, {0, 0, 37, 9}, {-21, 0, 53, 18}, {0, 0, 53, 18}},
      {"twice the width, three times the height", k32, k32, {0, 0, 37, 9}, {0, 0, 74, 24}, {0, 0, 74, 24}},
      {"twice the width, same height", k32, k32, {0, 0, 37, 9}, {0, 0, 74, 9}, {0, 0, 74, 9}},
      {"three times", k32, k32, {0, 0, 30, 8}, {0, 0, 90, 24}, {0, 0, 90, 24}},
      {"by a factor that is no whole number", k32, k32, {0, 0, 37, 9}, {0, 0, 89, 23}, {3, 2, 80, 21}},
      {"twice, 16 to 16 bits", k16, k16, {0, 0, 37, 9}, {0, 0, 74, 18}, {1, 0, 73, 18}},
      {"twice, 16 to 32 bits", k16, k32, {0, 0, 37, 9}, {0, 0, 74, 18}, {1, 1, 74, 17}},
      {"twice, 32 to 16 bits", k32, k16, {0, 0, 37, 9}, {0, 0, 74, 18}, {0, 0, 73, 18}},
  };
  BlitScratch scratch;
  for (const bool streamed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(streamed ? "written past the caches" : "written through the caches");
      Picture from(c.from, 37, 9);
      Picture to(c.to, 90, 24);
      for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 37; ++x) from.Set(x, y, Position(x, y, c.from));
      }
      for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 90; ++x) to.Set(x, y, kUntouched);
      }
      PixelView into = to.View();
      into.streamed = streamed;
      BlitPixels(from.View(), c.source, into, c.dest, c.clip, nullptr, scratch);
      const int destWidth = c.dest.right - c.dest.left;
      const int destHeight = c.dest.bottom - c.dest.top;
      const int sourceWidth = c.source.right - c.source.left;
      const int sourceHeight = c.source.bottom - c.source.top;
      int wrong = 0;
      for (int y = 0; y < 24 && wrong < 5; ++y) {
        for (int x = 0; x < 90 && wrong < 5; ++x) {
          const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
          std::uint32_t expected = c.to == k16 ? kUntouched & 0xFFFF : kUntouched;
          if (inside) {
            const int column = Under(x, c.dest.left, destWidth, c.source.left, sourceWidth);
            const int row = Under(y, c.dest.top, destHeight, c.source.top, sourceHeight);
            expected = Converted(from.At(column, row), c.from, c.to);
          }
          if (to.At(x, y) != expected) {
            ++wrong;
            ADD_FAILURE() << c.what << ": pixel " << x << "," << y << " is " << std::hex << to.At(x, y) << ", not "
                          << expected;
          }
        }
      }
    }
  }
}

}  // namespace
