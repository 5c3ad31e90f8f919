// Inside the drawing services only: finding a registered bitmap resource by name.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include "platform/gdi/bitmap_resources.h"

namespace platform::gdi {

// The newest registered resource of that name (ASCII case ignored), or null.
const BitmapResource* FindBitmapResource(const char* name);

}  // namespace platform::gdi
