// The order in which a running animation moves through the play list: forward (the default: on by
// one, after the last the first), ping-pong (on to the last, back to the first, on again) or backward
// (back by one, before the first the last). The stepping keys keep their own direction whatever the
// order. Plain logic over positions.
#pragma once

#include "platform/win32/win32_types.h"

enum class PlayMode : LONG { Forward, PingPong, Backward };

class CPlayOrder {
 public:
  // The position that follows `cursor` in a play list of `count` entries: always inside the list,
  // 0 when it is empty. Ping-pong remembers which way it goes.
  LONG Next(LONG cursor, LONG count);
  // The positions shown just before and just after `cursor` as the animation runs now, without
  // moving on; -1 where there is none: a list of fewer than two entries, or a cursor outside it.
  LONG Before(LONG cursor, LONG count) const;
  LONG After(LONG cursor, LONG count) const;
  // Forward, ping-pong, backward, forward again.
  void CycleMode();
  // This mode from the start of the play list.
  void SetMode(PlayMode mode);
  PlayMode Mode() const { return m_mode; }
  // "ping-pong" or "backward"; null for forward.
  const char* Name() const;

 private:
  PlayMode m_mode = PlayMode::Forward;
  LONG m_step = 1;  // ping-pong's way: +1 on, -1 back
};
