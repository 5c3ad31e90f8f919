// The animation viewer's state: the 100-row sprite table, the play list, the frame delay and the two
// flags, each row's own duration where the set carries them (each frame then plays for its own
// duration until a delay is chosen for the set), with the reset, the key rules and the advance rule
// in its play order (forward unless the view asks for another; a reset keeps it). Plain logic:
// surfaces are only released.
// The view holds this state as its own members.
#pragma once

#include <string>

#include "display/FrameTimer.h"
#include "viewer/FrameSource.h"
#include "viewer/PlayOrder.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win32/win32_types.h"

constexpr int kMaxSprites = 100;

struct SpriteEntry {
  LONG index = 0;
  LONG width = 0;
  LONG height = 0;
  std::string name;                      // full path; empty while the row is free
  FrameSource source;                    // which part of the file the frame is
  LONG duration = 0;                     // milliseconds the frame shows; 0: the set's frame delay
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
  // The longest a frame's own duration plays; sources clamp theirs to 1 to this many milliseconds.
  static constexpr LONG kMaxFrameDuration = 10000;

  void InitAnimationState();
  // Releases every surface found in all 100 rows and returns to the empty state.
  void ResetAnimationState();
  // Space toggles; Left and Right step with wrap-around while paused. Other keys do nothing.
  void ApplyKey(UINT virtualKey);
  // One tick of a running animation: the cursor moves to the play order's next position when the
  // current frame's delay gate opens.
  void AdvanceAnimation();
  // The delay every frame plays at from now until the next set is opened, its own durations aside.
  void ChooseFrameDelay(LONG delay);
  // How long the current frame shows: its own duration, unless a delay was chosen for the set or the
  // row has none; then the frame delay.
  LONG CurrentFrameDelay() const;
  // How long this row's frame shows, by the same rule.
  LONG FrameDelayOf(const SpriteEntry& row) const;
  // While paused: the cursor to this position of the play list (nothing when it has none).
  void StepTo(LONG position);
  // The speed keys: the frame delay halved or doubled within its range, and so the rows' own durations
  // within theirs unless a delay was chosen for the set.
  void HalveFrameDelay();
  void DoubleFrameDelay();
  // The rows' durations of a set loaded again scaled as the speed keys had scaled the earlier set's:
  // doubled `steps` times, halved when it is negative; m_durationSteps is then `steps`.
  void ScaleDurationsAgain(LONG steps);
  // The sprite-table row of the current frame, kept inside the table whatever the cursor holds.
  const SpriteEntry& CurrentSprite() const;
  // The rows of the frames shown just before and just after the current one in the play order;
  // null where there is none (a play list of fewer than two entries).
  const SpriteEntry* SpriteShownBefore() const;
  const SpriteEntry* SpriteShownAfter() const;

  CFrameTimer m_timer;
  LONG m_frameDelay = kInitialFrameDelay;
  LONG m_delayChosen = 0;  // 1 from a chosen delay until the next set: rows' durations not used
  LONG m_durationSteps = 0;  // the speed keys' doublings less halvings of the rows' durations since the set loaded
  LONG m_fileCount = 0;
  LONG m_loaded = 0;
  LONG m_animating = 0;
  SpriteEntry m_sprites[kMaxSprites];
  PlayList m_playList;
  CPlayOrder m_playOrder;

 private:
  void EmptyState();
  // The row's duration where it is played (at most kMaxFrameDuration), else 0.
  LONG OwnDuration(const SpriteEntry& row) const;
  // The frame delay and the played durations times `times`, over `over`.
  void ScaleFrameDelays(LONG times, LONG over);
  void ScaleDurations(LONG times, LONG over);
  const SpriteEntry& RowAt(LONG position) const;
};
