// Inside the drawing services only: opening a file that is to be read as a picture.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QFile>

#include <memory>

namespace platform::gdi {

// The file open for reading, or null when the path is not a regular file that can be read. The path
// is the name's own bytes. Opened first, without waiting, and only then checked: a named pipe put in
// its place in between is found out, never waited on for a writer that never comes.
std::unique_ptr<QFile> OpenRegularFile(const char* path);

}  // namespace platform::gdi
