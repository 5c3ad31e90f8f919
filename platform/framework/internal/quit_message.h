// Inside the framework only: the quit message between PostQuitMessage and the message loop that
// ends on it. GUI thread only.
#pragma once

namespace platform {

// Whether a quit message waits for the loop.
bool QuitPosted();

// The waiting quit message's exit code; the message is gone afterwards.
int TakeQuit();

}  // namespace platform
