// What the decoders' libFuzzer targets share: the input as a device over its own bytes, the bound on
// the pictures they decode, and checks that end the run loudly.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/gdi/internal/pixel_memory.h"

namespace decoder_fuzzing {

// The most pixels of a picture a decoder target decodes (64 MB at 32 bits). A small file may announce
// up to the loader's 16384 x 16384, whose memory alone takes seconds under the sanitizers: bitmap_fuzzer
// takes those, along the open command's whole path.
constexpr std::uint64_t kMostPixels = std::uint64_t{1} << 24;

[[noreturn]] inline void Fail(const char* what, long long expected, long long actual) {
  std::fprintf(stderr, "decoder fuzzing: %s: expected %lld, got %lld\n", what, expected, actual);
  std::abort();
}

inline void Expect(const char* what, long long expected, long long actual) {
  if (expected != actual) Fail(what, expected, actual);
}

// The input, read in place, as a read-only device at its start.
struct Input {
  QByteArray bytes;
  QBuffer device;

  Input(const std::uint8_t* data, std::size_t size)
      : bytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))),
        device(&bytes) {
    device.open(QIODevice::ReadOnly);
  }
};

// A picture in surface form as a decoder hands it back: the memory, of the picture's size, that the
// picture returned is a view of, with `alpha` as the picture's format says.
inline void ExpectSurfaceFormOf(const QImage& picture, const platform::SurfaceForm& form) {
  Expect("surface form's width", picture.width(), form.width);
  Expect("surface form's height", picture.height(), form.height);
  Expect("the picture is a view of its surface form", 1, picture.constBits() == form.memory.ReadableBits());
  Expect("surface form's alpha", picture.format() == QImage::Format_ARGB32_Premultiplied, form.alpha);
}

// Every colour channel of a premultiplied pixel is at most its alpha.
inline void ExpectPremultiplied(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const std::uint32_t alpha = row[x] >> 24;
      for (const int shift : {0, 8, 16}) {
        const std::uint32_t channel = (row[x] >> shift) & 0xFFu;
        if (channel > alpha) Fail("a premultiplied channel above its alpha", alpha, channel);
      }
    }
  }
}

}  // namespace decoder_fuzzing
