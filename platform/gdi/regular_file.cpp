// Opening a picture's file by the bytes of its name: open(2) without blocking, fstat(2) of what was
// opened, then the descriptor handed to a QFile that closes it.
#include "platform/gdi/internal/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::gdi {

std::unique_ptr<QFile> OpenRegularFile(const char* path) {
  if (path == nullptr) return nullptr;
  const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return nullptr;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return nullptr;
  }
  auto file = std::make_unique<QFile>();
  if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(descriptor);
    return nullptr;
  }
  return file;
}

}  // namespace platform::gdi
