// Prints how long the presentation's scale takes on its own, into plain memory: the 640 x 480 picture
// at twice its size (1280 x 960, full screen at 1920 x 1080), the same into a picture of just that
// size written past the caches (as full screen goes to the X server), stretched over the whole
// 1920 x 1080, and scaled into the default 638 x 460 client area. Each after a warm-up, the median
// of batches.
// Figures only; it never passes or fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/ddraw/internal/ddraw_internal.h"

namespace {

using platform::ddraw::AllocatePixels;
using platform::ddraw::BlitPixels;
using platform::ddraw::BlitScratch;
using platform::ddraw::PitchFor;
using platform::ddraw::PixelFormat;
using platform::ddraw::PixelView;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBatch = 20;
constexpr int kBatches = 25;

struct Case {
  const char* what;
  int width;   // the destination picture
  int height;
  RECT dest;   // where the picture goes in it
  bool streamed;
};

// Microseconds per blit: the median over the batches.
double Measure(const PixelView& from, const PixelView& to, const RECT& dest, BlitScratch& scratch) {
  using Clock = std::chrono::steady_clock;
  const RECT source{0, 0, kWidth, kHeight};
  for (int i = 0; i < kBatch; ++i) BlitPixels(from, source, to, dest, dest, nullptr, scratch);
  std::vector<double> perBlit;
  for (int batch = 0; batch < kBatches; ++batch) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kBatch; ++i) BlitPixels(from, source, to, dest, dest, nullptr, scratch);
    perBlit.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kBatch);
  }
  std::nth_element(perBlit.begin(), perBlit.begin() + kBatches / 2, perBlit.end());
  return perBlit[kBatches / 2];
}

}  // namespace

int main() {
  platform::PixelMemory picture = AllocatePixels(PixelFormat::Xrgb8888, kWidth, kHeight);
  if (!picture) return 1;
  const PixelView from{picture.WritableBits(), kWidth, kHeight, PitchFor(PixelFormat::Xrgb8888, kWidth), PixelFormat::Xrgb8888};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto value = static_cast<std::uint32_t>(x << 16 | y << 8 | 0x40);
      std::memcpy(from.bits + static_cast<std::ptrdiff_t>(y) * from.pitch + 4 * x, &value, 4);
    }
  }
  const Case cases[] = {
      {"full screen, picture 2x (1280 x 960 in 1920 x 1080)", 1920, 1080, {320, 60, 1600, 1020}, false},
      {"full screen, picture 2x past the caches (1280 x 960 of its own)", 1280, 960, {0, 0, 1280, 960}, true},
      {"full screen, stretched (1920 x 1080)", 1920, 1080, {0, 0, 1920, 1080}, false},
      {"default client area (638 x 460)", 638, 460, {0, 0, 638, 460}, false},
  };
  BlitScratch scratch;
  for (const Case& shown : cases) {
    platform::PixelMemory memory = AllocatePixels(PixelFormat::Xrgb8888, shown.width, shown.height);
    if (!memory) return 1;
    const PixelView to{memory.WritableBits(), shown.width, shown.height, PitchFor(PixelFormat::Xrgb8888, shown.width),
                       PixelFormat::Xrgb8888, shown.streamed};
    const double micros = Measure(from, to, shown.dest, scratch);
    const double bytes = 4.0 * (shown.dest.right - shown.dest.left) * (shown.dest.bottom - shown.dest.top);
    std::printf("%s: %.0f us per blit, %.1f GB/s written\n", shown.what, micros, bytes / micros / 1e3);
  }
  return 0;
}
