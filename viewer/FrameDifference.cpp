// The difference's line in the overlay's free area.
#include "viewer/FrameDifference.h"

#include <cstdio>

// The box is read only when at least one pixel changed, so the first branch must return before it;
// a count of 1 drops the plural s.
void DescribeDifference(const FrameDifference& difference, char* text, std::size_t size) {
  if (difference.changed == 0) {
    std::snprintf(text, size, "Changed     0 pixels: the same as the frame before");
    return;
  }
  const PixelBox& box = difference.box;
  std::snprintf(text, size, "Changed     %d pixel%s, box %d, %d - %d, %d", static_cast<int>(difference.changed),
                difference.changed == 1 ? "" : "s", static_cast<int>(box.left), static_cast<int>(box.top),
                static_cast<int>(box.right), static_cast<int>(box.bottom));
}

// Kept apart from a count of 0, which says that two frames were compared and match.
void DescribeNoPreviousFrame(char* text, std::size_t size) {
  std::snprintf(text, size, "Changed     no frame before this one");
}
