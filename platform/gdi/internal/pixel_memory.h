// Inside the platform only: the pixel memory that bitmaps and surfaces share, and the one set of rules
// by which they share it. Nothing else in the platform decides who writes, who frees or when a copy
// is made.
//
// Memory is reference counted. Its holders are bitmaps (for their pictures) and surfaces; several may
// hold the same memory, and none knows of another.
// - Who may write: a sole holder only, through WritableBits (checked builds stop any other write). A
//   holder about to write memory that another holds too un-shares it first (Unshare): it copies the
//   memory and holds the copy; the others keep what they saw.
// - Who frees: the last holder to let go. A holder lets go when it goes, or when it holds other memory.
// - When a copy happens: only when a holder writes while another still holds the same memory. Sharing
//   copies nothing. A copy that finds no memory fails, and so does the write that asked for it, as out
//   of memory; the holder still holds, and shows, what it held.
// - Threads: memory is allocated and filled by workers decoding ahead, one at a time (an animated frame's
//   memory is set aside by one worker and filled by another, handed on under a lock), and then passed,
//   with everything that refers to it, to the GUI thread, which alone shares, un-shares and writes it
//   from then on.
//
// Where memory is shared: a picture decoded in surface form (SurfaceForm, any decoder, on any thread)
// becomes a bitmap that holds it as its picture (gdi_internal.h); a whole, unscaled copy of such a bitmap
// into a 32-bit surface of its size (StretchBlt) makes the surface hold the same memory instead of
// writing its own. The states that follow:
//   bitmap  Own          its picture in memory that nothing else holds (Qt's, or pixel memory it no
//                        longer shares); read and written in place
//           SurfaceForm  its picture is pixel memory in surface form, only read; drawing into the bitmap
//                        first un-shares the memory and leaves the form for good (Own), since what is
//                        drawn would no longer be what a copy into a surface writes
//   surface alone        it is the sole holder of its memory and writes it in place
//           shared       a bitmap (or another surface given the same bitmap) holds its memory too; it
//                        un-shares before it writes (Lock, a Blt onto it, drawing through its device
//                        context, Restore); a flip only exchanges what the surfaces hold
// In the program's own order (the copy into the surface, ReleaseDC, DeleteDC, DeleteObject) the bitmap
// lets go before the surface is next written: no copy is made.
//
// Memory comes from the allocator, not from a mapping of its own: a worker then allocates in its own
// arena, where each new mapping would take the lock on the process's memory map that every other
// worker's page faults wait for.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

class PixelMemory {
 public:
  // No memory.
  PixelMemory() = default;
  // `bytes` of zeroed memory (at least one), or none when there is not enough.
  static PixelMemory Allocate(std::size_t bytes);

  explicit operator bool() const { return m_block != nullptr; }
  // The memory to read, by any holder.
  const std::uint8_t* ReadableBits() const;
  // The memory to write, by a sole holder only (un-share first). Checked builds (debug and sanitizer
  // ones, VANTO_CHECKED) end the program when another holder holds it too.
  std::uint8_t* WritableBits();
  std::size_t Bytes() const;
  // Another holder holds this memory too.
  bool IsShared() const { return m_block.use_count() > 1; }
  // Before a write: memory that another holds too is copied, and this holder holds the copy from now
  // on. False, holding what it held, when there is no memory for the copy.
  [[nodiscard]] bool Unshare();

 private:
  struct Block;
  explicit PixelMemory(std::shared_ptr<Block> block) : m_block(std::move(block)) {}
  std::shared_ptr<Block> m_block;
};

// A picture laid out as a fresh 32-bit surface of its size holds it after a whole copy into it:
// XRGB8888, rows of width * 4 bytes, 0 in the unused top byte; or, for a picture with transparency,
// premultiplied ARGB with the alpha there.
struct SurfaceForm {
  PixelMemory memory;
  int width = 0;
  int height = 0;
  // A picture with transparency: premultiplied colours with their alpha in the top byte instead of 0.
  bool alpha = false;

  int Pitch() const { return width * 4; }
};

// `width` x `height` of zeroed surface form, or no memory when there is not enough.
SurfaceForm AllocateSurfaceForm(int width, int height);

}  // namespace platform
