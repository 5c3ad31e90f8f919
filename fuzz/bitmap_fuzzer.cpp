// libFuzzer target over the program's one file-reading path, as the open command takes it: the input is
// written to a file, read by LoadImageA (as a BMP or, by its signature, a PNG), then loaded by
// CSurfaceLoader into an off-screen surface of a 16-bit (full-screen) and of a 32-bit (windowed)
// display, whose size and colour key are read back.
// Needs Qt on the offscreen platform and a window for the full-screen mode. Besides the sanitizers it
// checks what the viewer relies on: a bitmap has a positive size, a surface is exactly the bitmap's
// size in the display's format, its colour key is black's value 0 (none for a picture with
// transparency of its own), and finding the key leaves pixel (0, 0) as the picture had it. tests/display/FuzzRegressionTest.cpp checks the same on kept inputs.
// It does not compare decoded pixels with a reference; the conformance tests do that.
#include <QApplication>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "display/SurfaceLoader.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/bitmap_file_info.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/internal/win32_testing.h"
#include "platform/win32/internal/window_qt.h"

namespace {

[[noreturn]] void Fail(const char* what, long long expected, long long actual) {
  std::fprintf(stderr, "bitmap_fuzzer: %s: expected %lld, got %lld\n", what, expected, actual);
  std::abort();
}

void Expect(const char* what, long long expected, long long actual) {
  if (expected != actual) Fail(what, expected, actual);
}

// One display, set up once for the whole run: a windowed one keeps the desktop's 32-bit format, a
// full-screen one switches its window to the 16-bit mode.
struct Display {
  LPDIRECTDRAW directDraw = nullptr;
  DWORD bitsPerPixel = 0;
};

struct Harness {
  int argc = 1;
  char name[16] = "bitmap_fuzzer";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
  QWidget fullScreenWindow;
  HWND__ fullScreenHandle;
  Display windowed;
  Display fullScreen;
  std::filesystem::path folder;
  std::string file;

  Harness() : app(std::make_unique<QApplication>(argc, argv)) {
    // Load failures are reported to the debugger output; a fuzz run makes thousands of them.
    platform::testing::SetDebugOutputSink([](const std::string&) {});

    fullScreenHandle.window = &fullScreenWindow;
    fullScreenHandle.client = &fullScreenWindow;
    if (FAILED(DirectDrawCreate(nullptr, &windowed.directDraw, nullptr)) ||
        FAILED(DirectDrawCreate(nullptr, &fullScreen.directDraw, nullptr)) ||
        FAILED(fullScreen.directDraw->SetCooperativeLevel(&fullScreenHandle, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) ||
        FAILED(fullScreen.directDraw->SetDisplayMode(640, 480, 16))) {
      std::fprintf(stderr, "bitmap_fuzzer: the displays could not be set up\n");
      std::abort();
    }
    windowed.bitsPerPixel = 32;
    fullScreen.bitsPerPixel = 16;

    std::string pattern = (std::filesystem::temp_directory_path() / "vanto-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("bitmap_fuzzer: mkdtemp");
      std::abort();
    }
    folder = pattern;
    file = (folder / "input.bmp").string();
  }

  ~Harness() {
    windowed.directDraw->Release();
    fullScreen.directDraw->Release();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

Harness* harness = nullptr;

void RemoveHarness() {
  delete harness;
  harness = nullptr;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream out(harness->file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    std::fprintf(stderr, "bitmap_fuzzer: cannot write %s\n", harness->file.c_str());
    std::abort();
  }
}

// Loads the file onto one display and checks the surface against the bitmap's size.
void LoadOnto(const Display& display, const BITMAP* bitmap) {
  CSurfaceLoader loader;
  LPDIRECTDRAWSURFACE surface = loader.LoadSurface(display.directDraw, harness->file.c_str());
  if (surface == nullptr) return;
  if (bitmap == nullptr) Fail("a surface from a file that LoadImageA refused", 0, 1);

  Expect("surface width", bitmap->bmWidth, loader.GetSurfaceWidth(surface));
  Expect("surface height", bitmap->bmHeight, loader.GetSurfaceHeight(surface));
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  Expect("GetSurfaceDesc", DD_OK, surface->GetSurfaceDesc(&desc));
  const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
  Expect("bits per pixel", display.bitsPerPixel, bits);

  // A picture with transparency of its own has no colour key; any other gets black's.
  const bool keyed = (desc.dwFlags & DDSD_CKSRCBLT) != 0;
  Expect("keyed unless the file has transparency", BitmapFileHasTransparency(harness->file.c_str()) == FALSE, keyed);
  if (!keyed) {
    surface->Release();
    return;
  }
  // The key that loading set: one value, the surface's own for black, which is 0 in its colour bits.
  const DWORD key = desc.ddckCKSrcBlt.dwColorSpaceLowValue;
  Expect("colour key range", key, desc.ddckCKSrcBlt.dwColorSpaceHighValue);
  Expect("black's key value", 0, key & (bits == 16 ? 0xFFFFFFFFu : 0x00FFFFFFu));
  const DWORD before = loader.MatchColor(surface, CLR_INVALID);
  Expect("the key found again", key, loader.MatchColor(surface, RGB(0, 0, 0)));
  Expect("pixel (0, 0) after finding the key", before, loader.MatchColor(surface, CLR_INVALID));

  surface->Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  harness = new Harness;
  std::atexit(RemoveHarness);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteInput(data, size);

  BITMAP info{};
  const BITMAP* bitmap = nullptr;
  if (HANDLE handle = LoadImageA(nullptr, harness->file.c_str(), IMAGE_BITMAP, 0, 0,
                                 LR_LOADFROMFILE | LR_CREATEDIBSECTION)) {
    Expect("GetObjectA's bytes", sizeof info, GetObjectA(static_cast<HGDIOBJ>(handle), sizeof info, &info));
    if (info.bmWidth <= 0 || info.bmHeight <= 0) Fail("a bitmap of positive size", 1, 0);
    bitmap = &info;
    DeleteObject(static_cast<HGDIOBJ>(handle));
  }

  LoadOnto(harness->fullScreen, bitmap);
  LoadOnto(harness->windowed, bitmap);
  return 0;
}
