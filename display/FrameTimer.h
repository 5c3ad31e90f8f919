// CFrameTimer: 100 polled gates on the performance counter. A gate opens when more than one interval
// (250,000,000 div rate units of 4 counter ticks) has passed since it last opened.
// Readings are 30-bit and wrap; differences are taken modulo 2^30 so a gate keeps opening across a
// wrap. Slots start at zero. Nothing is scheduled or called back.
#pragma once

#include "platform/win32/win32_types.h"

class CFrameTimer {
 public:
  static constexpr int kSlotCount = 100;

  // The counter's low 32 bits shifted right by 2: 0 to 2^30 - 1.
  LONG ReadCounter();

  // 1 when the slot's gate opens now, else 0. slot in 0..99, rate at least 1.
  LONG CheckGate(LONG slot, LONG rate);

  LONG m_now[kSlotCount] = {};
  LONG m_last[kSlotCount] = {};
  LONG m_interval = 0;
};
