// Inside the framework only: the quit message between PostQuitMessage and the message loop that
// ends on it. GUI thread only.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

namespace platform {

// Whether a quit message waits for the loop.
bool QuitPosted();

// The waiting quit message's exit code; the message is gone afterwards.
int TakeQuit();

}  // namespace platform
