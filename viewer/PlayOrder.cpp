// The play order's next position: forward and backward wrap around, ping-pong turns at either end
// without showing the end twice; and, without moving, the positions shown just before and after.
#include "viewer/PlayOrder.h"

LONG CPlayOrder::Next(LONG cursor, LONG count) {
  // A cursor left outside by an edited play list starts again from the first entry.
  if (count < 2 || cursor < 0 || cursor >= count) return 0;
  // Ping-pong turns before it would step past an end; then the next is the one shown after.
  if (m_mode == PlayMode::PingPong && (cursor + m_step >= count || cursor + m_step < 0)) m_step = -m_step;
  return After(cursor, count);
}

LONG CPlayOrder::Before(LONG cursor, LONG count) const {
  if (count < 2 || cursor < 0 || cursor >= count) return -1;
  switch (m_mode) {
    case PlayMode::Forward:
      return cursor - 1 < 0 ? count - 1 : cursor - 1;
    case PlayMode::Backward:
      return cursor + 1 >= count ? 0 : cursor + 1;
    case PlayMode::PingPong:
      // Came here the way it goes; at an end it has not turned yet, at the start it came back.
      return cursor - m_step >= 0 && cursor - m_step < count ? cursor - m_step : cursor + m_step;
  }
  return -1;
}

LONG CPlayOrder::After(LONG cursor, LONG count) const {
  if (count < 2 || cursor < 0 || cursor >= count) return -1;
  switch (m_mode) {
    case PlayMode::Forward:
      return cursor + 1 >= count ? 0 : cursor + 1;
    case PlayMode::Backward:
      return cursor - 1 < 0 ? count - 1 : cursor - 1;
    case PlayMode::PingPong:
      return cursor + m_step >= 0 && cursor + m_step < count ? cursor + m_step : cursor - m_step;
  }
  return -1;
}

void CPlayOrder::CycleMode() {
  switch (m_mode) {
    case PlayMode::Forward:
      m_mode = PlayMode::PingPong;
      m_step = 1;
      break;
    case PlayMode::PingPong:
      m_mode = PlayMode::Backward;
      break;
    case PlayMode::Backward:
      m_mode = PlayMode::Forward;
      break;
  }
}

void CPlayOrder::SetMode(PlayMode mode) {
  m_mode = mode;
  m_step = 1;
}

const char* CPlayOrder::Name() const {
  switch (m_mode) {
    case PlayMode::PingPong:
      return "ping-pong";
    case PlayMode::Backward:
      return "backward";
    case PlayMode::Forward:
      break;
  }
  return nullptr;
}
