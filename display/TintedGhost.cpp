// The tinted copy of a sprite: read pixel by pixel from the sprite's 16-bit or 32-bit memory, its
// transparency turned into alpha, its colour mixed half-way towards the tint as premultiplied ARGB.
#include "display/TintedGhost.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "display/OffscreenSurface.h"

namespace {

// A pixel of the sprite as straight 8-bit channels over black (premultiplied when it has alpha).
struct Channels {
  DWORD a, r, g, b;
};

// A null key means the sprite has no colour key. 16-bit pixels are taken as 5-6-5; in 32-bit ones
// an alpha channel takes precedence and the key is not consulted.
Channels Read(const std::uint8_t* at, const DDPIXELFORMAT& format, const DWORD* key) {
  if (format.dwRGBBitCount == 16) {
    std::uint16_t value = 0;
    std::memcpy(&value, at, sizeof value);
    if (key != nullptr && value == (*key & 0xFFFF)) return {0, 0, 0, 0};
    const DWORD r = value >> 11 & 0x1F;
    const DWORD g = value >> 5 & 0x3F;
    const DWORD b = value & 0x1F;
    // The top bits are repeated in the freed low bits so that full scale stays full: a 5-bit 31
    // gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
    return {255, r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
  }
  std::uint32_t value = 0;
  std::memcpy(&value, at, sizeof value);
  const bool alpha = (format.dwFlags & DDPF_ALPHAPIXELS) != 0;
  // The top byte is left out of the comparison because without alpha it holds no colour.
  if (!alpha && key != nullptr && (value & 0xFFFFFF) == (*key & 0xFFFFFF)) return {0, 0, 0, 0};
  return {alpha ? value >> 24 : 255, value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF};
}

}  // namespace

LONG CTintedGhost::Reserve(LPDIRECTDRAW directDraw, LONG width, LONG height) {
  // Both sides must fit. With 100 x 50 held, a request for 60 x 80 makes a new surface of exactly
  // 60 x 80, not 100 x 80.
  if (m_surface != nullptr && width <= m_width && height <= m_height) return 1;
  Release();
  DDSURFACEDESC desc = OffscreenSurfaceDesc(width, height);
  desc.dwFlags |= DDSD_PIXELFORMAT;
  desc.ddpfPixelFormat = {32, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
  if (directDraw == nullptr || FAILED(directDraw->CreateSurface(&desc, &m_surface, nullptr))) {
    m_surface = nullptr;
    return 0;
  }
  m_width = width;
  m_height = height;
  return 1;
}

LPDIRECTDRAWSURFACE CTintedGhost::Tint(LPDIRECTDRAW directDraw, LPDIRECTDRAWSURFACE sprite, COLORREF tint) {
  DDSURFACEDESC from{};
  from.dwSize = DDSURFACEDESC_SIZE;
  if (sprite == nullptr || FAILED(sprite->GetSurfaceDesc(&from))) return nullptr;
  const DWORD bits = from.ddpfPixelFormat.dwRGBBitCount;
  if (bits != 16 && bits != 32) return nullptr;
  // Copied out because the Lock below fills the same description again.
  const DWORD key = from.ddckCKSrcBlt.dwColorSpaceLowValue;
  const DWORD* keyed = (from.dwFlags & DDSD_CKSRCBLT) != 0 ? &key : nullptr;
  const auto width = static_cast<LONG>(from.dwWidth);
  const auto height = static_cast<LONG>(from.dwHeight);
  if (Reserve(directDraw, width, height) == 0) return nullptr;

  DDSURFACEDESC to{};
  to.dwSize = DDSURFACEDESC_SIZE;
  if (FAILED(m_surface->Lock(nullptr, &to, DDLOCK_WAIT, nullptr))) return nullptr;
  from.dwSize = DDSURFACEDESC_SIZE;
  if (FAILED(sprite->Lock(nullptr, &from, DDLOCK_WAIT, nullptr))) {
    m_surface->Unlock(nullptr);
    return nullptr;
  }
  const DWORD tints[] = {GetRValue(tint), GetGValue(tint), GetBValue(tint)};
  for (LONG y = 0; y < height; ++y) {
    // Rows are stepped by each surface's own pitch, since the scratch surface may be wider than
    // the sprite.
    const auto* in = static_cast<const std::uint8_t*>(from.lpSurface) + static_cast<std::ptrdiff_t>(y) * from.lPitch;
    auto* out = static_cast<std::uint8_t*>(to.lpSurface) + static_cast<std::ptrdiff_t>(y) * to.lPitch;
    for (LONG x = 0; x < width; ++x) {
      const Channels c = Read(in + x * (bits / 8), from.ddpfPixelFormat, keyed);
      // Half-way to the tint at the pixel's own opacity keeps every channel within its alpha.
      const auto mix = [&](DWORD channel, DWORD toward) { return (channel + toward * c.a / 255) / 2; };
      // With alpha 128, a channel of 100 and a tint of 255 give (100 + 128) / 2 = 114, within 128.
      // A keyed pixel stays 0 whatever the tint.
      const std::uint32_t value = c.a << 24 | mix(c.r, tints[0]) << 16 | mix(c.g, tints[1]) << 8 | mix(c.b, tints[2]);
      std::memcpy(out + x * 4, &value, sizeof value);
    }
  }
  sprite->Unlock(nullptr);
  m_surface->Unlock(nullptr);
  // No reference is added, and the next call overwrites or replaces this picture. Pixels beyond
  // the sprite's size may remain from an earlier, larger one.
  return m_surface;
}

void CTintedGhost::Release() {
  if (m_surface == nullptr) return;
  m_surface->Release();
  m_surface = nullptr;
  m_width = 0;
  m_height = 0;
}
