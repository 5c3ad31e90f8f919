// The animation viewer's state: the 100-row sprite table, the play list, the frame delay and the two
// flags, with the reset, the key rules and the advance rule in its play order (forward unless the view
// asks for another; a reset keeps it). Plain logic: surfaces are only released.
// The view holds this state as its own members.
#pragma once

#include <string>

#include "display/FrameTimer.h"
#include "viewer/PlayOrder.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win32/win32_types.h"

constexpr int kMaxSprites = 100;

struct SpriteEntry {
  LONG index = 0;
  LONG width = 0;
  LONG height = 0;
  std::string name;                      // full path; empty while the row is free
  IDirectDrawSurface* surface = nullptr;  // owned; released exactly once
};

struct PlayList {
  LONG count = 0;
  LONG cursor = 0;
  LONG entries[kMaxSprites] = {};
};

class CAnimationState {
 public:
  static constexpr LONG kInitialFrameDelay = 30;
  static constexpr LONG kAnimationSlot = 98;
  // The frame delay's range; advancing divides 1000 by it and needs a quotient of at least 1.
  static constexpr LONG kMinFrameDelay = 1;
  static constexpr LONG kMaxFrameDelay = 1000;

  void InitAnimationState();
  // Releases every surface found in all 100 rows and returns to the empty state.
  void ResetAnimationState();
  // Space toggles; Left and Right step with wrap-around while paused. Other keys do nothing.
  void ApplyKey(UINT virtualKey);
  // One tick of a running animation: the cursor moves to the play order's next position when the
  // delay gate opens.
  void AdvanceAnimation();
  // While paused: the cursor to this position of the play list (nothing when it has none).
  void StepTo(LONG position);
  // The speed keys: the delay halved or doubled, kept within its range.
  void HalveFrameDelay();
  void DoubleFrameDelay();
  // The sprite-table row of the current frame, kept inside the table whatever the cursor holds.
  const SpriteEntry& CurrentSprite() const;
  // The rows of the frames shown just before and just after the current one in the play order;
  // null where there is none (a play list of fewer than two entries).
  const SpriteEntry* SpriteShownBefore() const;
  const SpriteEntry* SpriteShownAfter() const;

  CFrameTimer m_timer;
  LONG m_frameDelay = kInitialFrameDelay;
  LONG m_fileCount = 0;
  LONG m_loaded = 0;
  LONG m_animating = 0;
  SpriteEntry m_sprites[kMaxSprites];
  PlayList m_playList;
  CPlayOrder m_playOrder;

 private:
  void EmptyState();
  const SpriteEntry& RowAt(LONG position) const;
};
