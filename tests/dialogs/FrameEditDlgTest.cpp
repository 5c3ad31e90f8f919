// The frame edit command through its real dialog: the list it shows (a frame file by its path, the
// frames of one animated file, sheet or atlas each by which frame it is), the toggles, the captures and
// the play list that the view receives.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "platform/win32/internal/win32_testing.h"
#include "res/resource.h"
#include "tests/dialogs/DialogCommands.h"

namespace test_dialogs {
namespace {

using FrameEditDlgTest = DialogCommandTest;

// The message is sent directly and not through Command, because no dialog opens here that could
// run any steps.
TEST_F(FrameEditDlgTest, RefusesWhileNothingIsLoaded) {
  // Set although nothing is loaded, so that the check below can show the refusal comes before the
  // command pauses the animation.
  view->m_animating = 1;
  SendMessageA(test_app::Frame()->m_hWnd, WM_COMMAND, ID_FUNC_FRAMEEDIT, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "로드된 화일이 없습니다.");
  EXPECT_EQ(boxes[0].caption, "프레임 편집");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
  // The view owns this box, as there is no dialog yet; the boxes raised from inside the dialog
  // belong to the dialog.
  EXPECT_EQ(boxes[0].owner, view->m_hWnd);
  EXPECT_EQ(view->m_animating, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The play list starts as 3, 1, but a list selection has no order of its own. It is read back by
// row, so confirming without a change turns the play list into 1, 3.
TEST_F(FrameEditDlgTest, ListsTheFilesInTableOrderWithThePlayListSelected) {
  Load(4, {3, 1});
  view->m_sprites[0].name = "/b/Z.bmp";  // a sorted list would move these rows
  view->m_sprites[1].name = "/b/a.bmp";
  Command(ID_FUNC_FRAMEEDIT, [this](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("프레임 편집"));
    EXPECT_EQ(view->m_animating, 0);  // paused and rewound before the dialog opened
    EXPECT_EQ(view->m_playList.cursor, 0);
    auto* list = Control<QListWidget>(dialog, IDC_FRAME_LIST);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(list->item(row)->text().toStdString(), view->m_sprites[row].name);
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{1, 3}));
    // The starting focus matters: the list captures its selection when the focus leaves it, so a
    // click on a button first records what was selected until then.
    EXPECT_EQ(FocusedId(), IDC_FRAME_LIST);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    Click(dialog, IDOK);
  });
  EXPECT_EQ(PlayList(), (std::vector<int>{1, 3}));
}

// A row of the table as the test puts it there, and the text the dialog's list shows for it.
struct NamedRow {
  std::string name;
  // An empty source stands for a plain frame file, which is listed by its path alone.
  FrameSource source;
  std::string shown;
};

struct NamingCase {
  const char* name;
  std::vector<NamedRow> rows;
  std::vector<std::string> atlasFrames;  // the set's atlas frames by their own names, when it is an atlas
};

// Lets GoogleTest print the case by its name instead of its bytes.
void PrintTo(const NamingCase& c, std::ostream* out) { *out << c.name; }

class FrameEditNamingTest : public DialogCommandTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(FrameEditNamingTest, ListsTheFramesOfOneFileEachByWhichFrameItIs) {
  const NamingCase& c = GetParam();
  // The play list has no bearing on the naming, so one entry is enough; the names Load gives the
  // rows are replaced just below.
  Load(static_cast<int>(c.rows.size()), {0});
  for (std::size_t row = 0; row < c.rows.size(); ++row) {
    view->m_sprites[row].name = c.rows[row].name;
    view->m_sprites[row].source = c.rows[row].source;
  }
  // Without atlas frames the view's atlas set is left alone, and the rows are named from their
  // path and source.
  if (!c.atlasFrames.empty()) {
    AtlasDescription atlas;
    for (const std::string& name : c.atlasFrames) {
      // Just the name is filled in, since the listing is all that is tested and no picture is
      // drawn from these frames.
      AtlasFrame frame;
      frame.name = name;
      atlas.frames.push_back(frame);
    }
    view->m_atlasSet.Take(atlas);
  }
  Command(ID_FUNC_FRAMEEDIT, [&](QWidget* dialog) {
    auto* list = Control<QListWidget>(dialog, IDC_FRAME_LIST);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), static_cast<int>(c.rows.size()));
    for (int row = 0; row < list->count(); ++row) {
      EXPECT_EQ(list->item(row)->text().toStdString(), c.rows[static_cast<std::size_t>(row)].shown) << row;
    }
    Click(dialog, IDOK);
  });
  view->m_atlasSet.Clear();
}

// Shares its name with test_app::Frame, which is why the main frame is called with its namespace
// in this file.
constexpr FrameSource Frame(LONG frame) { return {FrameSourceKind::AnimationFrame, frame, {}}; }
// An 8 x 8 cell in the top row of a sheet: Cell(8) covers 8, 0 to 16, 8. The frame number stays 0
// for each cell, so the number shown in the list cannot come from it.
constexpr FrameSource Cell(LONG left) { return {FrameSourceKind::SheetCell, 0, {left, 0, left + 8, 8}}; }
// The number is the index into the case's atlasFrames, where the row's own name is looked up.
constexpr FrameSource AtlasFrameOf(LONG frame) { return {FrameSourceKind::AtlasFrame, frame, {}}; }

// Animation frames show the number from their source, so the third walk.gif row is #3 and not #2.
// Sheet cells are numbered within their file: run.png gives #0 and #1, and sit.png starts at #0
// again. An atlas frame shows its own name, or the path and index when that name is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameEditNamingTest,
    ::testing::Values(
        NamingCase{"FilesOfFramesAndSheets",
                   {{"/s/a.bmp", {}, "/s/a.bmp"},
                    {"/s/walk.gif", Frame(0), "/s/walk.gif #0"},
                    {"/s/walk.gif", Frame(1), "/s/walk.gif #1"},
                    {"/s/walk.gif", Frame(3), "/s/walk.gif #3"},  // the frame after a damaged one
                    {"/s/run.png", Cell(0), "/s/run.png #0"},
                    {"/s/run.png", Cell(8), "/s/run.png #1"},
                    {"/s/sit.png", Cell(0), "/s/sit.png #0"},
                    {"/s/z.bmp", {}, "/s/z.bmp"}},
                   {}},
        NamingCase{"AnAtlasByItsFramesOwnNames",
                   {{"/s/hero.json", AtlasFrameOf(0), "hero 0"},
                    {"/s/hero.json", AtlasFrameOf(1), "/s/hero.json #1"},  // a frame without a name
                    {"/s/hero.json", AtlasFrameOf(2), "hero/2.png"}},
                   {"hero 0", "", "hero/2.png"}}),
    [](const ::testing::TestParamInfo<NamingCase>& info) { return std::string(info.param.name); });

struct EditCase {
  const char* name;
  int files;
  std::vector<int> opened;    // the play list the dialog opens with
  std::function<void(QWidget*, QListWidget*)> steps;  // they end the dialog
  std::vector<int> received;  // the play list afterwards
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class FrameEditCaseTest : public DialogCommandTest, public ::testing::WithParamInterface<EditCase> {};

// The list captures its selection when it loses the focus and again as the dialog closes with OK.
// A capture that finds no rows is ignored, so the previous one stands, and cancelling drops them
// all.
TEST_P(FrameEditCaseTest, GivesTheViewThePlayListOfTheLastCaptureThatFoundRows) {
  const EditCase& c = GetParam();
  Load(c.files, c.opened);
  Command(ID_FUNC_FRAMEEDIT, [&](QWidget* dialog) { c.steps(dialog, Control<QListWidget>(dialog, IDC_FRAME_LIST)); });
  EXPECT_EQ(PlayList(), c.received);
  // Holds for cancelled cases too: the command rewinds and pauses before the dialog opens, and
  // nothing restarts the animation afterwards. Load had set the cursor to 1 for lists of two or
  // more.
  EXPECT_EQ(view->m_playList.cursor, 0);
  EXPECT_EQ(view->m_animating, 0);
  EXPECT_TRUE(boxes.empty());
}

using Rows = std::vector<int>;

// Even and odd go by row number counted from 0, so even among five files is 0, 2, 4. Each case's
// steps must close the dialog themselves, or Command would not return.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameEditCaseTest,
    ::testing::Values(
        EditCase{"OKUntouched", 5, {0, 1, 2, 3, 4},
                 [](QWidget* d, QListWidget*) { Click(d, IDOK); }, {0, 1, 2, 3, 4}},
        EditCase{"CancelAfterChanges", 5, {0, 1, 2, 3, 4},
                 [](QWidget* d, QListWidget* list) {
                   Click(d, IDC_SELECT_EVEN);
                   ClickRow(list, 1, Qt::ControlModifier);
                   // By now the selection is 0, 1, 2, 4, with row 1 added by hand; none of it may
                   // reach the view.
                   Click(d, IDCANCEL);
                 },
                 {0, 1, 2, 3, 4}},
        EditCase{"OddWithOneFileSelectsNothingAndKeepsThePlayList", 1, {0},
                 [](QWidget* d, QListWidget* list) {
                   // Row 0 is the single row and it is even, so nothing is left selected. The
                   // capture at OK finds no rows and the opening play list stays.
                   Click(d, IDC_SELECT_ODD);
                   EXPECT_EQ(SelectedRows(list), Rows{});
                   Click(d, IDOK);
                 },
                 {0}},
        EditCase{"EvenWithFive", 5, {0, 1, 2, 3, 4},
                 [](QWidget* d, QListWidget* list) {
                   // This click takes the focus off the list while all five rows are still
                   // selected; the even rows are captured later, when OK closes the dialog.
                   Click(d, IDC_SELECT_EVEN);
                   EXPECT_EQ(SelectedRows(list), (Rows{0, 2, 4}));
                   Click(d, IDOK);
                 },
                 {0, 2, 4}},
        EditCase{"SelectAllTwiceReturnsThePlayListItOpenedWith", 5, {1, 3},
                 [](QWidget* d, QListWidget* list) {
                   // The first click captures 1, 3 as the focus leaves the list. The second
                   // empties the selection, and the empty capture at OK does not replace 1, 3.
                   Click(d, IDC_SELECT_ALL);
                   EXPECT_EQ(SelectedRows(list), (Rows{0, 1, 2, 3, 4}));
                   Click(d, IDC_SELECT_ALL);
                   EXPECT_EQ(SelectedRows(list), Rows{});
                   Click(d, IDOK);
                 },
                 {1, 3}},
        EditCase{"SelectAllThenByHandThenSelectAllDeselectsEverything", 5, {0, 1, 2, 3, 4},
                 [](QWidget* d, QListWidget* list) {
                   Click(d, IDC_SELECT_ALL);
                   // Ctrl toggles a single row, so this and the next click take rows 1 and 3 out
                   // of the full selection and bring the focus back to the list.
                   ClickRow(list, 1, Qt::ControlModifier);
                   ClickRow(list, 3, Qt::ControlModifier);
                   EXPECT_EQ(SelectedRows(list), (Rows{0, 2, 4}));
                   Click(d, IDC_SELECT_ALL);  // takes the focus off the list, which captures 0, 2, 4
                   EXPECT_EQ(SelectedRows(list), Rows{});
                   Click(d, IDOK);
                 },
                 {0, 2, 4}},
        EditCase{"EvenWhileSelectAllIsOnThenSelectAllAgain", 5, {1},
                 [](QWidget* d, QListWidget* list) {
                   Click(d, IDC_SELECT_ALL);
                   // Choosing the even rows also switches the select-all toggle off; otherwise the
                   // next click on it would deselect everything instead of selecting all.
                   Click(d, IDC_SELECT_EVEN);
                   EXPECT_EQ(SelectedRows(list), (Rows{0, 2, 4}));
                   Click(d, IDC_SELECT_ALL);
                   EXPECT_EQ(SelectedRows(list), (Rows{0, 1, 2, 3, 4}));
                   Click(d, IDOK);  // the focus moves on to the list, which captures as the dialog closes
                 },
                 {0, 1, 2, 3, 4}},
        EditCase{"ClickOnOKAfterPickingByHand", 5, {1, 3},
                 [](QWidget* d, QListWidget* list) {
                   // A plain click replaces the opening selection 1, 3 with row 0; the Ctrl click
                   // then adds row 4.
                   ClickRow(list, 0);
                   ClickRow(list, 4, Qt::ControlModifier);
                   Click(d, IDOK);
                 },
                 {0, 4}},
        EditCase{"EnterInTheListAfterPickingByHand", 5, {1, 3},
                 [](QWidget*, QListWidget* list) {
                   ClickRow(list, 0);
                   ClickRow(list, 4, Qt::ControlModifier);
                   // The focus is still in the list here, so the selection has to be captured
                   // without a click on a button drawing the focus away first.
                   Press(Qt::Key_Return);
                 },
                 {0, 4}},
        EditCase{"EnterOnAToggleButtonPressesIt", 5, {0, 1, 2, 3, 4},
                 [](QWidget* d, QListWidget* list) {
                   // Two tabs lead from the list past one control to the even button.
                   Press(Qt::Key_Tab);
                   Press(Qt::Key_Tab);
                   EXPECT_EQ(FocusedId(), IDC_SELECT_EVEN);
                   // On a focused button Return must press that button and not confirm the dialog,
                   // which therefore has to stay visible.
                   Press(Qt::Key_Return);
                   EXPECT_TRUE(d->isVisible());
                   EXPECT_EQ(SelectedRows(list), (Rows{0, 2, 4}));
                   Press(Qt::Key_Escape);
                 },
                 {0, 1, 2, 3, 4}}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(FrameEditDlgTest, SaveButtonShowsARealBoxAfterWhichTheDialogIsActiveAgain) {
  // The fixture captures boxes from the start; stopping it makes the real one open.
  boxes.Stop();
  Load(3, {0, 1, 2});
  Command(ID_FUNC_FRAMEEDIT, [](QWidget* dialog) {
    // Arranged before the click, which returns only after the box has been closed by the Return
    // below.
    test_modal::WhenModalOpens([](QWidget* box) {
      auto* messageBox = qobject_cast<QMessageBox*>(box);
      ASSERT_NE(messageBox, nullptr);
      EXPECT_EQ(messageBox->windowTitle(), "Sorry");
      EXPECT_EQ(messageBox->icon(), QMessageBox::NoIcon);
      Press(Qt::Key_Return);
    });
    Click(dialog, IDC_SAVE_FRAMES);
    // Escape has to reach the dialog, so the test waits until it is the active window again after
    // the box.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
    Press(Qt::Key_Escape);
  });
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FrameEditDlgTest, SaveButtonAnswersThatItIsNotSupportedAndChangesNothing) {
  Load(3, {0, 1, 2});
  Command(ID_FUNC_FRAMEEDIT, [this](QWidget* dialog) {
    auto* list = Control<QListWidget>(dialog, IDC_FRAME_LIST);
    Click(dialog, IDC_SAVE_FRAMES);
    // The second click shows that the button answers each time and that the first box left the
    // dialog usable.
    Click(dialog, IDC_SAVE_FRAMES);
    EXPECT_TRUE(dialog->isVisible());
    // The clicks moved the focus to the button, yet the selection must be unchanged.
    EXPECT_EQ(SelectedRows(list), (Rows{0, 1, 2}));
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
      EXPECT_EQ(box.text, "죄송합니다. 아직 지원하지 않습니다.");
      EXPECT_EQ(box.caption, "Sorry");
      EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
      EXPECT_EQ(box.owner, platform::HandleOfWidget(dialog));
    }
    Click(dialog, IDOK);
  });
  EXPECT_EQ(PlayList(), (Rows{0, 1, 2}));
}

}  // namespace
}  // namespace test_dialogs
