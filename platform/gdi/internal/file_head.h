// Inside the drawing services only: the first bytes of a picture file, enough for its headers, read
// without opening anything but a regular file (a named pipe would wait for a writer).
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::gdi {

struct FileHead {
  QByteArray bytes;  // the largest headers of a BMP or a PNG, or the whole file when it is shorter
  std::uint64_t fileSize = 0;

  std::span<const std::uint8_t> Span() const {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
  }
};

// Nothing when the path is no regular file or cannot be read.
std::optional<FileHead> ReadFileHead(const char* path);

}  // namespace platform::gdi
