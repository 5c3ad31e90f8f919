// Test-only seam of the DirectDraw layer: make a chosen call fail with a chosen result, and count the
// objects still alive, so that tests can prove every set-up failure path and every release; and count
// presentations, which paint no widget, for benchmarks.
// Nothing here changes behaviour until a test arms a failure.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include "platform/win32/win32_types.h"

namespace platform::testing {

// The DirectDraw calls that can be made to fail.
enum class DDrawCall {
  Create,               // DirectDrawCreate
  SetCooperativeLevel,  // IDirectDraw
  SetDisplayMode,
  CreateSurface,
  CreateClipper,
  GetAttachedSurface,  // IDirectDrawSurface
  SetClipper,
  Lock,
  GetDC,
  Blt,
  Flip,
  SetHWnd,  // IDirectDrawClipper
};

// The nth call of `call` from now on (1 = the next one) returns `result` and does nothing else; its
// output pointer, if any, is set to null. `result` must be a failure. One armed failure per call;
// arming again replaces it. Other calls run normally.
void FailDDrawCall(DDrawCall call, int nth, HRESULT result);

// Disarms every pending failure.
void ClearDDrawFailures();

// Objects alive right now, over all DirectDraw objects.
int LiveDirectDrawObjects();
int LiveDirectDrawSurfaces();
int LiveDirectDrawClippers();

// Pictures presented into windows so far (blits onto a windowed primary, flips, full-screen updates).
long PresentedFrames();

}  // namespace platform::testing
