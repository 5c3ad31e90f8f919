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

Bitmap::Bitmap(QImage&& picture) : m_picture(std::move(picture)) {
  if (m_picture.format() != QImage::Format_Indexed8) return;
  // As Qt converts an indexed picture: no colour table is a grey ramp, missing entries are black.
  const QList<QRgb> table = m_picture.colorTable();
  for (int i = 0; i < 256; ++i) {
    m_palette[i] = table.isEmpty() ? qRgb(i, i, i) : i < table.size() ? table[i] : 0xFF000000u;
  }
}

Bitmap::Bitmap(SurfaceForm form) : m_memory(std::move(form.memory)) {
  const QImage::Format format = form.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  // The one holder yet: later writes un-share first (MakeWritable).
  if (m_memory) m_picture = QImage(m_memory.WritableBits(), form.width, form.height, form.Pitch(), format);
  if (m_picture.isNull()) {
    m_memory = {};
    return;
  }
  m_holding = Holding::SurfaceForm;
}

PixelTarget Bitmap::Pixels() const {
  // constBits: Qt never copies the picture for this; MakeWritable decides when the pixels move.
  const bool indexed = m_picture.format() == QImage::Format_Indexed8;
  return {const_cast<std::uint8_t*>(m_picture.constBits()),
          m_picture.width(),
          m_picture.height(),
          static_cast<int>(m_picture.bytesPerLine()),
          indexed ? 8 : 32,
          0xFF000000u,
          indexed ? m_palette.data() : nullptr,
          m_picture.format() == QImage::Format_ARGB32_Premultiplied};
}

Bitmap::Change Bitmap::MakeWritable() {
  if (m_holding == Holding::SurfaceForm) {
    const bool shared = m_memory.IsShared();
    if (!m_memory.Unshare()) return Change::OutOfMemory;
    m_holding = Holding::Own;
    if (!shared) return Change::None;
    m_picture = QImage(m_memory.WritableBits(), m_picture.width(), m_picture.height(), m_picture.bytesPerLine(),
                       m_picture.format());
    return Change::Moved;
  }
  if (m_picture.format() != QImage::Format_Indexed8) return Change::None;
  QImage trueColor(m_picture.size(), QImage::Format_RGB32);
  if (trueColor.isNull()) return Change::OutOfMemory;
  for (int y = 0; y < m_picture.height(); ++y) {
    const uchar* from = m_picture.constScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(trueColor.scanLine(y));
    for (int x = 0; x < m_picture.width(); ++x) to[x] = 0xFF000000u | m_palette[from[x]];
  }
  m_picture = std::move(trueColor);
  return Change::Moved;
}

std::unique_ptr<Bitmap> Bitmap::Scaled(int width, int height) const {
  const auto scale = [&](const QImage& from) {
    return from.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  };
  QImage scaled = m_picture.format() == QImage::Format_Indexed8
                      ? scale(m_picture.convertToFormat(QImage::Format_RGB32))
                      : scale(m_picture);
  if (scaled.isNull()) return nullptr;
  return std::make_unique<Bitmap>(std::move(scaled));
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
  record.bmWidth = bitmap->Width();
  record.bmHeight = bitmap->Height();
  record.bmWidthBytes = static_cast<LONG>(bitmap->Width()) * 4;  // as a 32-bit DIB, whatever it holds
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
