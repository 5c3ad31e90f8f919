// Inside the drawing services only: the writers of each export format behind one interface, for
// animation_export.cpp to drive and for a fuzzer to reach without the handle.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <memory>
#include <string>

#include "platform/gdi/animation_export.h"
#include "platform/gdi/internal/png_encode.h"

namespace platform::gdi {

class AnimationEncoder {
 public:
  virtual ~AnimationEncoder() = default;
  // The next frame, the canvas's size; false with `reason` when it cannot be written.
  virtual bool Add(const RgbaPixels& frame, unsigned milliseconds, std::string& reason) = 0;
  // After one frame at least: completes the files and puts them in place, and says what was written
  // (`files`, `bytes` and the timing; the caller counts the frames).
  virtual bool Finish(ANIMATIONEXPORTRESULT& result, std::string& reason) = 0;
};

// Each writes to `path` the canvas of `options`, which the caller has checked. Null with `reason`
// when the file cannot be made.
std::unique_ptr<AnimationEncoder> MakeGifEncoder(const std::string& path, const ANIMATIONEXPORTOPTIONS& options,
                                                 std::string& reason);
std::unique_ptr<AnimationEncoder> MakeWebPEncoder(const std::string& path, const ANIMATIONEXPORTOPTIONS& options,
                                                  std::string& reason);
std::unique_ptr<AnimationEncoder> MakeApngEncoder(const std::string& path, const ANIMATIONEXPORTOPTIONS& options,
                                                  std::string& reason);
std::unique_ptr<AnimationEncoder> MakeSheetEncoder(const std::string& path, const ANIMATIONEXPORTOPTIONS& options,
                                                   std::string& reason);
std::unique_ptr<AnimationEncoder> MakeFrameFilesEncoder(const std::string& path,
                                                        const ANIMATIONEXPORTOPTIONS& options, std::string& reason);

}  // namespace platform::gdi
