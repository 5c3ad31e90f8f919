// Test-only seam of the drawing services: count the handles still valid and the device contexts that
// surfaces hold back, make CreateCompatibleDC fail, steer and watch the decoding ahead, and watch pixel
// memory (pixel_memory.h) or make it run out, so that tests can prove every release, every path of a
// set decoded ahead and every copy of shared pixels.
// Nothing here changes behaviour until a test sets it.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstddef>
#include <cstdint>
#include <optional>

struct HANIMATION__;

namespace platform::testing {

// How many bitmaps, fonts and device contexts have valid handles now (a surface's own device context
// only while the surface lends it out).
int LiveGdiHandles();

// How many device contexts surfaces keep held back between their GetDC calls.
int HeldSurfaceDCs();

// While set, CreateCompatibleDC fails.
void SetCreateCompatibleDCFails(bool fails);

// While set, sets of fewer bytes than this are not decoded ahead, instead of 8 MB; nor are animations
// whose frames come to fewer.
void SetSmallBitmapSetBytes(std::optional<std::uint64_t> bytes);
// Waits until the workers have decoded every file they may go ahead to now.
void WaitForBitmapDecodeAhead();
// Waits until the workers of this file of frames have done all they may do before its next frame is
// read.
void WaitForAnimationDecodeAhead(HANIMATION__* animation);
// While set, a picture whose frames are cut ahead (frames_cut_ahead.h) decodes in bands of this many
// rows instead of about 512 KB of them.
void SetFrameCutBandRows(std::optional<std::size_t> rows);
// Whole copies of a bitmap into a surface that shares the bitmap's picture instead of writing, so far.
long SurfaceFormsHandedOver();

// Blocks of pixel memory alive now, on any thread.
long LivePixelMemory();
// Copies that un-sharing has made so far.
long PixelMemoryCopies();
// While set, every allocation of pixel memory finds none.
void SetPixelMemoryRunsOut(bool runsOut);

}  // namespace platform::testing
