// The alignment's arithmetic: boxes of shown pixels, their union's bottom centre as the anchor, the
// shown frame's offset and the largest jump between frames that follow each other; and its lines.
#include "viewer/FrameAlignment.h"

#include <cstdio>
#include <cstdlib>

// A frame's box starts in its own pixels, PlacedBox moves it to the picture's centre, and
// AlignFrames compares the bottom centres of the placed boxes. Empty boxes pass through unchanged
// and are skipped there. The Describe functions then turn the result into text, and read an offset
// or a jump only when its flag is set.
PixelBox ShownBox(const FrameImage& frame) {
  PixelBox box;
  for (LONG y = 0; y < frame.height; ++y) {
    for (LONG x = 0; x < frame.width; ++x) {
      if (frame.Shown(x, y) == 1) box.Take(x, y);
    }
  }
  return box;
}

PixelBox PlacedBox(const PixelBox& box, LONG width, LONG height) {
  if (box.Empty() == 1) return box;
  // Whole division, as when the picture is drawn: a frame 33 wide moves by -16.
  const LONG dx = -(width / 2);
  const LONG dy = -(height / 2);
  return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

// The middle of left and right, doubled, is just their sum, so nothing is rounded: -8 to 7 gives
// -1, half a pixel left of the centre.
POINT BottomCentre(const PixelBox& box) { return {box.left + box.right, 2 * box.bottom}; }

namespace {

// Squared length, for comparing jumps.
long long Length2(POINT p) { return static_cast<long long>(p.x) * p.x + static_cast<long long>(p.y) * p.y; }

}  // namespace

FrameAlignment AlignFrames(const PixelBox* placed, LONG count, LONG cursor, PlayMode mode) {
  FrameAlignment alignment;
  PixelBox all;
  for (LONG i = 0; i < count; ++i) {
    if (placed[i].Empty() == 1) continue;
    // Two opposite corners are enough to widen the union by a whole box.
    all.Take(placed[i].left, placed[i].top);
    all.Take(placed[i].right, placed[i].bottom);
  }
  if (all.Empty() == 1) return alignment;
  alignment.anyBox = 1;
  alignment.anchor = BottomCentre(all);
  if (cursor >= 0 && cursor < count && placed[cursor].Empty() == 0) {
    const POINT centre = BottomCentre(placed[cursor]);
    alignment.hasOffset = 1;
    alignment.offset = {centre.x - alignment.anchor.x, centre.y - alignment.anchor.y};
  }
  // Forward and backward play the last entry next to the first; ping-pong turns there instead.
  const LONG pairs = mode == PlayMode::PingPong || count < 2 ? count - 1 : count;
  // Four entries make 4 pairs forward, the last from 3 to 0, but 3 in ping-pong; a single entry
  // makes none.
  for (LONG i = 0; i < pairs; ++i) {
    const LONG after = i + 1 < count ? i + 1 : 0;
    // Backward shows the later entry first.
    const LONG first = mode == PlayMode::Backward ? after : i;
    const LONG second = mode == PlayMode::Backward ? i : after;
    // An empty frame breaks the chain: its two neighbours are not compared with each other.
    if (placed[first].Empty() == 1 || placed[second].Empty() == 1) continue;
    const POINT from = BottomCentre(placed[first]);
    const POINT to = BottomCentre(placed[second]);
    const POINT jump{to.x - from.x, to.y - from.y};
    // The first pair is taken even when its jump is 0, 0; of equally long jumps the earliest
    // stays.
    if (alignment.hasJump == 0 || Length2(jump) > Length2(alignment.jump)) {
      alignment.hasJump = 1;
      alignment.jump = jump;
      alignment.jumpFrom = first;
      alignment.jumpTo = second;
    }
  }
  return alignment;
}

void WriteHalfPixels(LONG halves, char* text, std::size_t size) {
  const char* sign = halves < 0 ? "-" : "";
  // The sign is written apart because -1 / 2 is 0 and would lose it: -1 gives "-0.5" and -3 gives
  // "-1.5".
  const long whole = std::labs(static_cast<long>(halves)) / 2;
  std::snprintf(text, size, halves % 2 == 0 ? "%s%ld" : "%s%ld.5", sign, whole);
}

void DescribeBox(const FrameAlignment& alignment, const PixelBox& box, char* text, std::size_t size) {
  if (alignment.hasOffset == 0) {
    std::snprintf(text, size, "Box         none: no pixel of this frame shows");
    return;
  }
  // Room enough for a LONG's longest text, such as "-1073741823.5" with its closing null.
  char x[16];
  char y[16];
  WriteHalfPixels(alignment.offset.x, x, sizeof x);
  WriteHalfPixels(alignment.offset.y, y, sizeof y);
  std::snprintf(text, size, "Box         %d, %d - %d, %d, from the anchor %s, %s", static_cast<int>(box.left),
                static_cast<int>(box.top), static_cast<int>(box.right), static_cast<int>(box.bottom), x, y);
}

void DescribeJump(const FrameAlignment& alignment, char* text, std::size_t size) {
  if (alignment.hasJump == 0) {
    std::snprintf(text, size, "Jump        none: no two frames with pixels follow each other");
    return;
  }
  char x[16];
  char y[16];
  WriteHalfPixels(alignment.jump.x, x, sizeof x);
  WriteHalfPixels(alignment.jump.y, y, sizeof y);
  std::snprintf(text, size, "Jump        largest %s, %s from entry %d to %d", x, y, static_cast<int>(alignment.jumpFrom),
                static_cast<int>(alignment.jumpTo));
}
