// The description that asks DirectDraw for an off-screen surface of a size, in the display's pixel
// format: the back surface, the backdrop and every loaded sprite are made from it.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/win32/win32_types.h"

inline DDSURFACEDESC OffscreenSurfaceDesc(LONG width, LONG height) {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = static_cast<DWORD>(width);
  desc.dwHeight = static_cast<DWORD>(height);
  return desc;
}
