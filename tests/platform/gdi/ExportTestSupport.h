// Helpers for the tests of writing frames out: small straight-RGBA frames, an export run through the
// public calls, and frames read back as raw RGBA by other programs (ImageMagick, ffmpeg), compared with
// what was written, a wholly transparent pixel's colour aside.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/animation_export.h"
#include "tests/platform/gdi/AnimationTestSupport.h"

namespace export_test {

// A canvas of straight RGBA pixels, R, G, B, A in memory.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  UINT milliseconds = 100;

  Frame(int w, int h, UINT ms = 100) : width(w), height(h), rgba(std::size_t(w) * h * 4, 0), milliseconds(ms) {}
  std::uint8_t* At(int x, int y) { return rgba.data() + (std::size_t(y) * width + x) * 4; }
  const std::uint8_t* At(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t* p = At(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
  }
  void Fill(int x0, int y0, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) Set(x, y, r, g, b, a);
    }
  }
  // As a GIF holds it: alpha under 128 transparent, any other opaque in its own colour.
  Frame AsGif() const {
    Frame gif = *this;
    for (std::size_t i = 3; i < gif.rgba.size(); i += 4) gif.rgba[i] = gif.rgba[i] < 128 ? 0 : 255;
    return gif;
  }
};

struct Outcome {
  bool began = false;
  bool finished = false;
  std::string reason;
  ANIMATIONEXPORTRESULT result;
};

// Exports the frames to `path` with the options (their canvas taken from the first frame).
inline Outcome Export(const std::string& path, ANIMATIONEXPORTOPTIONS options, const std::vector<Frame>& frames) {
  Outcome outcome;
  if (!frames.empty()) {
    options.width = frames.front().width;
    options.height = frames.front().height;
  }
  HANIMATIONEXPORT exporter = BeginAnimationExport(path.c_str(), &options, &outcome.reason);
  outcome.began = exporter != nullptr;
  if (exporter == nullptr) return outcome;
  for (const Frame& frame : frames) {
    if (!AddAnimationExportFrame(exporter, frame.rgba.data(), frame.width * 4, frame.milliseconds, &outcome.reason)) {
      CancelAnimationExport(exporter);
      return outcome;
    }
  }
  outcome.finished = FinishAnimationExport(exporter, &outcome.result, &outcome.reason) == TRUE;
  return outcome;
}

// A tool's standard output, empty (and the test failed) when it does not end well.
inline QByteArray Output(const animation_test::ToolFolder& folder, const char* tool, const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(QString::fromStdString(folder.PathBytes(".")));
  process.start(animation_test::ToolFolder::Find(tool), arguments);
  const bool ran = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                   process.exitCode() == 0;
  EXPECT_TRUE(ran) << tool << " " << arguments.join(' ').toStdString() << ": "
                   << process.readAllStandardError().toStdString();
  return ran ? process.readAllStandardOutput() : QByteArray();
}

// Raw RGBA frames one after the other, cut into frames of the size.
inline std::vector<Frame> Cut(const QByteArray& raw, int width, int height) {
  std::vector<Frame> frames;
  const std::size_t bytes = std::size_t(width) * height * 4;
  for (std::size_t at = 0; at + bytes <= std::size_t(raw.size()); at += bytes) {
    Frame frame(width, height);
    std::copy(raw.begin() + qsizetype(at), raw.begin() + qsizetype(at + bytes), frame.rgba.begin());
    frames.push_back(std::move(frame));
  }
  return frames;
}

// The number of pixels that differ, a wholly transparent pixel's colour aside.
inline int DifferingPixels(const Frame& a, const Frame& b) {
  if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
  int differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const std::uint8_t* p = a.At(x, y);
      const std::uint8_t* q = b.At(x, y);
      const bool same = p[3] == q[3] && (p[3] == 0 || (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]));
      differing += same ? 0 : 1;
    }
  }
  return differing;
}

inline void ExpectSameFrames(const std::vector<Frame>& read, const std::vector<Frame>& written) {
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(DifferingPixels(read[i], written[i]), 0) << "frame " << i;
  }
}

}  // namespace export_test
