// The walk over a PNG file's chunk headers that runs before any decoder: chunks whose length field
// runs past the file's end, a file without its end chunk and overlong ancillary chunks are refused,
// and after a decoder's refusal a wrong checksum is found in critical chunks only.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <string>

#include "platform/gdi/internal/png_chunks.h"
#include "tests/support/PngBytes.h"

namespace {

using platform::gdi::CheckPngChunks;
using platform::gdi::kLongestAncillaryPngChunk;
using platform::gdi::PngCriticalChecksumWrong;
using platform::gdi::Refusal;
using png_bytes::Bytes;
using png_bytes::PngStart;
using png_bytes::PutBigEndian;
using png_bytes::PutChunk;

// A whole 1 x 1 RGBA file with these chunks between its header and its picture data.
Bytes WholeFile(const std::vector<std::pair<const char*, Bytes>>& before = {}) {
  Bytes file = PngStart(1, 1);
  for (const auto& [type, data] : before) PutChunk(file, type, data);
  PutChunk(file, "IDAT", png_bytes::Zlib(QByteArray(5, '\0')));
  PutChunk(file, "IEND", {});
  return file;
}

// A chunk header whose length field says `length`, then `data` and nothing more.
Bytes WithChunkHead(Bytes file, std::uint32_t length, const char* type, const Bytes& data) {
  PutBigEndian(file, length);
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// The 90-byte file that made Qt's decoder allocate 2 GiB: a text chunk announcing 2^31 - 1 bytes.
Bytes TextBomb() {
  Bytes file = WithChunkHead(PngStart(64, 64), 0x7FFFFFFFu, "tEXt", Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0});
  file.resize(90, 'x');
  return file;
}

Refusal Walk(const Bytes& file) {
  QByteArray bytes(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
  QBuffer device(&bytes);
  EXPECT_TRUE(device.open(QIODevice::ReadOnly));
  const Refusal refusal = CheckPngChunks(device);
  EXPECT_EQ(device.pos(), 0);  // back at the start for the decoders
  return refusal;
}

bool ChecksumWrong(const Bytes& file) {
  QByteArray bytes(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
  QBuffer device(&bytes);
  EXPECT_TRUE(device.open(QIODevice::ReadOnly));
  return PngCriticalChecksumWrong(device);
}

TEST(PngChunksTest, RefusesChunksThatDoNotLieWholeInsideTheFile) {
  const Bytes whole = WholeFile({{"tEXt", Bytes(100, 'a')}});
  Bytes withTrailer = whole;
  withTrailer.insert(withTrailer.end(), {'j', 'u', 'n', 'k'});
  struct Case {
    const char* name;
    Bytes file;
    Refusal expected;
  };
  const Case cases[] = {
      {"whole", whole, Refusal::None},
      {"data after the end chunk", withTrailer, Refusal::None},
      {"ancillary chunk of the longest length taken",
       WholeFile({{"zTXt", Bytes(kLongestAncillaryPngChunk, 'z')}}),
       Refusal::None},
      {"90-byte text bomb", TextBomb(), Refusal::Truncated},
      {"picture data one byte past the end", WithChunkHead(PngStart(1, 1), 10, "IDAT", Bytes(9 + 4, 0)),
       Refusal::Truncated},
      {"no end chunk", Bytes(whole.begin(), whole.end() - 12), Refusal::Truncated},
      {"end chunk cut", Bytes(whole.begin(), whole.end() - 1), Refusal::Truncated},
      {"signature only", Bytes(whole.begin(), whole.begin() + 8), Refusal::Truncated},
      {"ancillary chunk longer than taken",
       WholeFile({{"zTXt", Bytes(kLongestAncillaryPngChunk + 1, 'z')}}),
       Refusal::TooLarge},
      {"length over 2^31 - 1", WithChunkHead(PngStart(1, 1), 0x80000000u, "IDAT", Bytes(4, 0)), Refusal::Unsupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Walk(c.file), c.expected);
  }
}

TEST(PngChunksTest, AWrongChecksumIsFoundInCriticalChunksOnly) {
  const Bytes whole = WholeFile({{"tEXt", Bytes(10, 'a')}});
  EXPECT_FALSE(ChecksumWrong(whole));
  const std::size_t textChecksum = 8 + 25 + 8 + 10;
  const std::size_t headerChecksum = 8 + 8 + 13;
  const std::size_t endChecksum = whole.size() - 4;
  for (const auto& [at, critical] : {std::pair{headerChecksum, true}, std::pair{textChecksum, false},
                                     std::pair{endChecksum, true}}) {
    SCOPED_TRACE(at);
    Bytes damaged = whole;
    damaged[at] ^= 1;
    EXPECT_EQ(ChecksumWrong(damaged), critical);
  }
}

}  // namespace
