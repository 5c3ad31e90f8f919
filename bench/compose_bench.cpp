// Prints how fast frames are composed the way the viewer composes them, against the bare ceiling of
// the same work done with plain memory operations. A frame: ClearBackSurface, one 64 x 64 sprite
// through BltClipped, the 19 overlay texts through COverlayFont::PutText on the back surface's device
// context, and Present into a 638 x 456 client area on the offscreen platform. The ceiling: a memset
// of the back surface, the sprite's rows copied in, and a nearest-neighbour copy of the frame into a
// 638 x 456 buffer. It also counts heap allocations per composed frame, by standing in for malloc,
// which a sanitizer build cannot. Figures only; it never passes or fails.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/frame_stage.h"
#include "bench/viewer_frame.h"

namespace {

long g_allocations = 0;
bool g_counting = false;

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* malloc(std::size_t size) {
  if (g_counting) ++g_allocations;
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  if (g_counting) ++g_allocations;
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
  if (g_counting) ++g_allocations;
  return __libc_realloc(pointer, size);
}
}
constexpr bool kCountsAllocations = true;
#else
constexpr bool kCountsAllocations = false;
#endif

namespace {

constexpr int kClientWidth = 638;
constexpr int kClientHeight = 456;
constexpr int kSprite = 64;
constexpr double kSeconds = 2.0;

// The viewer's overlay while a set of 24 sprites plays, with "No Sprite Load..." too, so that all 19
// texts are drawn.
constexpr auto kTexts =
    viewer_frame::OverlayTexts({"/home/user/sprites/walk/walk_0017.bmp", "64", "64", "24", false});

struct Rates {
  double compose;
  double ceiling;
};

// Runs both kinds of frame in alternating batches for about kSeconds each, after a warm-up, so that
// a busy machine slows both alike; frames per second of each.
template <typename Compose, typename Ceiling>
Rates MeasureBoth(Compose compose, Ceiling ceiling) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < 100; ++i) compose();
  for (int i = 0; i < 100; ++i) ceiling();
  double composeSeconds = 0;
  double ceilingSeconds = 0;
  long batches = 0;
  while (composeSeconds + ceilingSeconds < 2 * kSeconds) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < 50; ++i) compose();
    Clock::time_point middle = Clock::now();
    for (int i = 0; i < 50; ++i) ceiling();
    composeSeconds += std::chrono::duration<double>(middle - start).count();
    ceilingSeconds += std::chrono::duration<double>(Clock::now() - middle).count();
    ++batches;
  }
  return {batches * 50 / composeSeconds, batches * 50 / ceilingSeconds};
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);

  const std::vector<std::uint32_t> spritePixels(kSprite * kSprite, 0x5A5A5A5Au);
  viewer_frame::Stage stage;
  if (!stage.Open(kClientWidth, kClientHeight, kSprite, kSprite, spritePixels)) return 1;
  CDisplayScreen& screen = stage.screen;

  auto composeFrame = [&] { viewer_frame::ComposeFrame(screen, stage.sprite, kSprite, kSprite, stage.font, kTexts); };
  // The ceiling works on the same memory: the back surface and a client-sized picture.
  screen.LockBackSurface();
  auto* back = static_cast<std::uint8_t*>(screen.m_desc.lpSurface);
  const std::size_t pitch = static_cast<std::size_t>(screen.m_desc.lPitch);
  screen.UnlockBackSurface();
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(kClientWidth) * kClientHeight);
  std::vector<int> columns(kClientWidth);
  for (int x = 0; x < kClientWidth; ++x) columns[x] = (2 * x + 1) * 640 / (2 * kClientWidth);
  auto ceilingFrame = [&] {
    std::memset(back, 0, pitch * 480);
    for (int y = 0; y < kSprite; ++y) {
      std::memcpy(back + (208 + y) * pitch + 288 * 4, &spritePixels[y * kSprite], kSprite * 4);
    }
    for (int y = 0; y < kClientHeight; ++y) {
      const auto* in = reinterpret_cast<const std::uint32_t*>(back + (2 * y + 1) * 480 / (2 * kClientHeight) * pitch);
      std::uint32_t* out = &shown[static_cast<std::size_t>(y) * kClientWidth];
      for (int x = 0; x < kClientWidth; ++x) out[x] = in[columns[x]] | 0xFF000000u;
    }
  };

  const Rates rates = MeasureBoth(composeFrame, ceilingFrame);
  const double compose = rates.compose;
  const double ceiling = rates.ceiling;
  g_counting = true;
  for (int i = 0; i < 100; ++i) composeFrame();
  g_counting = false;

  if (shown[kClientWidth * 200 + 300] != 0xFF5A5A5Au) std::printf("ceiling copy went wrong\n");

  std::printf("compose: %.0f us per frame; ceiling: %.0f us per frame\n", 1e6 / compose, 1e6 / ceiling);
  if (kCountsAllocations) std::printf("compose: %.2f heap allocations per frame\n", g_allocations / 100.0);
  std::printf("compose: %.0f frames/s, ceiling %.0f frames/s, ratio %.2f\n", compose, ceiling, compose / ceiling);
  return 0;
}
