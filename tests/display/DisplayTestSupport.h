// A DirectDraw display for the display-layer tests: windowed (XRGB8888 surfaces), or exclusive full
// screen at 640 x 480 x 16 on a plain widget (RGB565 surfaces). Surfaces made here are released with it.
#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

#include "display/OffscreenSurface.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win32/internal/window_qt.h"

namespace display_test {

class TestDisplay {
 public:
  explicit TestDisplay(int bitsPerPixel) {
    m_handle.window = &m_widget;
    m_handle.client = &m_widget;
    if (FAILED(DirectDrawCreate(nullptr, &m_directDraw, nullptr))) return;
    if (bitsPerPixel == 16) {
      m_ready = SUCCEEDED(m_directDraw->SetCooperativeLevel(&m_handle, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) &&
                SUCCEEDED(m_directDraw->SetDisplayMode(640, 480, 16));
    } else {
      m_ready = SUCCEEDED(m_directDraw->SetCooperativeLevel(&m_handle, DDSCL_NORMAL));
    }
  }
  ~TestDisplay() {
    for (IDirectDrawSurface* surface : m_surfaces) surface->Release();
    if (m_directDraw != nullptr) m_directDraw->Release();
  }
  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;

  bool ready() const { return m_ready; }
  IDirectDraw* directDraw() const { return m_directDraw; }

  // An off-screen surface in the display's format, zeroed; null on failure.
  IDirectDrawSurface* Surface(int width, int height) {
    DDSURFACEDESC desc = OffscreenSurfaceDesc(width, height);
    IDirectDrawSurface* surface = nullptr;
    if (FAILED(m_directDraw->CreateSurface(&desc, &surface, nullptr))) return nullptr;
    m_surfaces.push_back(surface);
    return surface;
  }

  // Hands a surface that someone else made to the display, to be released with it.
  IDirectDrawSurface* Keep(IDirectDrawSurface* surface) {
    if (surface != nullptr) m_surfaces.push_back(surface);
    return surface;
  }

 private:
  QWidget m_widget;
  HWND__ m_handle;
  IDirectDraw* m_directDraw = nullptr;
  bool m_ready = false;
  std::vector<IDirectDrawSurface*> m_surfaces;
};

// The surface's pixels as stored, read through a lock: one entry per pixel, row by row.
struct Pixels {
  int width = 0;
  int height = 0;
  int bits = 0;
  std::vector<std::uint32_t> values;
  std::uint32_t at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

inline Pixels ReadPixels(IDirectDrawSurface* surface) {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  Pixels pixels;
  if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return pixels;
  pixels.width = static_cast<int>(desc.dwWidth);
  pixels.height = static_cast<int>(desc.dwHeight);
  pixels.bits = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount);
  for (int y = 0; y < pixels.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * desc.lPitch;
    for (int x = 0; x < pixels.width; ++x) {
      pixels.values.push_back(pixels.bits == 16 ? reinterpret_cast<const std::uint16_t*>(row)[x]
                                                : reinterpret_cast<const std::uint32_t*>(row)[x]);
    }
  }
  surface->Unlock(nullptr);
  return pixels;
}

// 0xRRGGBB as GDI stores it on the display: RGB565, or XRGB8888 with the top byte 0.
inline std::uint32_t Encode(std::uint32_t rgb, int bits) {
  if (bits == 16) return ((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F);
  return rgb;
}

}  // namespace display_test
