// A BMP file's picture size from its first bytes, checked as the loader checks its headers; only a
// regular file is opened.
#include "platform/gdi/bitmap_file_info.h"

#include <cstdint>
#include <span>

#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/regular_file.h"

BOOL GetBitmapFileDimensions(LPCSTR path, LONG* width, LONG* height) {
  if (path == nullptr || width == nullptr || height == nullptr) return FALSE;
  const std::unique_ptr<QFile> file = platform::gdi::OpenRegularFile(path);
  if (!file) return FALSE;
  const QByteArray head = file->read(static_cast<qint64>(platform::gdi::kBmpHeadBytes));
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), head.size());
  const std::optional<platform::gdi::BmpLayout> layout =
      platform::gdi::CheckBmpHeaders(bytes, static_cast<std::uint64_t>(file->size()));
  if (!layout) return FALSE;
  *width = layout->width;
  *height = layout->height;
  return TRUE;
}
