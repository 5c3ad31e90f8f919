// The quick way to decode PNG files, against Qt's decoder: for every filter type, RGB and RGBA, opaque
// and partly transparent pictures, odd widths and 1 x 1, it takes the file and makes exactly the
// picture Qt's way makes, with and without surface form; so it does for the conformance set's files of
// those forms. Every damaged or unusual file it declines, leaving the device at its start, and
// DecodePng then gives what Qt's decoder alone gives. Its chunk reader reads no byte past a file's end.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/internal/gdi_internal.h"
#include "platform/gdi/internal/png_decode.h"
#include "platform/gdi/internal/png_header.h"
#include "platform/gdi/internal/png_quick_decode.h"
#include "tests/support/GuardedBytes.h"
#include "tests/support/PngBytes.h"
#include "tests/support/test_paths.h"

namespace {

using platform::SurfaceForm;
using png_bytes::Bytes;
using png_bytes::PngStart;
using png_bytes::PutChunk;
using png_bytes::PutPictureData;
using png_bytes::Zlib;
namespace gdi = platform::gdi;

constexpr std::uint8_t kRgb = 2;
constexpr std::uint8_t kRgba = 6;

std::optional<gdi::PngLayout> LayoutOf(const Bytes& png) {
  return gdi::CheckPngHeader(std::span(png.data(), std::min(png.size(), gdi::kPngHeadBytes)));
}

// A decoder's picture and, when it was asked for one, the surface form it filled.
struct Decoded {
  QImage picture;
  SurfaceForm form;
};

enum class Way { Quick, Qt, Loader };

// Decodes `png` one way, with or without surface form; nothing when the quick way declines.
std::optional<Decoded> Decode(const Bytes& png, Way way, bool surfaceForm, qint64* positionAfter = nullptr) {
  QByteArray bytes(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()));
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  Decoded decoded;
  SurfaceForm* form = surfaceForm ? &decoded.form : nullptr;
  const std::optional<gdi::PngLayout> layout = LayoutOf(png);
  if (!layout) ADD_FAILURE() << "the fixture has no well-formed header";
  if (way == Way::Quick) {
    std::optional<QImage> quick = gdi::DecodePngQuickly(device, *layout, form);
    if (positionAfter != nullptr) *positionAfter = device.pos();
    if (!quick) return std::nullopt;
    decoded.picture = std::move(*quick);
  } else {
    decoded.picture = way == Way::Qt ? gdi::DecodePngWithQt(device, *layout, form) : gdi::DecodePng(device, form);
  }
  return decoded;
}

// The rows as a bitmap's picture holds them: the format and each row's bytes, top byte included.
std::string PictureOf(const QImage& picture) {
  if (picture.isNull()) return "null";
  std::string described = std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + " format " +
                          std::to_string(picture.format()) + ":";
  const int rowBytes = picture.width() * picture.depth() / 8;
  for (int y = 0; y < picture.height(); ++y) {
    described.append(reinterpret_cast<const char*>(picture.constScanLine(y)), static_cast<std::size_t>(rowBytes));
  }
  return described;
}

// What the worker decoding ahead ends with: the surface form decoded, or the picture copied into one.
std::string AsAWorkerHoldsIt(Decoded decoded) {
  SurfaceForm form = std::move(decoded.form);
  if (!form.memory) {
    if (decoded.picture.isNull()) return "null";
    form = gdi::SurfaceFormOf(gdi::Bitmap(std::move(decoded.picture)).Pixels());
  }
  const std::size_t bytes = static_cast<std::size_t>(form.Pitch()) * static_cast<std::size_t>(form.height);
  return std::to_string(form.width) + "x" + std::to_string(form.height) + (form.alpha ? " alpha:" : " opaque:") +
         std::string(reinterpret_cast<const char*>(form.memory.ReadableBits()), bytes);
}

// The quick way takes the file and makes Qt's surface form as a worker ends with it, and outside
// surface form Qt's picture.
void ExpectTakenAsQtDecodesIt(const Bytes& png) {
  std::optional<Decoded> quickForm = Decode(png, Way::Quick, true);
  ASSERT_TRUE(quickForm.has_value()) << "declined in surface form";
  EXPECT_TRUE(quickForm->form.memory) << "not made in surface form";
  EXPECT_TRUE(PictureOf(quickForm->picture) != "null");
  const std::optional<Decoded> qtForm = Decode(png, Way::Qt, true);
  ASSERT_FALSE(qtForm->picture.isNull()) << "Qt's decoder refuses the fixture";
  EXPECT_TRUE(AsAWorkerHoldsIt(std::move(*quickForm)) == AsAWorkerHoldsIt(*qtForm)) << "surface forms differ";

  const std::optional<Decoded> quick = Decode(png, Way::Quick, false);
  ASSERT_TRUE(quick.has_value()) << "declined";
  EXPECT_TRUE(PictureOf(quick->picture) == PictureOf(Decode(png, Way::Qt, false)->picture)) << "pictures differ";
}

// Filtered bytes at random, every row with its filter type. With `opaque` (RGBA only), every alpha
// byte is the one that unfilters to 255, given that every pixel before it is opaque: 255 less what the
// row's filter predicts from the alphas left of and above it, each 255 where there is a pixel and 0
// where there is none.
Bytes RandomPng(int width, int height, std::uint8_t colourType, const std::vector<std::uint8_t>& filters, bool opaque,
                std::size_t chunkBytes, unsigned seed) {
  const int channels = colourType == kRgba ? 4 : 3;
  std::mt19937 random(seed);
  QByteArray raw;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t filter = filters[static_cast<std::size_t>(y) % filters.size()];
    raw += static_cast<char>(filter);
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        int byte = static_cast<int>(random() & 0xFF);
        if (opaque && c == 3) {
          const int left = x > 0 ? 255 : 0, up = y > 0 ? 255 : 0;
          const int predicted[] = {0, left, up, (left + up) >> 1, std::max(left, up)};
          byte = (255 - predicted[filter]) & 0xFF;
        }
        raw += static_cast<char>(byte);
      }
    }
  }
  Bytes png = PngStart(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), colourType);
  PutPictureData(png, Zlib(raw), chunkBytes);
  PutChunk(png, "IEND", {});
  return png;
}

TEST(PngQuickDecodeTest, EveryFilterTypeAndFormGivesQtsPicture) {
  struct Filters {
    const char* name;
    std::vector<std::uint8_t> types;  // row by row, repeated
  };
  const Filters filterings[] = {
      {"none", {0}},
      {"sub", {1}},
      {"up", {2}},
      {"average", {3}},
      {"paeth", {4}},
      // Paeth rows in runs of 7, 2 and 1 between other types: undone four, two and one at a time.
      {"mixed", {4, 4, 4, 4, 4, 4, 4, 1, 4, 4, 0, 4, 3, 2, 4}},
  };
  const int sizes[][2] = {{1, 1}, {3, 1}, {1, 6}, {2, 3}, {5, 7}, {13, 11}, {64, 9}};
  struct Form {
    const char* name;
    std::uint8_t colourType;
    bool opaque;
  };
  const Form forms[] = {{"RGB", kRgb, false}, {"RGBA", kRgba, false}, {"opaque RGBA", kRgba, true}};
  unsigned seed = 1;
  for (const Filters& filters : filterings) {
    for (const auto& size : sizes) {
      for (const Form& form : forms) {
        SCOPED_TRACE(std::string(filters.name) + " " + form.name + " " + std::to_string(size[0]) + "x" +
                     std::to_string(size[1]));
        const std::size_t chunkBytes = seed % 2 == 0 ? 7 : 8192;  // many IDAT chunks or one
        ExpectTakenAsQtDecodesIt(
            RandomPng(size[0], size[1], form.colourType, filters.types, form.opaque, chunkBytes, seed++));
      }
    }
  }
}

// As Qt's writer saves pictures: its own choice of filters, and its chunks.
TEST(PngQuickDecodeTest, PicturesQtSavesGiveQtsPicture) {
  std::mt19937 random(7);
  const auto saved = [](const QImage& picture) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "PNG"));
    return Bytes(data.begin(), data.end());
  };
  struct Case {
    const char* name;
    QImage::Format format;
    std::uint32_t alphaBits;  // OR'ed into each random pixel
  };
  const Case cases[] = {{"RGB", QImage::Format_RGB32, 0xFF000000u},
                        {"RGBA, partly transparent", QImage::Format_ARGB32, 0},
                        {"RGBA, opaque", QImage::Format_ARGB32, 0xFF000000u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage picture(37, 23, c.format);
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, y, static_cast<std::uint32_t>(random()) | c.alphaBits);
    }
    const Bytes png = saved(picture);
    ASSERT_EQ(png[25], c.format == QImage::Format_RGB32 ? kRgb : kRgba);
    ExpectTakenAsQtDecodesIt(png);
  }
}

TEST(PngQuickDecodeTest, DamagedOrUnusualFilesAreLeftToQtsDecoder) {
  constexpr int kWidth = 9, kHeight = 9;  // 333 bytes of raw rows: more than a 256-byte window
  const auto rawRows = [](int channels) {
    const std::vector<std::uint8_t> filters = {4, 1, 4, 4, 2, 3, 0};
    QByteArray raw;
    for (int y = 0; y < kHeight; ++y) {
      raw += static_cast<char>(filters[static_cast<std::size_t>(y) % filters.size()]);
      for (int i = 0; i < kWidth * channels; ++i) raw += static_cast<char>((y * 31 + i * 7) & 0xFF);
    }
    return raw;
  };
  const QByteArray raw = rawRows(4);
  const Bytes stream = Zlib(raw);
  const Bytes text = {'k', 'e', 'y', 0, 'v', 'a', 'l', 'u', 'e'};

  struct Chunk {
    std::string type;
    Bytes data;
    bool wrongChecksum = false;
  };
  const auto header = [](std::uint8_t colourType) {
    const Bytes start = PngStart(kWidth, kHeight, colourType);
    return Chunk{"IHDR", Bytes(start.begin() + 16, start.end() - 4)};
  };
  // The picture data in three IDAT chunks.
  const auto data = [](const Bytes& zlib) {
    std::vector<Chunk> chunks;
    const std::size_t third = zlib.size() / 3 + 1;
    for (std::size_t at = 0; at < zlib.size(); at += third) {
      chunks.push_back({"IDAT", Bytes(zlib.begin() + static_cast<std::ptrdiff_t>(at),
                                      zlib.begin() + static_cast<std::ptrdiff_t>(std::min(zlib.size(), at + third)))});
    }
    return chunks;
  };
  const auto file = [&](std::vector<Chunk> chunks, const Bytes& after = {}) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& chunk : chunks) {
      PutChunk(out, chunk.type.c_str(), chunk.data);
      if (chunk.wrongChecksum) out.back() ^= 1;
    }
    out.insert(out.end(), after.begin(), after.end());
    return out;
  };
  const auto whole = [&](std::uint8_t colourType, const Bytes& zlib) {
    std::vector<Chunk> chunks = {header(colourType), {"tEXt", text}};
    for (const Chunk& chunk : data(zlib)) chunks.push_back(chunk);
    chunks.push_back({"IEND", {}});
    return chunks;
  };
  const auto changed = [&](auto change) {
    std::vector<Chunk> chunks = whole(kRgba, stream);
    change(chunks);
    return file(chunks);
  };
  const auto rawPlus = [&](const QByteArray& more) { return Zlib(raw + more); };

  // The whole file is taken: the cases below differ from it in what they name.
  ExpectTakenAsQtDecodesIt(file(whole(kRgba, stream)));

  Bytes smallWindow = stream;  // CINFO 0: a 256-byte window; the check bits made right again
  smallWindow[0] = 0x08;
  smallWindow[1] =
      static_cast<std::uint8_t>((smallWindow[1] & 0xE0) | (31 - ((0x08 * 256 + (smallWindow[1] & 0xE0)) % 31)) % 31);
  Bytes cutStream(stream.begin(), stream.end() - 6);
  Bytes extraAfterStream = stream;
  extraAfterStream.insert(extraAfterStream.end(), {0, 0, 0});
  QByteArray badFilterRaw = raw;
  badFilterRaw[0] = 5;
  struct Case {
    const char* name;
    Bytes png;
  };
  const Case cases[] = {
      {"wrong checksum of the header", changed([](auto& c) { c[0].wrongChecksum = true; })},
      {"wrong checksum of an ancillary chunk", changed([](auto& c) { c[1].wrongChecksum = true; })},
      {"wrong checksum of picture data", changed([](auto& c) { c[3].wrongChecksum = true; })},
      {"wrong checksum of the end", changed([](auto& c) { c.back().wrongChecksum = true; })},
      {"stream cut short", file(whole(kRgba, cutStream))},
      {"bytes after the stream's end", file(whole(kRgba, extraAfterStream))},
      {"a row more than the header says", file(whole(kRgba, rawPlus(raw.left(1 + kWidth * 4))))},
      {"a row less than the header says", file(whole(kRgba, Zlib(raw.left(raw.size() - (1 + kWidth * 4)))))},
      {"a byte more than the rows", file(whole(kRgba, rawPlus(QByteArray(1, '\0'))))},
      {"filter type 5", file(whole(kRgba, Zlib(badFilterRaw)))},
      {"a 256-byte window for 333 bytes", file(whole(kRgba, smallWindow))},
      {"picture data split by another chunk",
       changed([&](auto& c) { c.insert(c.begin() + 3, Chunk{"tEXt", text}); })},
      {"an unknown critical chunk", changed([&](auto& c) { c.insert(c.begin() + 1, Chunk{"CRIT", text}); })},
      {"a second header", changed([&](auto& c) { c.insert(c.begin() + 1, header(kRgba)); })},
      {"a suggested palette", changed([](auto& c) { c.insert(c.begin() + 1, Chunk{"PLTE", {1, 2, 3, 4, 5, 6}}); })},
      {"a transparent colour in RGB", [&] {
         std::vector<Chunk> chunks = whole(kRgb, Zlib(rawRows(3)));
         chunks.insert(chunks.begin() + 1, Chunk{"tRNS", {0, 1, 0, 2, 0, 3}});
         return file(chunks);
       }()},
      {"a chunk type that is not letters", changed([&](auto& c) { c[1].type = "tE1t"; })},
      {"a chunk of more than 4 MB", [&] {
         // A picture of 4 MB, so that the file is not much longer than its picture.
         constexpr int kSide = 1024;
         std::vector<Chunk> chunks = {header(kRgba), {"tEXt", Bytes((std::size_t{1} << 22) + 1, 'x')}};
         const Bytes start = PngStart(kSide, kSide, kRgba);
         chunks[0].data.assign(start.begin() + 16, start.end() - 4);
         for (const Chunk& chunk : data(Zlib(QByteArray(kSide * (1 + kSide * 4), '\0')))) chunks.push_back(chunk);
         chunks.push_back({"IEND", {}});
         return file(chunks);
       }()},
      {"no picture data", file({header(kRgba), {"IEND", {}}})},
      {"no end", changed([](auto& c) { c.pop_back(); })},
      {"an end with data", changed([&](auto& c) { c.back().data = text; })},
      {"bytes after the end", file(whole(kRgba, stream), {0, 0, 0, 0})},
      {"cut in a chunk", [&] {
         Bytes png = file(whole(kRgba, stream));
         png.resize(png.size() - 20);
         return png;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool surfaceForm : {false, true}) {
      qint64 position = -1;
      EXPECT_FALSE(Decode(c.png, Way::Quick, surfaceForm, &position).has_value()) << "taken";
      EXPECT_EQ(position, 0);
      EXPECT_TRUE(AsAWorkerHoldsIt(*Decode(c.png, Way::Loader, surfaceForm)) ==
                  AsAWorkerHoldsIt(*Decode(c.png, Way::Qt, surfaceForm)))
          << "the loader's picture is not Qt's";
    }
  }
}

// A file rewritten between the reading of its header and its decoding: a 3 x 5 RGBA picture read as
// the 4 x 5 RGB one its header said before, whose raw rows are as long (13 bytes), is not taken.
TEST(PngQuickDecodeTest, AFileWhoseHeaderChangedSinceItWasReadIsDeclined) {
  const Bytes now = RandomPng(3, 5, kRgba, {0}, false, 8192, 3);
  const std::optional<gdi::PngLayout> before = LayoutOf(RandomPng(4, 5, kRgb, {0}, false, 8192, 3));
  ASSERT_TRUE(before.has_value());
  ExpectTakenAsQtDecodesIt(now);
  QByteArray bytes(reinterpret_cast<const char*>(now.data()), static_cast<qsizetype>(now.size()));
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  EXPECT_FALSE(gdi::DecodePngQuickly(device, *before, nullptr).has_value());
  EXPECT_EQ(device.pos(), 0);
}

// Every cut of a file from its header chunk on, each in memory that ends where the cut does: the
// reader takes only the whole file, and no chunk that a cut ends inside (before its checksum, or in
// it) makes it read the bytes the chunk's length claims beyond the cut.
TEST(PngQuickDecodeTest, TheChunkReaderReadsNoBytePastTheFilesEnd) {
  Bytes png = PngStart(3, 2, kRgba);
  PutChunk(png, "tEXt", {'k', 'e', 'y', 0, 'v', 'a', 'l', 'u', 'e'});
  const Bytes stream = Zlib(QByteArray(2 * (1 + 3 * 4), '\x01'));
  PutPictureData(png, stream, stream.size() / 2 + 1);  // two IDAT chunks
  PutChunk(png, "IEND", {});

  for (std::size_t size = gdi::kPngHeadBytes; size <= png.size(); ++size) {
    SCOPED_TRACE("the first " + std::to_string(size) + " bytes of " + std::to_string(png.size()));
    const GuardedBytes file(Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(size)));
    const std::optional<std::span<const std::uint8_t>> read = gdi::PictureStream(file.Bytes());
    if (size < png.size()) {
      EXPECT_FALSE(read.has_value());
    } else {
      ASSERT_TRUE(read.has_value());
      EXPECT_TRUE(Bytes(read->begin(), read->end()) == stream);
    }
  }
}

TEST(PngQuickDecodeTest, TheConformanceSetsCommonFormsGoTheQuickWayWithQtsPixels) {
  const QDir suite(QString::fromStdString(test_paths::PngSuiteDir()));
  if (!suite.exists("basn0g01.png")) GTEST_SKIP() << "no PNG conformance set in " << suite.path().toStdString();
  // 8-bit RGB and RGBA, not interlaced, with no palette or transparent colour (the set's own logo is
  // one): every filter type, every compression level, and ancillary chunks of every kind that changes
  // nothing here.
  const QStringList expected = {"PngSuite", "basn2c08", "basn6a08", "bgan6a08", "bgwn6a08", "ccwn2c08", "cdfn2c08",
                                "cdhn2c08", "cdsn2c08", "cdun2c08", "cs5n2c08", "cs8n2c08", "f00n2c08", "f01n2c08",
                                "f02n2c08", "f03n2c08", "f04n2c08", "g03n2c08", "g04n2c08", "g05n2c08", "g07n2c08",
                                "g10n2c08", "g25n2c08", "tp0n2c08", "z00n2c08", "z03n2c08", "z06n2c08", "z09n2c08"};
  QStringList taken;
  for (const QString& name : suite.entryList({"*.png"}, QDir::Files, QDir::Name)) {
    SCOPED_TRACE(name.toStdString());
    QFile file(suite.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const Bytes png(bytes.begin(), bytes.end());
    if (!LayoutOf(png) || !Decode(png, Way::Quick, true).has_value()) continue;
    taken << name.chopped(4);
    ExpectTakenAsQtDecodesIt(png);
  }
  EXPECT_EQ(taken.join(' ').toStdString(), expected.join(' ').toStdString());
}

}  // namespace
