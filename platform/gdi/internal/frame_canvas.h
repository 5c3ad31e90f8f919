// Inside the drawing services only: the canvas that a GIF's or an animated PNG's frames are composed
// on, premultiplied ARGB8888 (alpha in the top byte), with the disposals the formats share: clearing a
// rectangle to transparent black, and putting back the canvas as it was before a frame was drawn.
// Rows are independent in every step, so a frame may also be composed in bands of rows, each band on
// any thread and no two at once over the same rows. Plain C++.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/internal/pixel_memory.h"

namespace platform::gdi {

// A frame's place on the canvas, inside it.
struct CanvasRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Rows [first, end) of the canvas.
struct CanvasRows {
  int first = 0;
  int end = 0;
};

class FrameCanvas {
 public:
  // Transparent black of this size; false when there is no memory for it.
  [[nodiscard]] bool Allocate(int width, int height);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  CanvasRows AllRows() const { return {0, m_height}; }
  std::uint32_t* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }

  // Disposals: the rectangle becomes transparent black; or the canvas as Keep last found it.
  void Clear(const CanvasRect& rect) { Clear(rect, AllRows()); }
  [[nodiscard]] bool Keep();
  void PutBack() { PutBack(AllRows()); }
  // The same over some rows: the part of the rectangle in them; Keep's memory made room for first.
  void Clear(const CanvasRect& rect, CanvasRows rows);
  [[nodiscard]] bool MakeRoomToKeep();
  void Keep(CanvasRows rows);
  void PutBack(CanvasRows rows);

  // The canvas as a frame: premultiplied ARGB with its alpha when any pixel is not opaque, else
  // XRGB8888 with 0 in the top byte. No memory when there is not enough.
  SurfaceForm Snapshot();
  // The same into memory set aside by SnapshotMemory for the canvas's size; nothing without memory.
  void SnapshotInto(SurfaceForm& form);
  // The same in bands of rows: every band's rows copied in the form the last frame had, each giving
  // the AND of its alphas; then SettleForm, given the AND of them all, says whether every band's rows
  // are to be copied again in the other form, by RecopyRows.
  std::uint32_t CopyRows(SurfaceForm& form, CanvasRows rows) const;
  [[nodiscard]] bool SettleForm(SurfaceForm& form, std::uint32_t alphas);
  void RecopyRows(SurfaceForm& form, CanvasRows rows) const;

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint32_t> m_pixels;
  std::vector<std::uint32_t> m_kept;
  bool m_lastAlpha = false;  // the last frame had transparency
};

// Premultiplied ARGB pixels, as many as the form holds, copied into it as a frame: in one pass in the
// form `lastAlpha` says the last frame had, while the alphas are looked at, and again in the other form
// when this frame turns out to have it; the form's alpha, and `lastAlpha`, set to this frame's.
void SnapshotPixels(const std::uint32_t* pixels, SurfaceForm& form, bool& lastAlpha);

// Memory for a snapshot of a canvas of this size, set aside on any thread ahead of it, each page of it
// written once so that the snapshot finds it in place; no memory when there is not enough.
SurfaceForm SnapshotMemory(int width, int height);

}  // namespace platform::gdi
