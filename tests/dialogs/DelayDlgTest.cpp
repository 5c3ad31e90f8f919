// The frame delay command through its real dialog: what it shows, what it stores, what it refuses.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>

#include "platform/win32/internal/win32_testing.h"
#include "res/resource.h"
#include "tests/dialogs/DialogCommands.h"

namespace test_dialogs {
namespace {

using DelayDlgTest = DialogCommandTest;

// Command arms these steps before it sends the message, since the send does not return while the
// dialog is open; Escape at the end is what lets it return. No delay was set before, so 30 is the
// start-up value.
TEST_F(DelayDlgTest, OpensOverTheMainWindowShowingTheDelayOfStartUpSelected) {
  Command(ID_FUNC_DELAY, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("지연시간"));
    EXPECT_EQ(dialog->parentWidget(), test_app::FrameWidget());
    auto* edit = Control<QLineEdit>(dialog, IDC_DELAY_VALUE);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "30");
    EXPECT_EQ(FocusedId(), IDC_DELAY_VALUE);
    // The later tests lean on this selection: keys typed right after opening replace the 30
    // instead of adding to it.
    EXPECT_EQ(edit->selectedText(), "30");
    Press(Qt::Key_Escape);
  });
  EXPECT_EQ(view->m_frameDelay, 30);
}

enum class Entry { Typed, Pasted };

struct DelayCase {
  const char* name;
  Entry entry;
  const char* text;    // replaces the selected field
  int stored;          // the frame delay afterwards
  const char* prompt;  // the validation message, or null when the dialog closes with OK
};

// GoogleTest finds this by argument lookup and prints the case by its name rather than as raw
// bytes.
void PrintTo(const DelayCase& c, std::ostream* out) { *out << c.name; }

class DelayEntryTest : public DialogCommandTest, public ::testing::WithParamInterface<DelayCase> {};

// The value goes in, "확인" is clicked; a refused value leaves the dialog open with the field
// selected, and "취소" then leaves the delay as it was.
TEST_P(DelayEntryTest, StoresWhatValidatesCappedAt1000) {
  const DelayCase& c = GetParam();
  Command(ID_FUNC_DELAY, [&](QWidget* dialog) {
    auto* edit = Control<QLineEdit>(dialog, IDC_DELAY_VALUE);
    if (c.entry == Entry::Typed) {
      QTest::keyClicks(edit, c.text);
      // An empty text sends no keys at all, so Backspace is needed to delete the selected 30 and
      // really empty the field.
      if (*c.text == '\0') Press(Qt::Key_Backspace);
    } else {
      // Pasting puts the text in whole, so the cases with signs, blanks or letters do not depend
      // on how the field treats single keystrokes.
      QApplication::clipboard()->setText(QString::fromUtf8(c.text));
      Press(Qt::Key_V, Qt::ControlModifier);
    }
    // Checked before OK, so that the outcome below belongs to exactly this text and not to
    // something the field changed.
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
    Click(dialog, IDOK);
    // An accepted value has closed the dialog by now, so the steps must not touch it any further.
    if (c.prompt == nullptr) return;
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(FocusedId(), IDC_DELAY_VALUE);
    EXPECT_EQ(edit->selectedText(), edit->text());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, platform::HandleOfWidget(dialog));
    // A refused value keeps the dialog open, and Command would not return until something closes
    // it.
    Click(dialog, IDCANCEL);
  });
  // For the refused cases the expected value is 30, the delay the program started with.
  EXPECT_EQ(view->m_frameDelay, c.stored);
  if (c.prompt == nullptr) {
    EXPECT_TRUE(boxes.empty());
    return;
  }
  // Counted again after the dialog has gone: still one box, so cancelling with a refused value in
  // the field did not validate it a second time.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, c.prompt);
  EXPECT_EQ(boxes[0].caption, "Vanto");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
}

constexpr const char* kNotAnInteger = "Please enter an integer.";
// The upper bound belongs to the validation and is separate from the cap: 1001 lies within the
// range, raises no box and is stored as 1000.
constexpr const char* kOutOfRange = "Please enter an integer between 1 and 2147483647.";

// Near neighbours take different paths: "0" and "-5" are read as numbers and fail the range, while
// "+0" and "25a" are refused as no integer. Blanks around 25 are tolerated. 99999999999 is above
// the bound named in the message, yet it is accepted and ends at the cap of 1000.
INSTANTIATE_TEST_SUITE_P(
    Table, DelayEntryTest,
    ::testing::Values(DelayCase{"One", Entry::Typed, "1", 1, nullptr},
                      DelayCase{"Thousand", Entry::Typed, "1000", 1000, nullptr},
                      DelayCase{"AboveThousandIsCapped", Entry::Typed, "1001", 1000, nullptr},
                      DelayCase{"TooLargeFor32BitsIsCapped", Entry::Typed, "99999999999", 1000, nullptr},
                      DelayCase{"Zero", Entry::Typed, "0", 30, kOutOfRange},
                      DelayCase{"Empty", Entry::Typed, "", 30, kNotAnInteger},
                      DelayCase{"PlusZero", Entry::Pasted, "+0", 30, kNotAnInteger},
                      DelayCase{"BlanksAround", Entry::Pasted, " 25 ", 25, nullptr},
                      DelayCase{"LetterAfter", Entry::Pasted, "25a", 30, kNotAnInteger},
                      DelayCase{"PastedNegative", Entry::Pasted, "-5", 30, kOutOfRange}),
    [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

class DelayCancelTest : public DialogCommandTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(DelayCancelTest, LeavesTheDelayAfterTyping) {
  Command(ID_FUNC_DELAY, [this](QWidget* dialog) {
    // 500 would be accepted by OK, so it is the way of leaving alone that keeps the delay at 30.
    QTest::keyClicks(Control(dialog, IDC_DELAY_VALUE), "500");
    GetParam().cancel(dialog);
  });
  EXPECT_EQ(view->m_frameDelay, 30);
  EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, DelayCancelTest,
                         ::testing::Values(CancelCase{"CancelButton", [](QWidget* d) { Click(d, IDCANCEL); }},
                                           CancelCase{"Escape", [](QWidget*) { Press(Qt::Key_Escape); }},
                                           CancelCase{"CloseBox", [](QWidget* d) { d->close(); }}),
                         CancelCaseName);

// Load leaves the set running with the cursor on 1. Unlike the frame edit command, this one must
// neither pause nor rewind, so both values have to survive the confirmation.
TEST_F(DelayDlgTest, ConfirmingChangesOnlyTheSpeed) {
  Load(3, {0, 1, 2});
  Command(ID_FUNC_DELAY, [](QWidget*) {
    QTest::keyClicks(QApplication::focusWidget(), "250");
    Press(Qt::Key_Return);
  });
  EXPECT_EQ(view->m_frameDelay, 250);
  EXPECT_EQ(view->m_animating, 1);
  EXPECT_EQ(view->m_playList.cursor, 1);
  EXPECT_EQ(PlayList(), (std::vector<int>{0, 1, 2}));
}

// A set with its own durations: the dialog shows the current frame's, and a confirmed delay plays
// every frame until the next set.
TEST_F(DelayDlgTest, OnFramesWithOwnDurationsShowsTheCurrentOneAndConfirmingPlaysEveryFrameAtTheDelay) {
  Load(3, {0, 1, 2});
  // The rows get 100, 200 and 300. Load puts the cursor on 1, whose play list entry is row 1,
  // hence the 200 expected in the dialog.
  for (int row = 0; row < 3; ++row) view->m_sprites[row].duration = 100 * (row + 1);
  Command(ID_FUNC_DELAY, [](QWidget* dialog) {
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_DELAY_VALUE)->text(), "200");
    QTest::keyClicks(QApplication::focusWidget(), "45");
    Press(Qt::Key_Return);
  });
  EXPECT_EQ(view->m_frameDelay, 45);
  for (LONG cursor = 0; cursor < 3; ++cursor) {
    // The cursor is moved by hand instead of letting the animation run, so the rows that had 100,
    // 200 and 300 are asked in turn and must all answer 45.
    view->m_playList.cursor = cursor;
    EXPECT_EQ(view->CurrentFrameDelay(), 45);
  }
  Command(ID_FUNC_DELAY, [](QWidget* dialog) {
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_DELAY_VALUE)->text(), "45");
    Press(Qt::Key_Escape);
  });
}

// The real box over the dialog: the application's name, the exclamation icon, OK; once it is closed
// the dialog is active again with the whole field selected.
TEST_F(DelayDlgTest, RefusedValueShowsARealWarningBoxAndGivesTheFieldBack) {
  // Ends the capture the fixture began, so that a real message box opens.
  boxes.Stop();
  Command(ID_FUNC_DELAY, [](QWidget* dialog) {
    QTest::keyClicks(QApplication::focusWidget(), "0");
    // Armed before OK is clicked, because that click does not return until the box it raises has
    // been closed.
    test_modal::WhenModalOpens([](QWidget* box) {
      auto* messageBox = qobject_cast<QMessageBox*>(box);
      ASSERT_NE(messageBox, nullptr);
      EXPECT_EQ(messageBox->windowTitle(), "Vanto");
      EXPECT_EQ(messageBox->text(), "Please enter an integer between 1 and 2147483647.");
      EXPECT_EQ(messageBox->icon(), QMessageBox::Warning);
      EXPECT_EQ(messageBox->buttons().size(), 1);
      Press(Qt::Key_Return);
    });
    Click(dialog, IDOK);
    // The window system may hand activation back a little later, so the event loop runs until it
    // has; the focus checks below depend on it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
    EXPECT_EQ(FocusedId(), IDC_DELAY_VALUE);
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_DELAY_VALUE)->selectedText(), "0");
    // The refused "0" is still selected, so typing replaces it and the field holds 40, not 040.
    QTest::keyClicks(QApplication::focusWidget(), "40");
    Press(Qt::Key_Return);
  });
  EXPECT_EQ(view->m_frameDelay, 40);
}

}  // namespace
}  // namespace test_dialogs
