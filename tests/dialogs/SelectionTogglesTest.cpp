// The frame-edit dialog's selection toggles: the state machine of the all, even and odd boxes, and
// the rows each pattern selects.
#include "dialogs/SelectionToggles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using P = SelectionPattern;
using T = SelectionToggle;

// Holds one press and the whole state expected after it. There is no starting state, because each
// step carries on from the one before.
struct Step {
  T pressed;
  P shown;
  LONG allOn, evenOn, oddOn;  // after the press
};

struct ToggleSequence {
  const char* name;
  std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter by its name
// instead of as raw bytes.
void PrintTo(const ToggleSequence& s, std::ostream* out) { *out << s.name; }

class SelectionTogglesTest : public ::testing::TestWithParam<ToggleSequence> {};

TEST_P(SelectionTogglesTest, FollowsTheStateMachine) {
  // The flags live outside the loop, so a sequence runs as one session from all off. The press
  // must write through to these locals, since the checks below read them afterwards.
  LONG allOn = 0, evenOn = 0, oddOn = 0;
  int index = 0;
  for (const Step& step : GetParam().steps) {
    EXPECT_EQ(PressSelectionToggle({allOn, evenOn, oddOn}, step.pressed), step.shown) << "step " << index;
    EXPECT_EQ(allOn, step.allOn) << "step " << index;
    EXPECT_EQ(evenOn, step.evenOn) << "step " << index;
    EXPECT_EQ(oddOn, step.oddOn) << "step " << index;
    ++index;
  }
}

// Each sequence name becomes part of a test name, so it has to be unique and made of letters and
// digits. The last sequence also covers a restart: Odd pressed twice ends at None, and Even then
// starts from all off.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SelectionTogglesTest,
    ::testing::Values(ToggleSequence{"AllTwiceTurnsOffAgain", {{T::All, P::All, 1, 0, 0}, {T::All, P::None, 0, 0, 0}}},
                      ToggleSequence{"EvenTwice", {{T::Even, P::Even, 0, 1, 0}, {T::Even, P::None, 0, 0, 0}}},
                      ToggleSequence{"OddTwice", {{T::Odd, P::Odd, 0, 0, 1}, {T::Odd, P::None, 0, 0, 0}}},
                      ToggleSequence{"EvenWhileAllIsOnThenAll",
                                     {{T::All, P::All, 1, 0, 0}, {T::Even, P::Even, 0, 1, 0}, {T::All, P::All, 1, 0, 0}}},
                      ToggleSequence{"EachOtherButtonTakesOver",
                                     {{T::Odd, P::Odd, 0, 0, 1},
                                      {T::Even, P::Even, 0, 1, 0},
                                      {T::Odd, P::Odd, 0, 0, 1},
                                      {T::All, P::All, 1, 0, 0},
                                      {T::Odd, P::Odd, 0, 0, 1},
                                      {T::Odd, P::None, 0, 0, 0},
                                      {T::Even, P::Even, 0, 1, 0}}}),
    [](const ::testing::TestParamInfo<ToggleSequence>& info) { return std::string(info.param.name); });

// Rows count from 0, so Even takes the first, third and fifth rows, and Odd takes the second and
// fourth.
TEST(SelectionPatternTest, SelectsRowsByPosition) {
  const struct {
    P pattern;
    bool rows[5];
  } kPatterns[] = {
      {P::None, {false, false, false, false, false}},
      {P::All, {true, true, true, true, true}},
      {P::Even, {true, false, true, false, true}},
      {P::Odd, {false, true, false, true, false}},
  };
  for (const auto& expected : kPatterns) {
    for (int row = 0; row < 5; ++row) {
      EXPECT_EQ(PatternSelectsRow(expected.pattern, row), expected.rows[row]) << static_cast<int>(expected.pattern) << " row " << row;
    }
  }
}

}  // namespace
