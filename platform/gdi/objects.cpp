// The handle table, and what works on any drawing object: GetObjectA and DeleteObject.
// Fonts' sizes cannot be read back (no LOGFONT here); an object selected into a device context is not
// deleted, as the context still draws with it.
#include <QtGlobal>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/gdi/internal/gdi_internal.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "platform/win32/internal/not_supported.h"

namespace platform::gdi {

Bitmap::Bitmap(QImage picture) : image(std::move(picture)) {
  if (image.format() != QImage::Format_Indexed8) return;
  // As Qt converts an indexed picture: no colour table is a grey ramp, missing entries are black.
  const QList<QRgb> table = image.colorTable();
  for (int i = 0; i < 256; ++i) {
    palette[i] = table.isEmpty() ? qRgb(i, i, i) : i < table.size() ? table[i] : 0xFF000000u;
  }
}

Bitmap::Bitmap(QImage view, SurfacePixels form) : surfaceForm(std::move(form)), image(std::move(view)) {}

Bitmap::~Bitmap() {
  if (m_readFrom != nullptr) m_readFrom->ForgetReader();
}

bool Bitmap::MakeOwn() {
  const bool views = m_readFrom != nullptr || ViewsForm();
  if (m_readFrom != nullptr) std::exchange(m_readFrom, nullptr)->ForgetReader();
  if (views) image = image.copy();
  surfaceForm.reset();
  return views;
}

void Bitmap::HandOverSurfaceForm(SurfaceMemoryOwner& surface) {
  const bool views = ViewsForm();
  surface.TakeMemory(std::move(surfaceForm), views ? this : nullptr);
  if (views) m_readFrom = &surface;
}

void Bitmap::KeepOwnCopy() {
  m_readFrom = nullptr;
  image = image.copy();
  if (selectedInto != nullptr) selectedInto->Retarget(Pixels(), &image);
}

PixelTarget Bitmap::Pixels() {
  const bool indexed = image.format() == QImage::Format_Indexed8;
  return {image.bits(),  image.width(), image.height(), static_cast<int>(image.bytesPerLine()), indexed ? 8 : 32,
          0xFF000000u,   indexed ? palette.data() : nullptr};
}

void Bitmap::MakeTrueColor() {
  if (image.format() != QImage::Format_Indexed8) return;
  QImage trueColor(image.size(), QImage::Format_RGB32);
  if (trueColor.isNull()) return;  // out of memory: it stays 8-bit, and drawing into it fails
  for (int y = 0; y < image.height(); ++y) {
    const uchar* from = image.constScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(trueColor.scanLine(y));
    for (int x = 0; x < image.width(); ++x) to[x] = 0xFF000000u | palette[from[x]];
  }
  image = std::move(trueColor);
}

HGDIOBJ HandleTable::Add(std::unique_ptr<HGDIOBJ__> object) {
  HGDIOBJ handle = object.get();
  m_objects.emplace(handle, std::move(object));
  return handle;
}

HDC HandleTable::Add(std::unique_ptr<HDC__> dc) {
  HDC handle = dc.get();
  m_dcs.emplace(handle, std::move(dc));
  return handle;
}

Bitmap* HandleTable::FindBitmap(HGDIOBJ object) const {
  const auto it = m_objects.find(object);
  return it == m_objects.end() ? nullptr : dynamic_cast<Bitmap*>(it->second.get());
}

Font* HandleTable::FindFont(HGDIOBJ object) const {
  const auto it = m_objects.find(object);
  return it == m_objects.end() ? nullptr : dynamic_cast<Font*>(it->second.get());
}

HDC__* HandleTable::FindDC(HDC dc) const {
  const auto it = m_dcs.find(dc);
  return it == m_dcs.end() || it->second->held ? nullptr : it->second.get();
}

int HandleTable::HeldCount() const {
  const auto held = [](const auto& entry) { return entry.second->held; };
  return static_cast<int>(std::count_if(m_dcs.begin(), m_dcs.end(), held));
}

void HandleTable::Remove(HGDIOBJ object) { m_objects.erase(object); }

void HandleTable::Remove(HDC dc) { m_dcs.erase(dc); }

// Never destroyed: fonts must not be torn down after the GUI application, and the table stays
// reachable to the end, so objects still alive at exit are not leaks.
HandleTable& Handles() {
  static auto* table = new HandleTable;
  return *table;
}

void Unsupported(const char* what) { NotSupported(std::string("GDI: ") + what); }

}  // namespace platform::gdi

using platform::gdi::Handles;

int GetObjectA(HGDIOBJ object, int size, void* buffer) {
  const platform::gdi::Bitmap* bitmap = Handles().FindBitmap(object);
  if (bitmap == nullptr) {
    if (Handles().FindFont(object) != nullptr) platform::gdi::Unsupported("GetObjectA on a font");
    return 0;
  }
  constexpr int kSize = static_cast<int>(sizeof(BITMAP));
  if (buffer == nullptr) return kSize;
  if (size < kSize) return 0;
  BITMAP record;
  record.bmType = 0;
  record.bmWidth = bitmap->image.width();
  record.bmHeight = bitmap->image.height();
  record.bmWidthBytes = static_cast<LONG>(bitmap->image.width()) * 4;  // as a 32-bit DIB, whatever it holds
  record.bmPlanes = 1;
  record.bmBitsPixel = 32;
  record.bmBits = nullptr;  // rows are top-down here; pixels are reached through a device context
  *static_cast<BITMAP*>(buffer) = record;
  return kSize;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (const auto* bitmap = Handles().FindBitmap(object)) {
    if (bitmap->selectedInto != nullptr) return FALSE;
  } else if (const auto* font = Handles().FindFont(object)) {
    if (font->selections > 0) return FALSE;
  } else {
    return FALSE;
  }
  Handles().Remove(object);
  return TRUE;
}

int platform::testing::LiveGdiHandles() { return Handles().Count(); }

int platform::testing::HeldSurfaceDCs() { return Handles().HeldCount(); }
