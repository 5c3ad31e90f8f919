// A plain off-screen DirectDraw surface of a given size and format, for the tests and the benchmarks
// that draw on one.
#pragma once

#include "platform/ddraw/ddraw.h"

namespace surface_pixels {

// A plain off-screen surface in the display's format (bits 0) or in RGB565 / XRGB8888 (16 / 32); null
// when it cannot be made.
inline IDirectDrawSurface* MakeOffScreen(IDirectDraw* directDraw, int width, int height, int bits = 0) {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = width;
  desc.dwHeight = height;
  if (bits != 0) {
    desc.dwFlags |= DDSD_PIXELFORMAT;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = bits;
    desc.ddpfPixelFormat.dwRBitMask = bits == 16 ? 0xF800 : 0xFF0000;
    desc.ddpfPixelFormat.dwGBitMask = bits == 16 ? 0x07E0 : 0x00FF00;
    desc.ddpfPixelFormat.dwBBitMask = bits == 16 ? 0x001F : 0x0000FF;
  }
  IDirectDrawSurface* surface = nullptr;
  return directDraw->CreateSurface(&desc, &surface, nullptr) == DD_OK ? surface : nullptr;
}

}  // namespace surface_pixels
