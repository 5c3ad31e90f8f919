// The canvas that animated frames are composed on; see frame_canvas.h.
#include "platform/gdi/internal/frame_canvas.h"

#include <algorithm>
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

void FrameCanvas::Clear(const CanvasRect& rect, CanvasRows rows) {
  const int end = std::min(rect.y + rect.height, rows.end);
  for (int y = std::max(rect.y, rows.first); y < end; ++y) std::fill_n(Row(y) + rect.x, rect.width, 0u);
}

bool FrameCanvas::MakeRoomToKeep() {
  try {
    m_kept.resize(m_pixels.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool FrameCanvas::Keep() {
  if (!MakeRoomToKeep()) return false;
  Keep(AllRows());
  return true;
}

void FrameCanvas::Keep(CanvasRows rows) {
  const std::size_t first = static_cast<std::size_t>(rows.first) * m_width;
  std::copy(m_pixels.begin() + first, m_pixels.begin() + static_cast<std::size_t>(rows.end) * m_width, m_kept.begin() + first);
}

void FrameCanvas::PutBack(CanvasRows rows) {
  const std::size_t first = static_cast<std::size_t>(rows.first) * m_width;
  std::copy(m_kept.begin() + first, m_kept.begin() + static_cast<std::size_t>(rows.end) * m_width, m_pixels.begin() + first);
}

SurfaceForm FrameCanvas::Snapshot() {
  SurfaceForm form = AllocateSurfaceForm(m_width, m_height);
  SnapshotInto(form);
  return form;
}

namespace {

// Pixels [first, end) copied in the form `alpha` says: with their alpha, or with 0 in the top byte;
// the AND of their alphas (in the top byte).
std::uint32_t CopyInForm(const std::uint32_t* pixels, SurfaceForm& form, std::size_t first, std::size_t end,
                         bool alpha) {
  auto* to = reinterpret_cast<std::uint32_t*>(form.memory.WritableBits());
  const std::uint32_t keep = alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
  std::uint32_t alphas = 0xFF000000u;
  for (std::size_t i = first; i < end; ++i) {
    alphas &= pixels[i];
    to[i] = pixels[i] & keep;
  }
  return alphas;
}

// Whether a frame whose pixels' alphas AND to `alphas` is to be copied again: it has the other form
// than the last frame. The form's alpha and `lastAlpha` become this frame's.
bool SettleAlpha(SurfaceForm& form, std::uint32_t alphas, bool& lastAlpha) {
  form.alpha = (alphas & 0xFF000000u) != 0xFF000000u;
  const bool again = form.alpha != lastAlpha;
  lastAlpha = form.alpha;
  return again;
}

}  // namespace

void SnapshotPixels(const std::uint32_t* pixels, SurfaceForm& form, bool& lastAlpha) {
  const std::size_t count = form.memory.Bytes() / 4;
  if (SettleAlpha(form, CopyInForm(pixels, form, 0, count, lastAlpha), lastAlpha)) {
    CopyInForm(pixels, form, 0, count, lastAlpha);
  }
}

void FrameCanvas::SnapshotInto(SurfaceForm& form) {
  if (form.memory) SnapshotPixels(m_pixels.data(), form, m_lastAlpha);
}

std::uint32_t FrameCanvas::CopyRows(SurfaceForm& form, CanvasRows rows) const {
  return CopyInForm(m_pixels.data(), form, static_cast<std::size_t>(rows.first) * m_width,
                    static_cast<std::size_t>(rows.end) * m_width, m_lastAlpha);
}

bool FrameCanvas::SettleForm(SurfaceForm& form, std::uint32_t alphas) { return SettleAlpha(form, alphas, m_lastAlpha); }

void FrameCanvas::RecopyRows(SurfaceForm& form, CanvasRows rows) const {
  CopyInForm(m_pixels.data(), form, static_cast<std::size_t>(rows.first) * m_width,
             static_cast<std::size_t>(rows.end) * m_width, m_lastAlpha);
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
