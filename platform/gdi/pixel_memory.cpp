// Reference-counted pixel memory from the allocator, its copy on un-sharing, the check that only a
// sole holder writes, and the counts the tests read; the rules it keeps are in pixel_memory.h.
#include "platform/gdi/internal/pixel_memory.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/gdi/internal/gdi_testing.h"

namespace platform {
namespace {

std::atomic<long> g_live{0};    // blocks are made and freed on workers too
std::atomic<long> g_copies{0};
std::atomic<bool> g_runsOut{false};

}  // namespace

// Owns the bits, and cannot be copied, since two owners would free them twice. The live count
// follows construction and destruction.
struct PixelMemory::Block {
  Block(std::uint8_t* b, std::size_t n) : bits(b), bytes(n) { ++g_live; }
  ~Block() {
    std::free(bits);
    --g_live;
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  std::uint8_t* const bits;
  const std::size_t bytes;
};

PixelMemory PixelMemory::Allocate(std::size_t bytes) {
  if (g_runsOut) return {};
  // calloc may return null for 0 bytes, which would look like running out of memory; such a
  // request therefore holds 1 byte, and Bytes reports 1.
  bytes = std::max<std::size_t>(bytes, 1);
  auto* bits = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
  if (bits == nullptr) return {};
  try {
    return PixelMemory(std::make_shared<Block>(bits, bytes));
  } catch (const std::bad_alloc&) {
    // When make_shared throws, no Block has taken the bits, so they are freed here.
    std::free(bits);
    return {};
  }
}

const std::uint8_t* PixelMemory::ReadableBits() const { return m_block ? m_block->bits : nullptr; }

std::uint8_t* PixelMemory::WritableBits() {
#ifdef VANTO_CHECKED
  if (IsShared()) {
    std::fputs("PixelMemory: written while another holder holds it too (un-share first)\n", stderr);
    std::abort();
  }
#endif
  return m_block ? m_block->bits : nullptr;
}

std::size_t PixelMemory::Bytes() const { return m_block ? m_block->bytes : 0; }

// The copy is complete before it replaces the shared block, so a failed allocation returns false
// with this holder still on the old memory.
bool PixelMemory::Unshare() {
  if (!IsShared()) return true;
  PixelMemory copy = Allocate(m_block->bytes);
  if (!copy) return false;
  std::memcpy(copy.WritableBits(), ReadableBits(), m_block->bytes);
  *this = std::move(copy);
  ++g_copies;
  return true;
}

SurfaceForm AllocateSurfaceForm(int width, int height) {
  SurfaceForm form{{}, width, height};
  // Both factors are widened before multiplying: a pitch of 160000 by 40000 rows is 6400000000,
  // too much for an int. On failure the form keeps its size but has empty memory, which callers
  // must test.
  form.memory = PixelMemory::Allocate(static_cast<std::size_t>(form.Pitch()) * static_cast<std::size_t>(height));
  return form;
}

}  // namespace platform

long platform::testing::LivePixelMemory() { return platform::g_live; }

long platform::testing::PixelMemoryCopies() { return platform::g_copies; }

// While set, Allocate returns empty memory, so un-sharing a shared block fails as well.
void platform::testing::SetPixelMemoryRunsOut(bool runsOut) { platform::g_runsOut = runsOut; }
