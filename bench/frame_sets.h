// The benchmarks' sets of frames: S (64 x 64), L (640 x 480) and X (1920 x 1080), 100 distinct 24-bit
// frames each, as files named like L007.bmp. Every frame is nowhere black (the colour key), and its
// middle three quarters each way are one marker colour that no window of the program draws, so that
// a benchmark watching the screen knows the sprite when it sees it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/BmpBytes.h"

namespace frame_sets {

struct SetSize {
  char name;
  int width;
  int height;
};
inline constexpr SetSize kSets[] = {{'S', 64, 64}, {'L', 640, 480}, {'X', 1920, 1080}};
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
  std::snprintf(name, sizeof name, "%c%03d.bmp", set, number);
  return name;
}

// The rim around the marker differs from frame to frame.
inline void WriteFrame(const std::string& path, const SetSize& set, int number) {
  const int left = set.width / 8, right = set.width - set.width / 8;
  const int top = set.height / 8, bottom = set.height - set.height / 8;
  bmp_bytes::Write(path, bmp_bytes::Make(set.width, set.height, [&](int x, int y) {
    if (x >= left && x < right && y >= top && y < bottom) return kMarker;
    return 0x010101u * static_cast<std::uint32_t>(1 + (x + 3 * y + number) % 200);
  }));
}

}  // namespace frame_sets
