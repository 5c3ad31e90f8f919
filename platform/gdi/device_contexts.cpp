// Device contexts: memory contexts that draw into a selected bitmap, contexts over surface memory for
// DirectDraw's GetDC (each kept by its surface, lent out and held back), and SelectObject.
// A 16-bit target gets no QPainter: Qt 6.4 garbles non-antialiased glyphs drawn into RGB16, so text
// reaches such memory another way (text.cpp). Memory contexts are 32-bit, or 8-bit over an indexed
// bitmap until something draws into them.
#include <QtGlobal>

#include "platform/gdi/internal/gdi_internal.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "platform/gdi/internal/surface_dc.h"

namespace platform::gdi {
namespace {

bool g_compatibleDCFails = false;

}  // namespace

HDC AddDC(HDC__::Kind kind) { return Handles().Add(std::make_unique<HDC__>(kind)); }

void DestroyDC(HDC__& dc) {
  dc.Retarget({});
  if (dc.bitmap != nullptr) dc.bitmap->selectedInto = nullptr;
  if (dc.settings.font != nullptr) --dc.settings.font->selections;
  Handles().Remove(&dc);
}

}  // namespace platform::gdi

void HDC__::Retarget(const platform::gdi::PixelTarget& pixels) {
  m_painter.End();
  m_view = QImage();
  target = pixels;
}

bool HDC__::MakeWritable() {
  if (surfaceMemory != nullptr) {
    if (!surfaceMemory->IsShared()) return true;
    if (!surfaceMemory->Unshare()) return false;
    platform::FollowSurfaceMemory(this);
    return true;
  }
  if (bitmap == nullptr) return true;
  switch (bitmap->MakeWritable()) {
    case platform::gdi::Bitmap::Change::None:
      return true;
    case platform::gdi::Bitmap::Change::Moved:
      Retarget(bitmap->Pixels());
      return true;
    case platform::gdi::Bitmap::Change::OutOfMemory:
      return false;
  }
  return false;
}

QPainter* HDC__::Painter(const platform::gdi::Font& textFont, QRgb color) {
  if (!MakeWritable() || target.bitsPerPixel != 32 || target.width == 0) return nullptr;
  if (!m_painter.IsActive()) {
    m_view = QImage(target.bits, target.width, target.height, target.pitch, QImage::Format_RGB32);
    if (!m_painter.Begin(&m_view)) return nullptr;
  }
  return &m_painter.Prepare(textFont, color);
}

using platform::gdi::Handles;

HDC CreateCompatibleDC(HDC dc) {
  if (platform::gdi::g_compatibleDCFails) return nullptr;
  if (dc != nullptr && Handles().FindDC(dc) == nullptr) return nullptr;
  return platform::gdi::AddDC(HDC__::Kind::Memory);
}

BOOL DeleteDC(HDC dc) {
  HDC__* context = Handles().FindDC(dc);
  if (context == nullptr) return FALSE;
  if (context->kind != HDC__::Kind::Memory) {
    platform::gdi::Unsupported("DeleteDC on a surface's device context (give it back to the surface)");
    return FALSE;
  }
  platform::gdi::DestroyDC(*context);
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  HDC__* context = Handles().FindDC(dc);
  if (context == nullptr) return nullptr;
  if (platform::gdi::Font* font = Handles().FindFont(object)) {
    platform::gdi::Font* previous = context->settings.font;
    if (previous != nullptr) --previous->selections;
    ++font->selections;
    context->settings.font = font;
    return previous;
  }
  platform::gdi::Bitmap* bitmap = Handles().FindBitmap(object);
  if (bitmap == nullptr) return nullptr;
  if (context->kind != HDC__::Kind::Memory) {
    platform::gdi::Unsupported("selecting a bitmap into a surface's device context");
    return nullptr;
  }
  platform::gdi::Bitmap* previous = context->bitmap;
  if (bitmap == previous) return previous;
  if (bitmap->selectedInto != nullptr) return nullptr;  // a bitmap is in one device context at a time
  if (previous != nullptr) previous->selectedInto = nullptr;
  bitmap->selectedInto = dc;
  context->bitmap = bitmap;
  context->Retarget(bitmap->Pixels());
  return previous;
}

namespace platform {

HDC CreateSurfaceDC(const SurfaceMemory& memory) {
  const bool knownFormat = memory.bitsPerPixel == 16 || memory.bitsPerPixel == 32;
  if (memory.memory == nullptr || !*memory.memory || memory.width <= 0 || memory.height <= 0 || !knownFormat ||
      memory.pitch < memory.width * (memory.bitsPerPixel / 8) || memory.pitch % 4 != 0 ||
      memory.memory->Bytes() / static_cast<std::size_t>(memory.pitch) < static_cast<std::size_t>(memory.height)) {
    return nullptr;
  }
  HDC dc = gdi::AddDC(HDC__::Kind::Surface);
  // Only read until MakeWritable has the surface hold its memory alone.
  dc->Retarget({const_cast<std::uint8_t*>(memory.memory->ReadableBits()), memory.width, memory.height, memory.pitch, memory.bitsPerPixel, 0});
  dc->surfaceMemory = memory.memory;
  dc->surfaceAlpha = memory.alpha;
  return dc;
}

// The surface that owns a context is the only caller of these, with the handle it was given.

void HoldSurfaceDC(HDC dc) {
  // Nothing selected stays selected: the font can be deleted while the context is held.
  if (dc->settings.font != nullptr) --dc->settings.font->selections;
  dc->settings = {};
  dc->held = true;
}

void LendSurfaceDC(HDC dc) { dc->held = false; }

void FollowSurfaceMemory(HDC dc) {
  gdi::PixelTarget moved = dc->target;
  moved.bits = const_cast<std::uint8_t*>(dc->surfaceMemory->ReadableBits());  // as CreateSurfaceDC's
  dc->Retarget(moved);
}

void DestroySurfaceDC(HDC dc) {
  if (dc != nullptr) gdi::DestroyDC(*dc);
}

}  // namespace platform

void platform::testing::SetCreateCompatibleDCFails(bool fails) { platform::gdi::g_compatibleDCFails = fails; }
