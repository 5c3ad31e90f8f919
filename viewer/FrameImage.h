// A frame's pixels as its surface stores them, read in place through a lock: each pixel's stored
// value, whether it is shown (its alpha, or for a frame without alpha whether it is the colour key)
// and its RGBA. The checks read frames only through this, so that their arithmetic runs as well on
// pixels that a test lays out in memory.
#pragma once

#include <cstring>

#include "platform/ddraw/ddraw.h"
#include "platform/win32/win32_types.h"

// Stored channels: in a frame with alpha the colour is the picture over black (premultiplied).
struct PixelRgba {
  BYTE r = 0;
  BYTE g = 0;
  BYTE b = 0;
  BYTE a = 0;
  bool operator==(const PixelRgba&) const = default;
};

struct FrameImage {
  LONG width = 0;
  LONG height = 0;
  const BYTE* bits = nullptr;  // row 0's first pixel
  LONG pitch = 0;              // bytes from one row to the next
  LONG bytesPerPixel = 4;      // 4 (XRGB8888 or ARGB8888) or 2 (RGB565)
  DWORD alphaMask = 0;         // 0 for a frame without alpha
  LONG keyed = 0;              // 1 when the frame has a colour key: then `key` is its value
  DWORD key = 0;

  LONG Contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < width && y < height ? 1 : 0; }
  DWORD Value(LONG x, LONG y) const {
    DWORD value = 0;
    std::memcpy(&value, bits + static_cast<std::ptrdiff_t>(y) * pitch + x * bytesPerPixel,
                static_cast<std::size_t>(bytesPerPixel));
    return value;
  }
  DWORD ColourBits() const { return bytesPerPixel == 2 ? 0xFFFF : 0xFFFFFF; }
  // 1 when (x, y) is the colour key of a frame that shows by its colour key (one without alpha).
  LONG Keyed(LONG x, LONG y) const {
    return alphaMask == 0 && keyed == 1 && (Value(x, y) & ColourBits()) == (key & ColourBits()) ? 1 : 0;
  }
  // 1 when the pixel shows over a background: not keyed, and not of alpha 0.
  LONG Shown(LONG x, LONG y) const {
    if (alphaMask != 0) return (Value(x, y) & alphaMask) != 0 ? 1 : 0;
    return Keyed(x, y) == 1 ? 0 : 1;
  }
  PixelRgba Rgba(LONG x, LONG y) const;
};

// The surface locked for reading, described as a frame image; the lock is held until CloseFrameImage.
// FALSE, nothing held, when the surface is missing, can't be locked or has another pixel size.
BOOL OpenFrameImage(LPDIRECTDRAWSURFACE surface, FrameImage& image);
void CloseFrameImage(LPDIRECTDRAWSURFACE surface);
