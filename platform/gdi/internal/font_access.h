// Inside the platform only: the Qt font behind a font handle, for the parts of the platform that lay
// out Qt widgets with a font the drawing services made (a dialog's template font).
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QFont>

#include <optional>

#include "platform/win32/win32_types.h"

namespace platform::gdi {

// A copy of the font the handle stands for; nothing when the handle is not a live font.
std::optional<QFont> QtFontOf(HFONT font);

}  // namespace platform::gdi
