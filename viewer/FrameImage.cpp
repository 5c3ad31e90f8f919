// Reading a frame's surface as a frame image: its lock's description (size, pitch, pixel format and
// colour key), and one pixel's channels widened from RGB565 where the frame is 16-bit.
#include "viewer/FrameImage.h"

PixelRgba FrameImage::Rgba(LONG x, LONG y) const {
  const DWORD value = Value(x, y);
  if (bytesPerPixel == 2) {
    const auto widen = [](DWORD bits, int width) { return static_cast<BYTE>(bits << (8 - width) | bits >> (2 * width - 8)); };
    return {widen(value >> 11 & 0x1F, 5), widen(value >> 5 & 0x3F, 6), widen(value & 0x1F, 5), 255};
  }
  const BYTE alpha = alphaMask != 0 ? static_cast<BYTE>(value >> 24) : BYTE{255};
  return {static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value), alpha};
}

BOOL OpenFrameImage(LPDIRECTDRAWSURFACE surface, FrameImage& image) {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  if (surface == nullptr || FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return FALSE;
  const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
  if (bits != 16 && bits != 32) {
    surface->Unlock(nullptr);
    return FALSE;
  }
  image.width = static_cast<LONG>(desc.dwWidth);
  image.height = static_cast<LONG>(desc.dwHeight);
  image.bits = static_cast<const BYTE*>(desc.lpSurface);
  image.pitch = desc.lPitch;
  image.bytesPerPixel = static_cast<LONG>(bits / 8);
  image.alphaMask = (desc.ddpfPixelFormat.dwFlags & DDPF_ALPHAPIXELS) != 0 ? desc.ddpfPixelFormat.dwRGBAlphaBitMask : 0;
  image.keyed = (desc.dwFlags & DDSD_CKSRCBLT) != 0 ? 1 : 0;
  image.key = desc.ddckCKSrcBlt.dwColorSpaceLowValue;
  return TRUE;
}

void CloseFrameImage(LPDIRECTDRAWSURFACE surface) { surface->Unlock(nullptr); }
