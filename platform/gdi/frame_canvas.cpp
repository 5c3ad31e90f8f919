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

SurfaceForm FrameCanvas::Snapshot() const {
  SurfaceForm form = AllocateSurfaceForm(m_width, m_height);
  if (!form.memory) return form;
  std::uint32_t alphas = 0xFFu;  // the AND of every alpha
  for (const std::uint32_t pixel : m_pixels) alphas &= pixel >> 24;
  form.alpha = alphas != 0xFFu;
  auto* to = reinterpret_cast<std::uint32_t*>(form.memory.WritableBits());
  if (form.alpha) {
    std::memcpy(to, m_pixels.data(), m_pixels.size() * sizeof(std::uint32_t));
  } else {
    std::transform(m_pixels.begin(), m_pixels.end(), to, [](std::uint32_t pixel) { return pixel & 0x00FFFFFFu; });
  }
  return form;
}

}  // namespace platform::gdi
