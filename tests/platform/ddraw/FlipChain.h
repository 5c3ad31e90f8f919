// A flip chain for tests: the primary surface of an exclusive full-screen DirectDraw object with two
// back buffers, and the first back buffer.
#pragma once

#include <gtest/gtest.h>

#include "platform/ddraw/ddraw.h"

namespace flip_chain {

struct FlipChain {
  IDirectDrawSurface* front = nullptr;  // null when the chain could not be made
  IDirectDrawSurface* back = nullptr;
};

// The cooperative level (and display mode, if any) must be set already.
inline FlipChain Make(IDirectDraw* directDraw) {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  desc.dwBackBufferCount = 2;
  FlipChain chain;
  EXPECT_EQ(directDraw->CreateSurface(&desc, &chain.front, nullptr), DD_OK);
  if (chain.front == nullptr) return chain;
  DDSCAPS caps{DDSCAPS_BACKBUFFER};
  EXPECT_EQ(chain.front->GetAttachedSurface(&caps, &chain.back), DD_OK);
  if (chain.back == nullptr) chain.front = nullptr;
  return chain;
}

}  // namespace flip_chain
