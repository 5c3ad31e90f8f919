// The canvas that animated frames are composed on; see frame_canvas.h.
#include "platform/gdi/internal/frame_canvas.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::gdi {

bool FrameCanvas::Allocate(int width, int height) {
  try {
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_width = width;
  m_height = height;
  return true;
}

void FrameCanvas::Clear(const CanvasRect& rect) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) std::fill_n(Row(y) + rect.x, rect.width, 0u);
}

bool FrameCanvas::Keep() {
  try {
    m_kept = m_pixels;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void FrameCanvas::PutBack() { m_pixels = m_kept; }

SurfaceForm FrameCanvas::Snapshot() {
  SurfaceForm form = AllocateSurfaceForm(m_width, m_height);
  SnapshotInto(form);
  return form;
}

void FrameCanvas::SnapshotInto(SurfaceForm& form) {
  if (!form.memory) return;
  // Copied in one pass in the form the last frame had, while the alphas are looked at; a frame that
  // turns out to have the other form is copied again.
  auto* to = reinterpret_cast<std::uint32_t*>(form.memory.WritableBits());
  const std::uint32_t keep = m_lastAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
  std::uint32_t alphas = 0xFF000000u;  // the AND of every alpha
  for (std::size_t i = 0; i < m_pixels.size(); ++i) {
    alphas &= m_pixels[i];
    to[i] = m_pixels[i] & keep;
  }
  form.alpha = (alphas & 0xFF000000u) != 0xFF000000u;
  if (form.alpha && !m_lastAlpha) {
    std::memcpy(to, m_pixels.data(), m_pixels.size() * sizeof(std::uint32_t));
  } else if (!form.alpha && m_lastAlpha) {
    std::for_each(to, to + m_pixels.size(), [](std::uint32_t& pixel) { pixel &= 0x00FFFFFFu; });
  }
  m_lastAlpha = form.alpha;
}

SurfaceForm SnapshotMemory(int width, int height) {
  SurfaceForm form = AllocateSurfaceForm(width, height);
  // The system gives a page its memory when it is first written.
  constexpr std::size_t kPageBytes = 4096;
  std::uint8_t* bits = form.memory.WritableBits();
  for (std::size_t at = 0; at < form.memory.Bytes(); at += kPageBytes) bits[at] = 0;
  return form;
}

}  // namespace platform::gdi
