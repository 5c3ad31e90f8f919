// Dialog templates: dialog units to pixels, and the parts of a template that cannot be built named
// as such.
#include "platform/framework/dialogs/dialog_template.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Checks dialog templates with two tables of cases, each run by one parameterized test. The first
// converts a length in dialog units to pixels across and down for a given font size. The second
// wraps a single control in a small template and asks UnsupportedInTemplate about it, where an
// empty answer means that the template can be built. A new case is only a new row; the test bodies
// stay as they are.
struct UnitCase {
  int units;
  DialogBaseUnits base;
  int x, y;  // pixels across and down
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// type; otherwise a failing case is shown as raw bytes.
void PrintTo(const UnitCase& c, std::ostream* out) {
  *out << c.units << "du_" << c.base.averageCharWidth << "x" << c.base.charHeight;
}

class DialogUnitsTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(DialogUnitsTest, ScaleByQuarterWidthAndEighthHeightRounded) {
  const UnitCase& c = GetParam();
  // Across, the result is units * averageCharWidth / 4; down, it is units * charHeight / 8.
  EXPECT_EQ(DialogUnitsToPixelsX(c.units, c.base), c.x);
  EXPECT_EQ(DialogUnitsToPixelsY(c.units, c.base), c.y);
}

// With a 7x15 base, 4 units are 7 across and 7.5 down, which rounds to 8; 107 units are 187.25 and
// 200.625, giving 187 and 201. The negative row comes to exactly -3 both ways, so it does not
// settle how negative halves round.
INSTANTIATE_TEST_SUITE_P(Table, DialogUnitsTest,
                         ::testing::Values(UnitCase{0, {7, 15}, 0, 0}, UnitCase{4, {7, 15}, 7, 8},
                                           UnitCase{8, {7, 15}, 14, 15}, UnitCase{107, {7, 15}, 187, 201},
                                           UnitCase{229, {7, 16}, 401, 458},  // 400.75 and 458
                                           UnitCase{2, {6, 13}, 3, 3},        // 3.0 and 3.25
                                           UnitCase{1, {6, 12}, 2, 2},        // 1.5 and 1.5 round up
                                           UnitCase{-2, {6, 12}, -3, -3}));

// A dialog style that is accepted as it stands. Rows about a control use it unchanged, so that a
// refusal can only come from the control.
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

struct TemplateCase {
  const char* name;
  DWORD dialogStyle;
  DialogItemTemplate item;
  bool supported;
};

void PrintTo(const TemplateCase& c, std::ostream* out) { *out << c.name; }

class UnsupportedInTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(UnsupportedInTemplateTest, NamesWhatCannotBeBuilt) {
  const TemplateCase& c = GetParam();
  // The template refers to the one item in place by pointer and count, so the case must outlive
  // it, as the test parameter does.
  const DialogTemplate tmpl{"t", c.dialogStyle, 100, 50, "굴림체", 10, {&c.item, 1}};
  const std::string problem = UnsupportedInTemplate(tmpl);
  // The answer is streamed too, so a supported row that is refused shows which part was objected
  // to.
  EXPECT_EQ(problem.empty(), c.supported) << problem;
}

using C = DialogControlClass;
// Many refused rows sit near an accepted one: an edit needs ES_AUTOHSCROLL, an icon needs a
// resource id other than 0, and WS_BORDER is fine on an edit or a list but not on a button. The
// row names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, UnsupportedInTemplateTest,
    ::testing::Values(
        TemplateCase{"DefaultButton", kDialog, {C::Button, 1, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 0, 1, 1}, true},
        TemplateCase{"NumberEdit", kDialog, {C::Edit, 5, "", WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 0, 0, 1, 1}, true},
        TemplateCase{"EditWithoutScrolling", kDialog, {C::Edit, 5, "", WS_BORDER | WS_TABSTOP, 0, 0, 1, 1}, false},
        TemplateCase{"EditCentred", kDialog, {C::Edit, 5, "", ES_AUTOHSCROLL | 0x0001, 0, 0, 1, 1}, false},
        TemplateCase{"ExtendedList", kDialog,
                     {C::ListBox, 6, "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL, 0, 0, 1, 1},
                     true},
        TemplateCase{"SortedList", kDialog,
                     {C::ListBox, 6, "", LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL | 0x0002, 0, 0, 1, 1}, false},
        TemplateCase{"SingleSelectionList", kDialog, {C::ListBox, 6, "", LBS_NOINTEGRALHEIGHT, 0, 0, 1, 1}, true},
        TemplateCase{"LiteralText", kDialog, {C::Static, -1, "a&b", SS_LEFT | SS_NOPREFIX | WS_GROUP, 0, 0, 1, 1}, true},
        TemplateCase{"CentredText", kDialog, {C::Static, -1, "x", 0x0001, 0, 0, 1, 1}, false},
        TemplateCase{"Icon", kDialog, {C::Static, -1, "", SS_ICON, 0, 0, 1, 1, 128}, true},
        TemplateCase{"IconWithoutResource", kDialog, {C::Static, -1, "", SS_ICON, 0, 0, 1, 1, 0}, false},
        TemplateCase{"ButtonWithBorder", kDialog, {C::Button, 1, "OK", WS_BORDER, 0, 0, 1, 1}, false},
        TemplateCase{"DialogWithoutCaption", WS_POPUP | DS_SETFONT, {C::Button, 1, "OK", 0, 0, 0, 1, 1}, false},
        TemplateCase{"DialogWithoutFontStyle", WS_POPUP | WS_CAPTION, {C::Button, 1, "OK", 0, 0, 0, 1, 1}, false},
        TemplateCase{"ResizableDialog", kDialog | 0x00040000, {C::Button, 1, "OK", 0, 0, 0, 1, 1}, false}),
    [](const ::testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

}  // namespace
