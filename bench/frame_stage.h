// What the frame benchmarks compose on: a window whose client area has the given size, the display
// screen in it at 640 x 480 in windowed mode, the overlay font, and one 32-bit sprite surface holding
// the given pixels. Everything goes with the stage.
#pragma once

#include <QApplication>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "display/DisplayScreen.h"
#include "display/OverlayFont.h"
#include "platform/win32/internal/window_qt.h"
#include "tests/platform/ddraw/OffScreenSurface.h"

namespace viewer_frame {

class Stage {
 public:
  Stage() = default;
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;
  ~Stage() {
    font.DeleteOverlayFont();
    if (sprite != nullptr) sprite->Release();
    screen.ReleaseAll();
  }

  // False, after saying what is missing, when any part cannot be had. The sprite's pixels are XRGB,
  // row after row.
  bool Open(int clientWidth, int clientHeight, int spriteWidth, int spriteHeight,
            const std::vector<std::uint32_t>& spritePixels) {
    handle.window = &window;
    auto* client = new platform::ClientArea(&window);
    handle.client = client;
    client->setGeometry(0, 0, clientWidth, clientHeight);
    window.resize(clientWidth, clientHeight);
    window.show();
    for (int i = 0; i < 50; ++i) QApplication::processEvents();

    if (screen.Init(&handle, 640, 480, MODE_WINDOWED) == 0) return Missing("display");
    if (font.CreateOverlayFont(16, 0) == 0) return Missing("overlay font");
    sprite = surface_pixels::MakeOffScreen(screen.GetDirectDraw(), spriteWidth, spriteHeight, 32);
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    if (sprite == nullptr || FAILED(sprite->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
      return Missing("sprite surface");
    }
    for (int y = 0; y < spriteHeight; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * desc.lPitch,
                  &spritePixels[static_cast<std::size_t>(y) * spriteWidth], static_cast<std::size_t>(spriteWidth) * 4);
    }
    sprite->Unlock(nullptr);
    return true;
  }

  HWND__ handle;
  QWidget window;
  CDisplayScreen screen;
  COverlayFont font;
  LPDIRECTDRAWSURFACE sprite = nullptr;

 private:
  static bool Missing(const char* what) {
    std::printf("no %s\n", what);
    return false;
  }
};

}  // namespace viewer_frame
