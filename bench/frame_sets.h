// The benchmarks' sets of frames: S (64 x 64), L (640 x 480) and X (1920 x 1080), 100 distinct 24-bit
// BMP frames each, as files named like L007.bmp, and P, the PNG set L: 100 distinct 640 x 480 PNG
// frames with an alpha channel (zlib level 6), named like P007.png. Every frame is nowhere black (the
// colour key), also where it is partly transparent, and its middle three quarters each way are one
// opaque marker colour that no window of the program draws, so that a benchmark watching the screen
// knows the sprite when it sees it.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/BmpBytes.h"

namespace frame_sets {

struct SetSize {
  char name;
  int width;
  int height;
  bool png = false;
};
inline constexpr SetSize kSets[] = {{'S', 64, 64}, {'L', 640, 480}, {'X', 1920, 1080}, {'P', 640, 480, true}};
inline constexpr int kFrames = 100;
inline constexpr std::uint32_t kMarker = 0xE0308C;  // 0xRRGGBB

inline const SetSize* FindSet(char name) {
  for (const SetSize& set : kSets) {
    if (set.name == name) return &set;
  }
  return nullptr;
}

inline std::string FrameName(char set, int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%03d.%s", set, number, FindSet(set)->png ? "png" : "bmp");
  return name;
}

// A frame's pixel as 0xAARRGGBB. The rim around the marker differs from frame to frame; in a PNG
// frame its alpha runs from 64 to 255.
inline std::uint32_t FrameColour(const SetSize& set, int number, int x, int y) {
  const int left = set.width / 8, right = set.width - set.width / 8;
  const int top = set.height / 8, bottom = set.height - set.height / 8;
  if (x >= left && x < right && y >= top && y < bottom) return 0xFF000000u | kMarker;
  const auto grey = 0x010101u * static_cast<std::uint32_t>((set.png ? 8 : 1) + (x + 3 * y + number) % 200);
  return (set.png ? static_cast<std::uint32_t>(64 + (x + y + number) % 192) << 24 : 0xFF000000u) | grey;
}

inline void WriteFrame(const std::string& path, const SetSize& set, int number) {
  const auto colour = [&](int x, int y) { return FrameColour(set, number, x, y); };
  if (!set.png) {
    bmp_bytes::Write(path,
                     bmp_bytes::Make(set.width, set.height, [&](int x, int y) { return colour(x, y) & 0xFFFFFFu; }));
    return;
  }
  QImage frame(set.width, set.height, QImage::Format_ARGB32);
  for (int y = 0; y < set.height; ++y) {
    for (int x = 0; x < set.width; ++x) frame.setPixel(x, y, colour(x, y));
  }
  constexpr int kZlibLevel6 = 33;  // Qt's PNG writer takes (100 - quality) * 9 / 91 as the zlib level
  frame.save(QString::fromStdString(path), "PNG", kZlibLevel6);
}

}  // namespace frame_sets
