// The selection toggles' state machine; see SelectionToggles.h.
#include "dialogs/SelectionToggles.h"

// Turns a button press into new flags and the row pattern that follows from them, writing the
// flags through references into the caller's own fields.
SelectionPattern PressSelectionToggle(SelectionToggleFlags flags, SelectionToggle pressed) {
  LONG& own = pressed == SelectionToggle::All ? flags.allOn : pressed == SelectionToggle::Even ? flags.evenOn : flags.oddOn;
  // Read before the clearing below zeroes this flag too: Even pressed while on gives 0 and None,
  // pressed while off 1 and Even.
  const LONG nowOn = own == 0 ? 1 : 0;
  flags.allOn = 0;
  flags.evenOn = 0;
  flags.oddOn = 0;
  own = nowOn;
  if (nowOn == 0) return SelectionPattern::None;
  switch (pressed) {
    case SelectionToggle::All:
      return SelectionPattern::All;
    case SelectionToggle::Even:
      return SelectionPattern::Even;
    case SelectionToggle::Odd:
      return SelectionPattern::Odd;
  }
  return SelectionPattern::None;
}

bool PatternSelectsRow(SelectionPattern pattern, int row) {
  switch (pattern) {
    case SelectionPattern::None:
      return false;
    case SelectionPattern::All:
      return true;
    case SelectionPattern::Even:
      return row % 2 == 0;
    case SelectionPattern::Odd:
      return row % 2 == 1;
  }
  return false;
}
