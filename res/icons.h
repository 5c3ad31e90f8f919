// The program's icons: icon 128 (IDR_MAIN_WINDOW), the main window's and the About box's.
#pragma once

#include <span>

#include "platform/framework/resources/resources.h"

namespace res {

// The pictures of the main icon, 16 to 256 pixels; compiled in from res/icons/.
std::span<const platform::IconPicture> MainIconPictures();

// Registers the icon table with the framework; call once at start-up.
void RegisterIcons();

}  // namespace res
