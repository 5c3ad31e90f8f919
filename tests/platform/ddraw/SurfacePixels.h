// Reading and writing single pixels of a DirectDraw surface through Lock, in the surface's own
// format (16 or 32 bits), for tests that check blits pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "tests/platform/ddraw/OffScreenSurface.h"

namespace surface_pixels {

struct Size {
  int width = 0;
  int height = 0;
  int bits = 0;
};

inline DDSURFACEDESC Locked(IDirectDrawSurface* surface) {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  return desc;
}

inline DWORD Read(const DDSURFACEDESC& desc, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * desc.lPitch;
  if (desc.ddpfPixelFormat.dwRGBBitCount == 16) {
    std::uint16_t value;
    std::memcpy(&value, row + 2 * x, 2);
    return value;
  }
  std::uint32_t value;
  std::memcpy(&value, row + 4 * x, 4);
  return value;
}

inline void Write(const DDSURFACEDESC& desc, int x, int y, DWORD value) {
  auto* row = static_cast<std::uint8_t*>(desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * desc.lPitch;
  if (desc.ddpfPixelFormat.dwRGBBitCount == 16) {
    const auto narrow = static_cast<std::uint16_t>(value);
    std::memcpy(row + 2 * x, &narrow, 2);
  } else {
    std::memcpy(row + 4 * x, &value, 4);
  }
}

// Sets every pixel to pixel(x, y).
inline void Fill(IDirectDrawSurface* surface, const std::function<DWORD(int, int)>& pixel) {
  const DDSURFACEDESC desc = Locked(surface);
  for (DWORD y = 0; y < desc.dwHeight; ++y) {
    for (DWORD x = 0; x < desc.dwWidth; ++x) Write(desc, x, y, pixel(x, y));
  }
  surface->Unlock(nullptr);
}

inline DWORD At(IDirectDrawSurface* surface, int x, int y) {
  const DDSURFACEDESC desc = Locked(surface);
  const DWORD value = Read(desc, x, y);
  surface->Unlock(nullptr);
  return value;
}

// Calls visit(x, y, value) for every pixel.
inline void ForEach(IDirectDrawSurface* surface, const std::function<void(int, int, DWORD)>& visit) {
  const DDSURFACEDESC desc = Locked(surface);
  for (DWORD y = 0; y < desc.dwHeight; ++y) {
    for (DWORD x = 0; x < desc.dwWidth; ++x) visit(x, y, Read(desc, x, y));
  }
  surface->Unlock(nullptr);
}

// A DirectDraw object on the shared desktop, with no window; every surface must be gone afterwards.
class WindowlessDirectDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectDrawCreate(nullptr, &m_directDraw, nullptr), DD_OK);
    ASSERT_EQ(m_directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  }
  void TearDown() override {
    if (m_directDraw != nullptr) m_directDraw->Release();
    EXPECT_EQ(platform::testing::LiveDirectDrawSurfaces(), 0);
  }

  IDirectDraw* m_directDraw = nullptr;
};

}  // namespace surface_pixels
