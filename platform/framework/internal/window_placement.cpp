// Keeping a window with a fixed place on the screen: moved along each side only as far as it must.
#include "platform/framework/internal/window_placement.h"

#include <algorithm>

namespace platform {

namespace {

int PlaceAlong(int start, int length, int areaStart, int areaLength) {
  return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

}  // namespace

QRect PlaceOnScreen(const QRect& outer, const QRect& available) {
  const QPoint topLeft(PlaceAlong(outer.x(), outer.width(), available.x(), available.width()),
                       PlaceAlong(outer.y(), outer.height(), available.y(), available.height()));
  return QRect(topLeft, outer.size());
}

}  // namespace platform
