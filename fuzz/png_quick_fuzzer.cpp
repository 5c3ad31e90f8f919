// libFuzzer target over the quick way of decoding PNG files (png_quick_decode.h): the input, read from
// memory, decoded as a picture and again in surface form, for any header within the loader's limits.
// Mutated with the PNG mutator (png_mutator.cpp), so that inputs get past the chunks' checksums and the
// zlib stream to the row filters. Besides the sanitizers it checks: a file declined leaves the device
// at its start; the quick way takes a file in surface form exactly when it takes it outside; what it
// makes outside surface form is exactly Qt's picture of the file (DecodePngWithQt); in surface form
// it is the same pixels, with 0 in the top byte of an opaque picture.
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "fuzz/decoder_fuzzing.h"
#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/png_decode.h"
#include "platform/gdi/internal/png_header.h"
#include "platform/gdi/internal/png_quick_decode.h"

namespace gdi = platform::gdi;
using decoder_fuzzing::Expect;
using decoder_fuzzing::Fail;

namespace {

// Qt's picture of the file: the same format and size, and the same bytes in every row.
void ExpectQtsPicture(const QImage& qts, const QImage& actual) {
  Expect("Qt's format", qts.format(), actual.format());
  Expect("Qt's width", qts.width(), actual.width());
  Expect("Qt's height", qts.height(), actual.height());
  const auto rowBytes = static_cast<std::size_t>(qts.width()) * 4;
  int same = 0;
  while (same < qts.height() && std::memcmp(qts.constScanLine(same), actual.constScanLine(same), rowBytes) == 0) ++same;
  Expect("rows as Qt's", qts.height(), same);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<gdi::PngLayout> layout = gdi::CheckPngHeader(std::span(data, std::min(size, gdi::kPngHeadBytes)));
  if (!layout || layout->width > gdi::kMaxBmpSide || layout->height > gdi::kMaxBmpSide ||
      std::uint64_t{layout->width} * layout->height > decoder_fuzzing::kMostPixels) {
    return 0;
  }

  decoder_fuzzing::Input input(data, size);
  const std::optional<QImage> picture = gdi::DecodePngQuickly(input.device, *layout, nullptr);
  decoder_fuzzing::Input inputInForm(data, size);
  platform::SurfaceForm form;
  const std::optional<QImage> inForm = gdi::DecodePngQuickly(inputInForm.device, *layout, &form);
  Expect("taken in surface form as outside it", picture.has_value(), inForm.has_value());
  if (!picture) {
    Expect("the device's position after a decline", 0, input.device.pos());
    Expect("the device's position after a decline in surface form", 0, inputInForm.device.pos());
    return 0;
  }

  decoder_fuzzing::Input again(data, size);
  ExpectQtsPicture(gdi::DecodePngWithQt(again.device, *layout), *picture);

  Expect("surface form of a picture taken", 1, static_cast<bool>(form.memory));
  decoder_fuzzing::ExpectSurfaceFormOf(*inForm, form);
  Expect("alpha in surface form as outside it", picture->format() == QImage::Format_ARGB32_Premultiplied, form.alpha);
  const std::uint32_t topBits = form.alpha ? 0xFF000000u : 0;
  for (int y = 0; y < picture->height(); ++y) {
    const auto* outside = reinterpret_cast<const std::uint32_t*>(picture->constScanLine(y));
    const auto* inside = reinterpret_cast<const std::uint32_t*>(inForm->constScanLine(y));
    for (int x = 0; x < picture->width(); ++x) {
      if (inside[x] != ((outside[x] & 0x00FFFFFFu) | (outside[x] & topBits))) {
        Fail("a pixel in surface form (row)", outside[x], inside[x]);
      }
    }
  }
  return 0;
}
