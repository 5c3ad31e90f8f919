// The animation's state: the sprite rows, the play list and its cursor, the frame delay and whether it
// plays, each frame for its own duration where it has one; emptying it releases every row's surface,
// the arrow keys step through the play list only while paused, and the speed keys halve and double
// every frame's delay, counted so that a set loaded again plays at the same speed.
#include "viewer/AnimationState.h"

#include <algorithm>

void CAnimationState::EmptyState() {
  m_frameDelay = kInitialFrameDelay;
  m_delayChosen = 0;
  m_durationSteps = 0;
  m_fileCount = 0;
  m_loaded = 0;
  m_animating = 0;
  for (int i = 0; i < kMaxSprites; ++i) {
    SpriteEntry& row = m_sprites[i];
    row.index = 0;
    row.width = 0;
    row.height = 0;
    row.name.clear();
    row.source = FrameSource{};
    row.duration = 0;
    if (row.surface != nullptr) {
      row.surface->Release();
      row.surface = nullptr;
    }
    m_playList.entries[i] = 0;
  }
  m_playList.count = 0;
  m_playList.cursor = 0;
}

// At start-up no row holds a surface, so the initial state is the reset state.
void CAnimationState::InitAnimationState() { EmptyState(); }

void CAnimationState::ResetAnimationState() { EmptyState(); }

void CAnimationState::ApplyKey(UINT virtualKey) {
  PlayList& list = m_playList;
  switch (virtualKey) {
    case VK_SPACE:
      m_animating = m_animating == 0 ? 1 : 0;
      break;
    case VK_LEFT:
      // An empty play list has no position to step to: the cursor stays at 0.
      if (m_animating == 0 && list.count > 0) {
        list.cursor = list.cursor - 1 < 0 ? list.count - 1 : list.cursor - 1;
      }
      break;
    case VK_RIGHT:
      if (m_animating == 0 && list.count > 0) {
        list.cursor = list.cursor + 1 >= list.count ? 0 : list.cursor + 1;
      }
      break;
    default:
      break;
  }
}

void CAnimationState::AdvanceAnimation() {
  // The frame delay keeps the rate it always had (whole frames a second); a frame's own duration, up
  // to ten seconds, is timed to the millisecond.
  const LONG own = OwnDuration(CurrentSprite());
  const LONG rate = own > 0 ? 1000000 / own : (1000 / m_frameDelay) * 1000;
  if (m_timer.CheckGate(kAnimationSlot, rate) == 0) return;
  m_playList.cursor = m_playOrder.Next(m_playList.cursor, m_playList.count);
}

void CAnimationState::ChooseFrameDelay(LONG delay) {
  m_frameDelay = delay;
  m_delayChosen = 1;
}

LONG CAnimationState::CurrentFrameDelay() const { return FrameDelayOf(CurrentSprite()); }

LONG CAnimationState::FrameDelayOf(const SpriteEntry& row) const {
  const LONG own = OwnDuration(row);
  return own > 0 ? own : m_frameDelay;
}

LONG CAnimationState::OwnDuration(const SpriteEntry& row) const {
  return m_delayChosen == 0 && row.duration > 0 ? std::min(row.duration, kMaxFrameDuration) : 0;
}

void CAnimationState::HalveFrameDelay() { ScaleFrameDelays(1, 2); }

void CAnimationState::DoubleFrameDelay() { ScaleFrameDelays(2, 1); }

void CAnimationState::ScaleFrameDelays(LONG times, LONG over) {
  m_frameDelay = std::clamp(m_frameDelay * times / over, kMinFrameDelay, kMaxFrameDelay);
  // A delay chosen for the set plays over the rows' durations; else each of them keeps its share.
  if (m_delayChosen != 0) return;
  ScaleDurations(times, over);
  m_durationSteps += times > over ? 1 : -1;
}

void CAnimationState::ScaleDurations(LONG times, LONG over) {
  for (LONG i = 0; i < m_fileCount; ++i) {
    LONG& duration = m_sprites[i].duration;
    if (duration > 0) duration = std::clamp(duration * times / over, kMinFrameDelay, kMaxFrameDuration);
  }
}

void CAnimationState::ScaleDurationsAgain(LONG steps) {
  for (LONG step = 0; step < steps; ++step) ScaleDurations(2, 1);
  for (LONG step = 0; step > steps; --step) ScaleDurations(1, 2);
  m_durationSteps = steps;
}

void CAnimationState::StepTo(LONG position) {
  if (m_animating == 0 && position >= 0 && position < m_playList.count) m_playList.cursor = position;
}

const SpriteEntry& CAnimationState::RowAt(LONG position) const {
  const LONG row = position >= 0 && position < kMaxSprites ? m_playList.entries[position] : 0;
  return m_sprites[row >= 0 && row < kMaxSprites ? row : 0];
}

const SpriteEntry& CAnimationState::CurrentSprite() const { return RowAt(m_playList.cursor); }

const SpriteEntry* CAnimationState::SpriteShownBefore() const {
  const LONG position = m_playOrder.Before(m_playList.cursor, m_playList.count);
  return position < 0 ? nullptr : &RowAt(position);
}

const SpriteEntry* CAnimationState::SpriteShownAfter() const {
  const LONG position = m_playOrder.After(m_playList.cursor, m_playList.count);
  return position < 0 ? nullptr : &RowAt(position);
}
