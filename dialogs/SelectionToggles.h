// The frame edit dialog's three selection toggles as a state machine: which of "모두 선택",
// "짝수 선택" and "홀수 선택" is on (at most one), and which rows a press leaves shown selected.
// Plain logic over the dialog's three flags; the list itself is changed by the dialog.
#pragma once

#include "platform/win32/win32_types.h"

enum class SelectionToggle { All, Even, Odd };

// What the list shows after a press: no row, every row, or the rows at even or odd positions.
enum class SelectionPattern { None, All, Even, Odd };

struct SelectionToggleFlags {
  LONG& allOn;
  LONG& evenOn;
  LONG& oddOn;
};

// Flips the pressed toggle's flag and clears the other two. The pattern is the toggle's own when its
// flag is now 1, otherwise None (every row deselected).
SelectionPattern PressSelectionToggle(SelectionToggleFlags flags, SelectionToggle pressed);

// Whether the pattern selects the row at this position (counted from 0).
bool PatternSelectsRow(SelectionPattern pattern, int row);
