// libFuzzer target over the BMP decoder alone (bmp_decode.h): the input, read from memory, decoded as
// a picture and again in surface form. Besides the sanitizers it checks what the loader relies on: a
// picture only from a file whose headers pass their check, of exactly their size, XRGB8888 or 8-bit
// with a palette; in surface form, memory of the picture's size with 0 in every top byte, and no
// memory handed out for a file refused.
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "fuzz/decoder_fuzzing.h"
#include "platform/gdi/internal/bmp_decode.h"
#include "platform/gdi/internal/bmp_header.h"

namespace gdi = platform::gdi;
using decoder_fuzzing::Expect;
using decoder_fuzzing::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<gdi::BmpLayout> layout =
      gdi::CheckBmpHeaders(std::span(data, std::min(size, gdi::kBmpHeadBytes)), size);
  if (layout && std::uint64_t(layout->width) * std::uint64_t(layout->height) > decoder_fuzzing::kMostPixels) return 0;

  for (const bool surfaceForm : {false, true}) {
    decoder_fuzzing::Input input(data, size);
    platform::SurfaceForm form;
    const QImage picture = gdi::DecodeBmp(input.device, surfaceForm ? &form : nullptr);
    if (picture.isNull()) {
      Expect("surface form of a file refused", 0, static_cast<bool>(form.memory));
      continue;
    }
    if (!layout) Fail("a picture from headers their check refuses", 0, 1);
    Expect("width", layout->width, picture.width());
    Expect("height", layout->height, picture.height());
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_Indexed8) {
      Fail("format (XRGB8888 or 8-bit)", QImage::Format_RGB32, picture.format());
    }
    if (!form.memory) continue;
    decoder_fuzzing::ExpectSurfaceFormOf(picture, form);
    const auto* pixel = reinterpret_cast<const std::uint32_t*>(form.memory.ReadableBits());
    for (std::size_t i = 0; i < std::size_t(form.width) * std::size_t(form.height); ++i) {
      Expect("a surface's top byte", 0, pixel[i] >> 24);
    }
  }
  return 0;
}
