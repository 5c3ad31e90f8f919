// libFuzzer target over the decoders of files of frames (animation_file.h): GIF, WebP and animated PNG,
// read from memory frame after frame up to the frame limit. Besides the sanitizers it checks what the
// viewer relies on: every frame is a bitmap of the canvas the file announced, no more frames than the
// limit and the file hold, and nothing is read after the end. In fuzzing builds an animated PNG's chunk
// checksums are not checked, so that mutations reach its frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/decoder_fuzzing.h"
#include "platform/gdi/animation_file.h"
#include "platform/gdi/gdi.h"

using decoder_fuzzing::Expect;

namespace {
constexpr UINT kFrameLimit = 100;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ANIMATIONINFO info;
  BOOL still = FALSE;
  std::string reason;
  HANIMATION animation = OpenAnimationMemory(data, size, kFrameLimit, &info, &still, &reason);
  if (animation == nullptr) return 0;
  Expect("an opened file is no still picture", FALSE, still);
  // A small file may announce a canvas of the loader's largest size, whose frames alone take
  // seconds under the sanitizers.
  if (std::uint64_t(info.width) * std::uint64_t(info.height) > decoder_fuzzing::kMostPixels) {
    CloseAnimationFile(animation);
    return 0;
  }

  UINT read = 0;
  for (;;) {
    UINT milliseconds = 0;
    reason.clear();
    HBITMAP frame = ReadAnimationFrame(animation, &milliseconds, &reason);
    if (frame == nullptr) break;
    ++read;
    BITMAP bitmap{};
    Expect("GetObjectA's bytes", sizeof bitmap, GetObjectA(static_cast<HGDIOBJ>(frame), sizeof bitmap, &bitmap));
    Expect("frame's width is the canvas's", info.width, bitmap.bmWidth);
    Expect("frame's height is the canvas's", info.height, bitmap.bmHeight);
    DeleteObject(static_cast<HGDIOBJ>(frame));
  }
  Expect("frames read within the limit", 1, read <= kFrameLimit && read <= info.frames);
  UINT milliseconds = 0;
  Expect("nothing is read after the end", 0, ReadAnimationFrame(animation, &milliseconds, &reason) != nullptr);
  CloseAnimationFile(animation);
  return 0;
}
