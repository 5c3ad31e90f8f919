// A BMP or PNG file's picture size from its first bytes, checked as the loader checks its headers, and
// the file head they are read from; whether a PNG carries transparency, from its header and the chunk
// heads before its picture data. Only a regular file is opened.
#include "platform/gdi/bitmap_file_info.h"

#include <algorithm>

#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/file_head.h"
#include "platform/gdi/internal/png_header.h"
#include "platform/gdi/internal/regular_file.h"

namespace platform::gdi {

std::optional<FileHead> ReadFileHead(const char* path) {
  const std::unique_ptr<QFile> file = OpenRegularFile(path);
  if (!file) return std::nullopt;
  return FileHead{file->read(static_cast<qint64>(std::max(kBmpHeadBytes, kPngHeadBytes))),
                  static_cast<std::uint64_t>(file->size())};
}

}  // namespace platform::gdi

BOOL GetBitmapFileDimensions(LPCSTR path, LONG* width, LONG* height) {
  if (path == nullptr || width == nullptr || height == nullptr) return FALSE;
  const std::optional<platform::gdi::FileHead> head = platform::gdi::ReadFileHead(path);
  if (!head) return FALSE;
  if (platform::gdi::HasPngSignature(head->Span())) {
    const std::optional<platform::gdi::PngLayout> png = platform::gdi::CheckPngHeader(head->Span());
    if (!png) return FALSE;
    *width = static_cast<LONG>(png->width);
    *height = static_cast<LONG>(png->height);
    return TRUE;
  }
  const std::optional<platform::gdi::BmpLayout> bmp = platform::gdi::CheckBmpHeaders(head->Span(), head->fileSize);
  if (!bmp) return FALSE;
  *width = bmp->width;
  *height = bmp->height;
  return TRUE;
}

std::uint64_t BitmapFileDecodingBytes(LPCSTR path) {
  if (path == nullptr) return 0;
  const std::optional<platform::gdi::FileHead> head = platform::gdi::ReadFileHead(path);
  if (!head) return 0;
  const std::optional<platform::gdi::PngLayout> png = platform::gdi::CheckPngHeader(head->Span());
  if (!png) return 0;
  const std::uint64_t pixels = std::uint64_t{png->width} * png->height;
  if (png->bitDepth == 16) return pixels * 8;
  if (png->colorType == platform::gdi::kPngGrey || png->colorType == platform::gdi::kPngPalette) return pixels;
  if ((png->colorType == platform::gdi::kPngRgb || png->colorType == platform::gdi::kPngRgba) && !png->interlaced) {
    return head->fileSize;
  }
  return 0;
}

BOOL BitmapFileHasTransparency(LPCSTR path) {
  if (path == nullptr) return FALSE;
  const std::unique_ptr<QFile> file = platform::gdi::OpenRegularFile(path);
  if (!file) return FALSE;
  const QByteArray head = file->read(static_cast<qint64>(platform::gdi::kPngHeadBytes));
  const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(head.constData()),
                                            static_cast<std::size_t>(head.size())};
  const std::optional<platform::gdi::PngLayout> png = platform::gdi::CheckPngHeader(bytes);
  if (!png) return FALSE;
  if (png->colorType == platform::gdi::kPngGreyAlpha || png->colorType == platform::gdi::kPngRgba) return TRUE;
  // The chunks after the header, by their heads alone, up to the picture data: tRNS comes before it.
  for (qint64 at = static_cast<qint64>(platform::gdi::kPngHeadBytes); file->seek(at);) {
    const QByteArray chunk = file->read(8);
    if (chunk.size() < 8) return FALSE;
    const QByteArray type = chunk.mid(4, 4);
    if (type == "tRNS") return TRUE;
    if (type == "IDAT" || type == "IEND") return FALSE;
    at += 12 + static_cast<qint64>(platform::gdi::ReadBigEndian32(reinterpret_cast<const std::uint8_t*>(chunk.constData())));
  }
  return FALSE;
}
