// The interval timer's gates: a reading is the performance counter in units of 4 ticks; a slot opens
// once more than 250,000,000 / rate units have passed since it last opened, the difference taken
// modulo 2^30 so that a wrapped reading still counts forward.
#include "display/FrameTimer.h"

#include <cassert>

#include "platform/win32/kernel.h"

namespace {

constexpr LONG kUnitsPerRate = 250000000;
constexpr std::uint32_t kReadingMask = 0x3FFFFFFFu;  // readings are 30-bit

}  // namespace

LONG CFrameTimer::ReadCounter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<LONG>(counter.LowPart >> 2);
}

LONG CFrameTimer::CheckGate(LONG slot, LONG rate) {
  assert(slot >= 0 && slot < kSlotCount && rate >= 1);
  m_interval = kUnitsPerRate / rate;
  m_now[slot] = ReadCounter();
  // Modulo 2^30, so a reading that wrapped past the last opening still counts forward.
  const auto elapsed = (static_cast<std::uint32_t>(m_now[slot]) - static_cast<std::uint32_t>(m_last[slot])) & kReadingMask;
  if (static_cast<LONG>(elapsed) > m_interval) {
    m_last[slot] = m_now[slot];
    return 1;
  }
  return 0;
}
