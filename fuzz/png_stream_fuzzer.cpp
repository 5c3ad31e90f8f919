// libFuzzer target over the PNG picture made a few rows at a time (png_row_stream.h), as an atlas's
// picture is: the input's rows inflated and unfiltered in steps of 1 to 7 rows, so that the inflate
// stops at every kind of place in the stream. Mutated with the PNG mutator (png_mutator.cpp), so that
// inputs get past the chunks' checksums and the zlib stream to the row filters. Besides the sanitizers
// it checks: the chunks' heads alone, as a budget reads them, find in order every file that opens;
// once a step fails, every later one fails too; a stream that makes every row makes the
// picture the quick way makes of the same file, pixel for pixel, whenever that way takes the file.
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fuzz/decoder_fuzzing.h"
#include "platform/gdi/internal/png_header.h"
#include "platform/gdi/internal/png_quick_decode.h"
#include "platform/gdi/internal/png_row_stream.h"

namespace gdi = platform::gdi;
using decoder_fuzzing::Expect;
using decoder_fuzzing::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<gdi::PngLayout> layout = gdi::CheckPngHeader(std::span(data, std::min(size, gdi::kPngHeadBytes)));
  if (!layout || !gdi::StreamsPngRows(*layout) ||
      std::uint64_t{layout->width} * layout->height > decoder_fuzzing::kMostPixels) {
    return 0;
  }
  decoder_fuzzing::Input heads(data, size);
  const bool inOrder = gdi::ChunksStreamInOrder(heads.device);
  Expect("the device's position after the chunks' heads", 0, heads.device.pos());
  const std::unique_ptr<gdi::PngRowStream> stream =
      gdi::PngRowStream::Open(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), *layout);
  if (!stream) return 0;
  Expect("a stream that opens has its chunks in order by their heads alone", 1, inOrder);

  const std::size_t width = stream->Width();
  const std::size_t height = stream->Height();
  std::vector<std::uint32_t> made(width * height);
  std::vector<std::uint8_t> raw;
  std::vector<std::uint8_t> rows;
  std::size_t done = 0;
  bool failed = false;
  for (std::size_t step = 1; done < height; step = step % 7 + 1) {
    const std::size_t count = std::min(step, height - done);
    raw.resize(count * stream->RawRowBytes());
    rows.resize(count * stream->RowBytes());
    const bool ok = stream->Inflate(raw.data(), count) && stream->Unfilter(raw.data(), count, rows.data());
    if (failed) {
      Expect("a step after a failed one fails", 0, ok);
      break;
    }
    if (!ok) {
      failed = true;
      continue;  // one more step, which must fail too
    }
    for (std::size_t i = 0; i < count; ++i) {
      gdi::ConvertPngRow(stream->Channels(), rows.data() + i * stream->RowBytes(), made.data() + (done + i) * width,
                         width, 0xFF000000u);
    }
    done += count;
  }
  if (failed) return 0;

  decoder_fuzzing::Input input(data, size);
  const std::optional<QImage> quick = gdi::DecodePngQuickly(input.device, *layout, nullptr);
  if (!quick) return 0;
  Expect("the quick way's width", static_cast<long long>(width), quick->width());
  Expect("the quick way's height", static_cast<long long>(height), quick->height());
  for (std::size_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(quick->constScanLine(static_cast<int>(y)));
    for (std::size_t x = 0; x < width; ++x) {
      if (row[x] != made[y * width + x]) Fail("a pixel as the quick way makes it", row[x], made[y * width + x]);
    }
  }
  return 0;
}
