// Test-only seam of the drawing services: count the handles still valid and the device contexts that
// surfaces hold back, make CreateCompatibleDC fail, and steer and watch the decoding ahead, so that
// tests can prove every release and every path of a set decoded ahead.
// Nothing here changes behaviour until a test sets it.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstdint>
#include <optional>

namespace platform::testing {

// How many bitmaps, fonts and device contexts have valid handles now (a surface's own device context
// only while the surface lends it out).
int LiveGdiHandles();

// How many device contexts surfaces keep held back between their GetDC calls.
int HeldSurfaceDCs();

// While set, CreateCompatibleDC fails.
void SetCreateCompatibleDCFails(bool fails);

// While set, sets of fewer bytes than this are not decoded ahead, instead of 8 MB.
void SetSmallBitmapSetBytes(std::optional<std::uint64_t> bytes);
// Waits until the workers have decoded every file they may go ahead to now.
void WaitForBitmapDecodeAhead();
// Whole copies of a bitmap that handed its surface form over instead of copying, so far.
long SurfaceFormsHandedOver();

}  // namespace platform::testing
