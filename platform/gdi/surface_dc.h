// Inside the platform only: device contexts over surface memory, for DirectDraw's GetDC.
// The memory stays the surface's; the device context draws straight into it in its pixel format.
#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

namespace platform {

struct SurfaceMemory {
  std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;          // bytes per row, a multiple of 4
  int bitsPerPixel = 32;  // 16 (RGB565) or 32 (XRGB8888)
};

HDC CreateSurfaceDC(const SurfaceMemory& memory);
void DestroySurfaceDC(HDC dc);

}  // namespace platform
