// Where a window with a fixed place goes when the screen is too small for that place.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QRect>

namespace platform {

// The window's outer rectangle, moved only when it does not fit in the available area, and then only
// as far as needed to fit; along a side that is longer than the area it starts at the area's edge.
QRect PlaceOnScreen(const QRect& outer, const QRect& available);

}  // namespace platform
