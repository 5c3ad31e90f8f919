// libFuzzer target over Qt's way of decoding PNG files (DecodePngWithQt, png_decode.h), which decides
// about every file the quick way declines: the input, read from memory, decoded as a picture and again
// in surface form, for any header within the loader's limits. Mutated with the PNG mutator
// (png_mutator.cpp), so that libpng's own checksum checks pass. Besides the sanitizers it checks: a
// picture of exactly the header's size, XRGB8888, 8-bit with a palette or premultiplied ARGB, whose
// channels are then at most their alpha; in surface form, a picture with transparency always in
// surface memory (an opaque one where it is read straight into it), none when not asked for, and no
// memory handed out for a file refused; and over the whole way a PNG goes (DecodePng), a reason for
// every file refused.
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "fuzz/decoder_fuzzing.h"
#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/png_decode.h"
#include "platform/gdi/internal/png_header.h"

namespace gdi = platform::gdi;
using decoder_fuzzing::Expect;
using decoder_fuzzing::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<gdi::PngLayout> layout = gdi::CheckPngHeader(std::span(data, std::min(size, gdi::kPngHeadBytes)));
  if (!layout || layout->width > gdi::kMaxBmpSide || layout->height > gdi::kMaxBmpSide ||
      std::uint64_t{layout->width} * layout->height > decoder_fuzzing::kMostPixels) {
    return 0;
  }
  for (const bool surfaceForm : {false, true}) {
    decoder_fuzzing::Input input(data, size);
    platform::SurfaceForm form;
    const QImage picture = gdi::DecodePngWithQt(input.device, *layout, surfaceForm ? &form : nullptr);
    if (picture.isNull()) {
      Expect("surface form of a file refused", 0, static_cast<bool>(form.memory));
      continue;
    }
    Expect("width", layout->width, picture.width());
    Expect("height", layout->height, picture.height());
    const bool transparent = picture.format() == QImage::Format_ARGB32_Premultiplied;
    if (!transparent && picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_Indexed8) {
      Fail("format (XRGB8888, 8-bit or premultiplied ARGB)", QImage::Format_RGB32, picture.format());
    }
    if (transparent) decoder_fuzzing::ExpectPremultiplied(picture);
    // Asked for, a picture with transparency always comes in surface form, an opaque one where it is
    // read straight into it; never when not asked for.
    if (!surfaceForm) Expect("surface form not asked for", 0, static_cast<bool>(form.memory));
    if (surfaceForm && transparent) Expect("surface form for a picture with transparency", 1, static_cast<bool>(form.memory));
    if (form.memory) decoder_fuzzing::ExpectSurfaceFormOf(picture, form);
  }
  // The whole way a PNG file goes, which hands what it declines to Qt's: the chunk walk first, and a
  // reason for every file it refuses.
  decoder_fuzzing::Input input(data, size);
  gdi::Refusal why = gdi::Refusal::None;
  const QImage picture = gdi::DecodePng(input.device, nullptr, &why);
  if (picture.isNull()) {
    Expect("a reason for a PNG refused", 1, why != gdi::Refusal::None);
  } else {
    Expect("no reason for a PNG decoded", 1, why == gdi::Refusal::None);
    Expect("width, the whole way", layout->width, picture.width());
    Expect("height, the whole way", layout->height, picture.height());
  }
  return 0;
}
