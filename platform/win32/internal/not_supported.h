// Inside the platform only: the one way every part of the platform says that a request is not
// supported here. The notice goes to the debugger output once per kind of request, so a program
// that repeats the request every frame says so once; the request is refused or ignored all the same.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <string_view>

namespace platform {

// Writes "<request> is not supported[; <outcome>]." unless the same notice was written before, by
// any thread (a worker decoding a picture may call it too).
// The request names the call and what of it is not supported, e.g. "GDI: StretchBlt with ROP 0x42".
void NotSupported(std::string_view request, std::string_view outcome = {});

}  // namespace platform
