// Prints what drawing the 19 overlay lines costs per frame on 32- and 16-bit surface memory: time,
// and heap allocations per frame and per text once the buffers have grown. Figures only; it never
// passes or fails. Allocations are counted by standing in for malloc, which a sanitizer build cannot.
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/OverlayFont.h"
#include "platform/gdi/surface_dc.h"

namespace {

// Shared by the allocation functions below and Measure: they add to it only while g_counting is
// set, so Measure zeroes it and raises the flag around just the calls it wants counted.
long g_allocations = 0;
bool g_counting = false;

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
// The C library's own entry points. The replacements forward to these, since calling malloc from
// within malloc would recurse without end.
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
// Counts once per call, even when the block could grow in place.
void* realloc(void* pointer, std::size_t size) {
  if (g_counting) ++g_allocations;
  return __libc_realloc(pointer, size);
}
}
constexpr bool kCounts = true;
#else
constexpr bool kCounts = false;
#endif

namespace {

// Labels and values alternate, because the drawing loop takes the column from the index's parity.
const char* const kLines[19] = {
    "File Name",
    "/home/user/sprites/walk/walk_0017.bmp",
    "Sprite Width",
    "64",
    "Sprite Height",
    "48",
    "File Count",
    "24",
    "Frame Number",
    "17",
    "Frame Count",
    "24",
    "Sprite Number",
    "17",
    "Frame Delay",
    "30",
    "FPS",
    "1234.5",
    "Space : Pause/Play   Left/Right : Step",
};

void Measure(int bitsPerPixel, COverlayFont& font) {
  // Bytes per row: 2560 at 32 bits, 1280 at 16.
  const int pitch = 640 * bitsPerPixel / 8;
  std::vector<std::uint8_t> memory(static_cast<std::size_t>(pitch) * 480);
  const platform::SurfaceMemory surface{memory.data(), 640, 480, pitch, bitsPerPixel};
  auto frame = [&] {
    HDC dc = platform::CreateSurfaceDC(surface);
    for (int i = 0; i < 19; ++i) font.PutText(dc, (i % 2) * 160 + 10, (i / 2) * 20 + 10, kLines[i], 0);
    platform::DestroySurfaceDC(dc);
  };
  for (int i = 0; i < 50; ++i) frame();  // let buffers and caches settle

  constexpr int kFrames = 2000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) frame();
  const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();

  HDC dc = platform::CreateSurfaceDC(surface);
  font.PutText(dc, 0, 0, kLines[0], 0);  // the context's painter is begun
  g_allocations = 0;
  g_counting = true;
  // All 100 texts share one open context, so its creation is left out of the per-text figure.
  for (int i = 0; i < 100; ++i) font.PutText(dc, 10, 10, kLines[i % 19], 0);
  g_counting = false;
  // Saved here because the counter is reused for the whole frame, which does include creating and
  // destroying its context.
  const long perText = g_allocations;
  platform::DestroySurfaceDC(dc);
  g_allocations = 0;
  g_counting = true;
  frame();
  g_counting = false;

  std::printf("%2d-bit: %7.1f us per frame of 19 texts", bitsPerPixel, micros / kFrames);
  if (kCounts) {
    std::printf(", %ld allocations per frame, %.2f per text within a frame\n", g_allocations, perText / 100.0);
  } else {
    std::printf(" (allocations not counted in a sanitizer build)\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QGuiApplication, which picks its platform plugin on construction. A value
  // already set is kept.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  COverlayFont font;
  if (font.CreateOverlayFont(16, 0) == 0) {
    std::printf("no overlay font\n");
    return 1;
  }
  Measure(32, font);
  Measure(16, font);
  font.DeleteOverlayFont();
  return 0;
}
