// Inside the platform only: what the framework does when one of its modal runs (a dialog, a message
// box, the file dialog) has ended. The window system does not always hand the activation back to the
// main window (offscreen and window-manager-less X don't), so the framework does it itself; the view
// then has the keyboard focus again.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include "platform/win32/win32_types.h"

namespace platform {

void ReactivateMainWindow();

// After a message box: its owner's window gets the activation back (a dialog, when the box was over
// one), else the main window.
void ReactivateOwner(HWND owner);

}  // namespace platform
