// Helpers for the tests of files of frames: small source frames, the tools that make animated files
// and coalesce them (ImageMagick, ffmpeg, Debian's webp tools) run in a temporary folder, animated
// PNG files put together chunk by chunk, the frames a file gives read back through the public calls,
// and pictures compared in premultiplied ARGB.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/animation_file.h"
#include "platform/gdi/internal/gdi_internal.h"
#include "tests/support/PngBytes.h"

namespace animation_test {

using png_bytes::Bytes;

// A picture of one colour, with a transparent pixel where (x + y) % `holes` is 0 (none for 0) and,
// when `translucent`, alpha 128 where (x * y) % 3 is 1.
inline QImage Pattern(int width, int height, QRgb colour, int holes = 0, bool translucent = false) {
  QImage picture(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      QRgb pixel = colour | 0xFF000000u;
      if (translucent && (x * y) % 3 == 1) pixel = qRgba(qRed(colour), qGreen(colour), qBlue(colour), 128);
      if (holes != 0 && (x + y) % holes == 0) pixel = 0;
      picture.setPixel(x, y, pixel);
    }
  }
  return picture;
}

// A folder of its own in which the tools run; `tool` names a program that has to be there.
class ToolFolder {
 public:
  // The full path of the program, empty when it is not installed.
  static QString Find(const char* tool) { return QStandardPaths::findExecutable(QString::fromUtf8(tool)); }

  QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  std::string PathBytes(const QString& name) const { return Path(name).toStdString(); }

  bool Save(const QImage& picture, const QString& name) const { return picture.save(Path(name), "PNG"); }
  bool Write(const Bytes& bytes, const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
  }
  Bytes Read(const QString& name) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
  }

  // Runs the tool in the folder; false, with its error output added to the test's failure, when it
  // does not end well.
  bool Run(const char* tool, const QStringList& arguments) const {
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(Find(tool), arguments);
    const bool ran = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                     process.exitCode() == 0;
    EXPECT_TRUE(ran) << tool << " " << arguments.join(' ').toStdString() << ": "
                     << process.readAllStandardError().toStdString();
    return ran;
  }

  // The pictures name-0.png, name-1.png, ... (numbered from `first`) as long as they exist.
  std::vector<QImage> Numbered(const QString& name, int first = 0) const {
    std::vector<QImage> pictures;
    for (int i = first;; ++i) {
      QImage picture(Path(QStringLiteral("%1-%2.png").arg(name).arg(i)));
      if (picture.isNull()) return pictures;
      pictures.push_back(std::move(picture));
    }
  }

 private:
  QTemporaryDir m_dir;
};

// Skips the test, saying which tool it needs, when one of them is not installed.
#define ANIMATION_NEEDS_TOOLS(...)                                            \
  for (const char* tool : {__VA_ARGS__}) {                                    \
    if (animation_test::ToolFolder::Find(tool).isEmpty()) {                   \
      GTEST_SKIP() << "needs " << tool << ", which is not installed here"; \
    }                                                                         \
  }

// What reading a file's frames through the public calls gave.
struct Frames {
  bool opened = false;
  BOOL still = FALSE;
  std::string openReason;
  ANIMATIONINFO info;
  std::vector<QImage> pictures;  // premultiplied ARGB32
  std::vector<bool> alpha;       // each bitmap holds a picture with transparency
  std::vector<UINT> milliseconds;
  std::string readReason;  // why the frame after the last one read was not read
};

// The bitmap's picture as it holds it: its alpha kept, an opaque one with alpha 255.
inline QImage HeldPicture(HBITMAP bitmap, bool* alpha) {
  const platform::gdi::Bitmap* held = platform::gdi::Handles().FindBitmap(bitmap);
  if (held == nullptr) return {};
  const platform::gdi::PixelTarget pixels = held->Pixels();
  *alpha = pixels.alpha;
  QImage picture(pixels.width, pixels.height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < pixels.height; ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(pixels.Row(y));
    auto* to = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
    for (int x = 0; x < pixels.width; ++x) to[x] = pixels.alpha ? from[x] : (from[x] | 0xFF000000u);
  }
  return picture;
}

inline Frames ReadAll(HANIMATION animation) {
  Frames frames;
  for (;;) {
    UINT milliseconds = 0;
    HBITMAP bitmap = ReadAnimationFrame(animation, &milliseconds, &frames.readReason);
    if (bitmap == nullptr) break;
    bool alpha = false;
    frames.pictures.push_back(HeldPicture(bitmap, &alpha));
    frames.alpha.push_back(alpha);
    frames.milliseconds.push_back(milliseconds);
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  CloseAnimationFile(animation);
  return frames;
}

// Every frame of the handle just opened, with what opening it said (`opening`).
inline Frames ReadOpened(HANIMATION animation, Frames opening) {
  opening.opened = animation != nullptr;
  if (animation == nullptr) return opening;
  Frames read = ReadAll(animation);
  read.opened = true;
  read.info = opening.info;
  return read;
}

inline Frames ReadFile(const std::string& path, UINT frameLimit = 100) {
  Frames frames;
  HANIMATION animation = OpenAnimationFile(path.c_str(), frameLimit, &frames.info, &frames.still, &frames.openReason);
  return ReadOpened(animation, std::move(frames));
}

inline Frames ReadBytes(const Bytes& bytes, UINT frameLimit = 100) {
  Frames frames;
  HANIMATION animation =
      OpenAnimationMemory(bytes.data(), bytes.size(), frameLimit, &frames.info, &frames.still, &frames.openReason);
  return ReadOpened(animation, std::move(frames));
}

// The largest difference of any channel between the pictures in premultiplied ARGB (all of a fully
// transparent pixel's channels are 0 there), 256 when their sizes differ.
inline int LargestDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int largest = 0;
  for (int y = 0; y < left.height(); ++y) {
    const auto* l = reinterpret_cast<const std::uint32_t*>(left.constScanLine(y));
    const auto* r = reinterpret_cast<const std::uint32_t*>(right.constScanLine(y));
    for (int x = 0; x < left.width(); ++x) {
      for (int shift = 0; shift < 32; shift += 8) {
        largest = std::max(largest, std::abs(int((l[x] >> shift) & 0xFF) - int((r[x] >> shift) & 0xFF)));
      }
    }
  }
  return largest;
}

// Each frame against its reference, within `tolerance` in every channel.
inline void ExpectFrames(const Frames& frames, const std::vector<QImage>& references, int tolerance) {
  ASSERT_EQ(frames.pictures.size(), references.size()) << frames.openReason << frames.readReason;
  for (std::size_t i = 0; i < references.size(); ++i) {
    EXPECT_LE(LargestDifference(frames.pictures[i], references[i]), tolerance) << "frame " << i + 1;
  }
}

// The offset of the `n`-th image descriptor's picture data (after its LZW code size) in a GIF file.
inline std::size_t GifPictureData(const Bytes& gif, int n) {
  const auto tableBytes = [](std::uint8_t flags) -> std::size_t { return (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0; };
  std::size_t at = 13 + tableBytes(gif[10]);
  const auto skip = [&] {
    while (gif[at] != 0) at += gif[at] + 1u;
    ++at;
  };
  for (;;) {
    if (gif[at] == 0x21) {
      at += 2;
      skip();
    } else if (gif[at] == 0x2C) {
      at += 10 + tableBytes(gif[at + 9]) + 1;
      if (n-- == 0) return at;
      skip();
    } else {
      ADD_FAILURE() << "no such frame";
      return 0;
    }
  }
}

// An animated PNG's frame as the test puts it together.
struct ApngFrameLayout {
  QImage picture;  // ARGB32, saved as 8-bit RGBA
  int x = 0;
  int y = 0;
  std::uint8_t dispose = 0;  // 0 none, 1 background, 2 previous
  std::uint8_t blend = 0;    // 0 source, 1 over
  std::uint16_t delayNumerator = 1;
  std::uint16_t delayDenominator = 10;
};

using Chunks = std::vector<std::pair<std::string, Bytes>>;

inline Bytes PngOf(const QImage& picture) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"));
  return Bytes(data.begin(), data.end());
}

// The chunks of an animated PNG whose canvas is the first frame's picture: that picture is the
// default picture and, when `defaultIsFrame`, also the first frame; the others follow in fdAT chunks.
inline Chunks ApngChunks(const std::vector<ApngFrameLayout>& frames, bool defaultIsFrame = true) {
  Chunks chunks;
  std::uint32_t sequence = 0;
  const auto frameControl = [&sequence](const ApngFrameLayout& frame) {
    Bytes data;
    for (std::uint32_t v : {sequence++, std::uint32_t(frame.picture.width()), std::uint32_t(frame.picture.height()),
                            std::uint32_t(frame.x), std::uint32_t(frame.y)}) {
      png_bytes::PutBigEndian(data, v);
    }
    data.insert(data.end(), {std::uint8_t(frame.delayNumerator >> 8), std::uint8_t(frame.delayNumerator),
                             std::uint8_t(frame.delayDenominator >> 8), std::uint8_t(frame.delayDenominator),
                             frame.dispose, frame.blend});
    return data;
  };
  for (const auto& [type, data] : png_bytes::ChunksOf(PngOf(frames.front().picture))) {
    if (type == "IEND") break;
    if (type == "IDAT" && chunks.back().first != "IDAT" && defaultIsFrame) {
      chunks.emplace_back("fcTL", frameControl(frames.front()));
    }
    chunks.emplace_back(type, data);
    if (type == "IHDR") {
      Bytes control;
      png_bytes::PutBigEndian(control, static_cast<std::uint32_t>(frames.size() - (defaultIsFrame ? 0 : 1)));
      png_bytes::PutBigEndian(control, 0);  // plays forever
      chunks.emplace_back("acTL", control);
    }
  }
  for (std::size_t i = 1; i < frames.size(); ++i) {
    chunks.emplace_back("fcTL", frameControl(frames[i]));
    for (const auto& [type, data] : png_bytes::ChunksOf(PngOf(frames[i].picture))) {
      if (type != "IDAT") continue;
      Bytes frameData;
      png_bytes::PutBigEndian(frameData, sequence++);
      frameData.insert(frameData.end(), data.begin(), data.end());
      chunks.emplace_back("fdAT", frameData);
    }
  }
  chunks.emplace_back("IEND", Bytes{});
  return chunks;
}

inline Bytes PngFile(const Chunks& chunks) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const auto& [type, data] : chunks) png_bytes::PutChunk(out, type.c_str(), data);
  return out;
}

}  // namespace animation_test
