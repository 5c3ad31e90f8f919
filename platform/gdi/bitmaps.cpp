// LoadImageA and GetModuleHandleA: bitmaps from the program's resources or from BMP and PNG files, the
// kind told by the file's own signature.
// Only IMAGE_BITMAP, only the program's own module; every bitmap is a 32-bit DIB to its callers
// (a palette file's is held as 8 bits until drawn into), so LR_CREATEDIBSECTION changes nothing. A size
// other than 0 stretches the picture (nearest neighbour). A file of the set being decoded ahead
// (decode_ahead.h) is taken from there, its picture in surface form when a worker decoded it.
#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <span>

#include "platform/gdi/internal/bitmap_resource_lookup.h"
#include "platform/gdi/internal/bmp_decode.h"
#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/decode_ahead_internal.h"
#include "platform/gdi/internal/gdi_internal.h"
#include "platform/gdi/internal/png_decode.h"
#include "platform/gdi/internal/png_header.h"
#include "platform/gdi/internal/regular_file.h"

namespace platform::gdi {
namespace {

// Stands for the program's module; its address is the handle, nothing is ever read through it.
const char g_programModule = 0;

QImage LoadResource(const char* name) {
  const BitmapResource* resource = FindBitmapResource(name);
  if (resource == nullptr) return {};
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(resource->bytes), static_cast<qsizetype>(resource->size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  return DecodeBmp(buffer);
}

// A refused file is named on the debug output with the reason, here on the caller's thread, so that
// a set decoded ahead says what a load one file after the other says, in the same order.
std::unique_ptr<Bitmap> LoadFile(const char* path) {
  DecodedFile decoded;
  if (std::optional<DecodedFile> ahead = TakeDecodedAhead(path)) {
    decoded = std::move(*ahead);
  } else {
    decoded.bitmap = std::make_unique<Bitmap>(DecodeBitmapFile(path, nullptr, &decoded.refusal));
  }
  if (decoded.bitmap->IsNull()) ReportRefusal(path, decoded.refusal);
  return std::move(decoded.bitmap);
}

}  // namespace

QImage DecodeBitmapFile(const char* path, SurfaceForm* form, Refusal* refusal) {
  if (refusal != nullptr) *refusal = Refusal::None;
  const std::unique_ptr<QFile> file = OpenRegularFile(path);
  if (!file) return {};
  const QByteArray head = file->peek(static_cast<qint64>(kPngHeadBytes));
  if (HasPngSignature(std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), head.size()))) {
    return DecodePng(*file, form, refusal);
  }
  return DecodeBmp(*file, form, refusal);
}

}  // namespace platform::gdi

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName != nullptr) {
    platform::gdi::Unsupported("GetModuleHandleA of a module other than the program");
    return nullptr;
  }
  return reinterpret_cast<HMODULE>(const_cast<char*>(&platform::gdi::g_programModule));
}

HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (type != IMAGE_BITMAP) {
    platform::gdi::Unsupported("LoadImageA of anything but IMAGE_BITMAP");
    return nullptr;
  }
  if ((flags & ~(LR_LOADFROMFILE | LR_CREATEDIBSECTION)) != 0) {
    platform::gdi::Unsupported("LoadImageA flags other than LR_LOADFROMFILE and LR_CREATEDIBSECTION");
    return nullptr;
  }
  if (name == nullptr || cx < 0 || cy < 0 || cx > platform::gdi::kMaxBmpSide || cy > platform::gdi::kMaxBmpSide) {
    return nullptr;
  }

  std::unique_ptr<platform::gdi::Bitmap> bitmap;
  if ((flags & LR_LOADFROMFILE) != 0) {
    bitmap = platform::gdi::LoadFile(name);
  } else if (module == GetModuleHandleA(nullptr)) {
    bitmap = std::make_unique<platform::gdi::Bitmap>(platform::gdi::LoadResource(name));
  } else {
    platform::gdi::Unsupported("LoadImageA of another module's or the system's bitmaps");
    return nullptr;
  }
  if (bitmap->IsNull()) return nullptr;
  if ((cx != 0 && cx != bitmap->Width()) || (cy != 0 && cy != bitmap->Height())) {
    bitmap = bitmap->Scaled(cx != 0 ? cx : bitmap->Width(), cy != 0 ? cy : bitmap->Height());
    if (bitmap == nullptr) return nullptr;
  }
  HGDIOBJ handle = platform::gdi::Handles().Add(std::move(bitmap));
  return static_cast<HBITMAP>(handle);
}
