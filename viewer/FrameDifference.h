// The difference of a frame from the frame shown before it, where the picture places the two: both
// centred on the same point, so that frames of different sizes are compared pixel by pixel as they
// appear. A pixel differs when one frame shows it and the other does not, or both show it in other
// stored colours; a pixel that neither shows is the same. Counts, the changed pixels' box and, for
// whoever draws the difference, every pixel of the two frames' area with whether it changed.
#pragma once

#include <algorithm>
#include <cstddef>

#include "viewer/FrameImage.h"

// An area in a frame's own pixels, corners included; empty when nothing lies in it.
struct PixelBox {
  LONG left = 0;
  LONG top = 0;
  LONG right = -1;
  LONG bottom = -1;
  LONG Empty() const { return right < left || bottom < top ? 1 : 0; }
  void Take(LONG x, LONG y) {
    if (Empty() == 1) {
      *this = {x, y, x, y};
      return;
    }
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  bool operator==(const PixelBox&) const = default;
};

struct FrameDifference {
  LONG changed = 0;
  PixelBox box;   // of the changed pixels, in the current frame's pixels (outside it where the previous was larger)
  PixelBox area;  // both frames together, in the current frame's pixels
};

// Where the previous frame's top-left pixel lies in the current frame's pixels, both centred.
inline POINT PreviousFrameOrigin(const FrameImage& current, const FrameImage& previous) {
  return {current.width / 2 - previous.width / 2, current.height / 2 - previous.height / 2};
}

// Compares the two frames over their area, calling mark(x, y, changed) for each of its pixels row by
// row, in the current frame's pixels.
template <typename Mark>
FrameDifference CompareFrames(const FrameImage& current, const FrameImage& previous, Mark mark) {
  const POINT origin = PreviousFrameOrigin(current, previous);
  FrameDifference difference;
  difference.area = {std::min<LONG>(0, origin.x), std::min<LONG>(0, origin.y),
                     std::max(current.width, origin.x + previous.width) - 1,
                     std::max(current.height, origin.y + previous.height) - 1};
  const PixelRgba none{};  // what a pixel that is not shown counts as
  for (LONG y = difference.area.top; y <= difference.area.bottom; ++y) {
    for (LONG x = difference.area.left; x <= difference.area.right; ++x) {
      const LONG px = x - origin.x;
      const LONG py = y - origin.y;
      const PixelRgba now = current.Contains(x, y) == 1 && current.Shown(x, y) == 1 ? current.Rgba(x, y) : none;
      const PixelRgba before =
          previous.Contains(px, py) == 1 && previous.Shown(px, py) == 1 ? previous.Rgba(px, py) : none;
      const bool changed = !(now == before);
      if (changed) {
        ++difference.changed;
        difference.box.Take(x, y);
      }
      mark(x, y, changed);
    }
  }
  return difference;
}

// The free area's line for a difference: "Changed     3 pixels, box 2, 5 - 4, 9"; with none changed
// the frame is said to be held.
void DescribeDifference(const FrameDifference& difference, char* text, std::size_t size);
// The line while the play list has no frame before the current one.
void DescribeNoPreviousFrame(char* text, std::size_t size);
