// CDialog built from a test template and driven through its real window: layout, keyboard, focus
// order, list-box messages and notifications, the edit field's filter and the data exchange.
#include "platform/framework/dialogs/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/dialogs/data_exchange.h"
#include "platform/framework/resources/dialog_resources.h"
#include "platform/framework/application/framework_ids.h"
#include "platform/framework/resources/resources.h"
#include "platform/framework/application/win_app.h"
#include "platform/framework/internal/window_handles.h"
#include "platform/win32/user.h"
#include "tests/platform/win32/TestWindow.h"
#include "tests/support/DialogControls.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/ModalDriver.h"

namespace {

// Opens dialogs from templates held in memory and checks what the window, its controls and the
// dialog object do. The fixture registers the templates and prompt strings, then Run queues the
// steps that act on the window and starts the modal loop. The steps press keys, click or send list
// messages, and have to end the dialog before Run can return. What is left in the dialog object
// afterwards, such as the value and the recorded notifications, is compared with the expected
// result. Message boxes raised meanwhile are read from the fixture's capture.
constexpr int IDD_PROBE = 9100;
constexpr int IDD_SORTED = 9101;
constexpr int IDC_EDIT = 2001;
constexpr int IDC_LIST = 2002;
constexpr int IDC_A = 2003;
constexpr int IDC_B = 2004;

using C = DialogControlClass;
// A caption and a system menu but no maximise box, which is why the layout test expects a close
// button and no maximise button.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// Two groups: the edit and the list; then the text, A, B (no tab stop), OK and Cancel.
constexpr DialogItemTemplate kProbeItems[] = {
    {C::Edit, IDC_EDIT, "", WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 10, 10, 60, 12},
    {C::ListBox, IDC_LIST, "",
     WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL, 10, 30, 80, 60},
    {C::Static, -1, "Probe", SS_LEFT | WS_GROUP, 100, 10, 40, 8},
    {C::Button, IDC_A, "A", WS_TABSTOP, 100, 30, 40, 14},
    {C::Button, IDC_B, "B", BS_PUSHBUTTON, 100, 50, 40, 14},
    {C::Button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 100, 40, 14},
    {C::Button, IDCANCEL, "Cancel", WS_TABSTOP, 60, 100, 40, 14},
};
// Size and positions are in dialog units, so the pixel size depends on the font named here. The
// layout test repeats that conversion and must use the same 150 by 120.
constexpr DialogTemplate kProbe = {"Probe", kDialogStyle, 150, 120, "굴림체", 10, kProbeItems};

// The 0x0002 bit is the list style that the probe's working list lacks; DoModal has to answer -1
// for this template instead of building a window.
constexpr DialogItemTemplate kSortedItems[] = {
    {C::ListBox, IDC_LIST, "", LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL | 0x0002 /* sorted */, 10, 10, 80, 60},
};
constexpr DialogTemplate kSorted = {"Sorted", kDialogStyle, 100, 80, "굴림체", 10, kSortedItems};

// A text's '&' marks the mnemonic of the control after it, unless the text shows ampersands literally.
constexpr int IDD_TEXTS = 9102;
// The edit comes first among the tab stops, so it starts with the focus. WS_GROUP on the second
// text and on A starts new groups there.
constexpr DialogItemTemplate kTextsItems[] = {
    {C::Static, -1, "&Value", SS_LEFT, 10, 10, 40, 8},
    {C::Edit, IDC_EDIT, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 10, 40, 12},
    {C::Static, -1, "&Literal", SS_LEFT | SS_NOPREFIX | WS_GROUP, 10, 30, 40, 8},
    {C::Button, IDC_A, "A", WS_TABSTOP | WS_GROUP, 60, 30, 40, 14},
    {C::Button, IDCANCEL, "Cancel", WS_TABSTOP, 60, 50, 40, 14},
};
constexpr DialogTemplate kTexts = {"Texts", kDialogStyle, 110, 70, "굴림체", 10, kTextsItems};

// A list of one row at most, as choices are made.
constexpr int IDD_CHOICE = 9103;
// Without LBS_EXTENDEDSEL the list holds a single selection, which decides which list messages it
// answers and which it refuses with LB_ERR.
constexpr DialogItemTemplate kChoiceItems[] = {
    {C::ListBox, IDC_LIST, "", WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 10, 10, 80, 60},
    {C::Button, IDCANCEL, "Cancel", WS_TABSTOP, 10, 80, 40, 14},
};
constexpr DialogTemplate kChoice = {"Choice", kDialogStyle, 100, 100, "굴림체", 10, kChoiceItems};

// The entries point at the constants above, which live as long as the program, so registering them
// again for each test is harmless to earlier pointers. An id that is not in this table, such as
// 4242, has no template.
constexpr platform::DialogResource kTemplates[] = {
    {IDD_PROBE, &kProbe}, {IDD_SORTED, &kSorted}, {IDD_TEXTS, &kTexts}, {IDD_CHOICE, &kChoice}};
// The placeholders are filled with the limits of the failed check: with 1 and 100 the second
// prompt reads "between 1 and 100."
constexpr platform::StringResource kPrompts[] = {
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
};

// One call of a handler, with the state of the dialog at that moment. Tests compare whole
// sequences of these, so order, selection count and visibility all matter.
struct Notification {
  UINT id;
  UINT code;
  LRESULT selectedRows;  // in the list when the notification arrived
  // Defaults to true so that expected entries can leave it out. A notification that arrives once
  // the dialog is hidden is recorded as false and then compares unequal.
  bool dialogShown = true;
  friend bool operator==(const Notification&, const Notification&) = default;
};

// Records the notifications its message map routes to it and exchanges one integer with the edit
// field. The tests read both public members after the modal run, when the window is gone but the
// object still exists.
class CProbeDlg : public CDialog {
 public:
  explicit CProbeDlg(CWnd* parent = nullptr) : CDialog(IDD_PROBE, parent) {}

  // The value a test sees in the edit unless it sets another before running; it lies inside the
  // accepted range of 1 to 100.
  int m_value = 7;
  std::vector<Notification> m_notifications;

 protected:
  // The base call comes first and the rows are added to the list afterwards. They are deliberately
  // out of alphabetical order, so a list that sorted them would be noticed. Returning TRUE leaves
  // the initial focus to the dialog, which gives it to the first tab stop.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (const char* row : {"b", "a", "c"}) {
      GetDlgItem(IDC_LIST)->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    }
    return TRUE;
  }
  // Runs in both directions. Towards the member, the text is converted and stored first and the
  // range is checked after: "101" leaves m_value at 101 and then fails the check. Text that is no
  // integer stops the exchange before the range check. Towards the control, -42 is written without
  // a prompt.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_EDIT, m_value);
    DDV_MinMaxInt(dx, m_value, 1, 100);
  }
  void OnListKillFocus() { Record(IDC_LIST, LBN_KILLFOCUS); }
  void OnListSelChange() { Record(IDC_LIST, LBN_SELCHANGE); }
  void OnA() { Record(IDC_A, BN_CLICKED); }
  void OnB() { Record(IDC_B, BN_CLICKED); }

  DECLARE_MESSAGE_MAP()

 private:
  // The selection count is asked from the list here and not later, because it must show the state
  // at the time of the notification. This also needs the list to be still reachable when it loses
  // the focus on closing.
  void Record(UINT id, UINT code) {
    m_notifications.push_back(
        {id, code, GetDlgItem(IDC_LIST)->SendMessage(LB_GETSELCOUNT), IsWindowVisible() != FALSE});
  }
};

// Connects the control id and notification code to the recording handlers. OK and Cancel have no
// entry, so they go to the base class and never appear among the recorded notifications.
BEGIN_MESSAGE_MAP(CProbeDlg, CDialog)
ON_LBN_KILLFOCUS(IDC_LIST, OnListKillFocus)
ON_CONTROL(LBN_SELCHANGE, IDC_LIST, OnListSelChange)
ON_BN_CLICKED(IDC_A, OnA)
ON_BN_CLICKED(IDC_B, OnB)
END_MESSAGE_MAP()

class CChoiceDlg : public CDialog {
 public:
  CChoiceDlg() : CDialog(IDD_CHOICE) {}
  // Counts selection notifications only, so a test can tell a row changed by a click from one set
  // by message, which must not count.
  int m_selectionChanges = 0;

 protected:
  // Three rows, so the valid indexes are 0 to 2 and index 3 is the first one the list must refuse.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (const char* row : {"gif", "webp", "png"}) {
      GetDlgItem(IDC_LIST)->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    }
    return TRUE;
  }
  void OnListSelChange() { ++m_selectionChanges; }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CChoiceDlg, CDialog)
ON_CONTROL(LBN_SELCHANGE, IDC_LIST, OnListSelChange)
END_MESSAGE_MAP()

using test_controls::ClickRow;
using test_controls::Control;
using test_controls::FocusedId;
using test_controls::Press;

// Goes through the window handle, as a Win32 caller would, so the message handling is tested and
// not the widget's own interface. The answer comes back unchanged, LB_ERR included.
LRESULT SendToList(QWidget* dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(platform::HandleOfWidget(Control(dialog, IDC_LIST)), message, wParam, lParam);
}

class DialogTest : public ::testing::Test {
 protected:
  // Has to come before a dialog runs, since DoModal looks up its template by id and the failed
  // exchange looks up its prompt text.
  void SetUp() override {
    platform::RegisterDialogTemplates(kTemplates);
    platform::RegisterStrings(kPrompts);
  }

  // The steps are handed over before DoModal because that call returns only once the dialog has
  // ended. They must therefore close it themselves, usually with Escape or a button. The result is
  // the id that ended the dialog, or -1 if it could not be built.
  int Run(CDialog& dialog, std::function<void(QWidget*)> steps) {
    test_modal::WhenModalOpens(std::move(steps));
    return dialog.DoModal();
  }

  // Holds the message boxes raised during a test, so that their text, type, caption and owner can
  // be checked after the run.
  MessageBoxCapture boxes;
};

// Neither failure may leave a modal window behind, as it would block the tests that follow; the
// last check looks for one.
TEST_F(DialogTest, RunFailsWithoutATemplateOrWithAnUnsupportedOne) {
  CDialog missing(4242);
  EXPECT_EQ(missing.DoModal(), -1);
  CDialog sorted(IDD_SORTED);
  EXPECT_EQ(sorted.DoModal(), -1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Repeats the dialog unit arithmetic with the font the window really got, so the expected pixels
// follow from the template and not from fixed numbers.
TEST_F(DialogTest, BuildsCaptionFontAndLayoutInDialogUnits) {
  CProbeDlg dialog;
  Run(dialog, [](QWidget* window) {
    EXPECT_EQ(window->windowTitle(), "Probe");
    EXPECT_EQ(QFontInfo(window->font()).family(), "NanumGothicCoding");
    // A point is 1/72 inch, so 10 * 96 / 72 = 13.3, which becomes 13 pixels.
    EXPECT_EQ(QFontInfo(window->font()).pixelSize(), 13);  // 10 points at 96 dots per inch
    const QFontMetrics metrics(window->font());
    // The average width over the 52 letters; adding 26, half of 52, rounds to the nearest pixel. A
    // total advance of 338 is 6.5 per letter and gives (338 + 26) / 52 = 7.
    const int charWidth = (metrics.horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") + 26) / 52;
    const DialogBaseUnits units{charWidth, metrics.height()};
    // A horizontal unit is a quarter of the average character width and a vertical one an eighth
    // of the character height. With a width of 8, the 150 units would be 300 pixels.
    EXPECT_EQ(window->size(), QSize(DialogUnitsToPixelsX(150, units), DialogUnitsToPixelsY(120, units)));
    for (const DialogItemTemplate& item : kProbeItems) {
      // Texts share the id -1, so they cannot be looked up by id.
      if (item.id == -1) continue;
      const QRect expected(DialogUnitsToPixelsX(item.x, units), DialogUnitsToPixelsY(item.y, units),
                           DialogUnitsToPixelsX(item.cx, units), DialogUnitsToPixelsY(item.cy, units));
      EXPECT_EQ(Control(window, item.id)->geometry(), expected) << "control " << item.id;
    }
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(Control<QPushButton>(window, IDOK)->isDefault());
    EXPECT_FALSE(Control<QPushButton>(window, IDCANCEL)->isDefault());
    Press(Qt::Key_Escape);
  });
}

TEST_F(DialogTest, IsCentredOverItsOwnerWhichIsActiveAgainAfterwards) {
  TestWindow owner(400, 300, {300, 200});
  CWnd ownerWnd;
  // Lends the test window's handle to a CWnd, since the dialog takes its owner in that form.
  ownerWnd.m_hWnd = owner.handle();
  CProbeDlg dialog(&ownerWnd);
  Run(dialog, [&](QWidget* window) {
    EXPECT_EQ(window->parentWidget(), &owner.top());
    const QPoint offset = window->frameGeometry().center() - owner.top().frameGeometry().center();
    // The Manhattan length adds the distances on both axes, so one pixel off on each is accepted,
    // as centring with whole pixels may round either way.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    Press(Qt::Key_Escape);
  });
  EXPECT_TRUE(QTest::qWaitForWindowActive(&owner.top()));
  // The handle was only borrowed and the window still belongs to the test window object, so the
  // CWnd gives it up before it is destroyed.
  ownerWnd.m_hWnd = nullptr;
}

// A way to end the dialog, with the id DoModal should return and the exact notifications recorded
// on the way. An empty list means that none may arrive.
struct EndingCase {
  const char* name;
  std::function<void(QWidget*)> steps;
  int result;
  std::vector<Notification> notifications;
};

// GoogleTest finds this by argument type and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class DialogEndingTest : public DialogTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(DialogEndingTest, EndsAsTheKeyboardAndMouseSay) {
  CProbeDlg dialog;
  EXPECT_EQ(Run(dialog, GetParam().steps), GetParam().result);
  EXPECT_EQ(dialog.m_notifications, GetParam().notifications);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialogEndingTest,
    ::testing::Values(
        EndingCase{"EnterInTheEditPressesTheDefaultButton", [](QWidget*) { Press(Qt::Key_Return); }, IDOK, {}},
        EndingCase{"EscapeCancels", [](QWidget*) { Press(Qt::Key_Escape); }, IDCANCEL, {}},
        EndingCase{"CloseBoxCancels", [](QWidget* window) { window->close(); }, IDCANCEL, {}},
        EndingCase{"ClickOnCancel",
                   [](QWidget* window) { QTest::mouseClick(Control(window, IDCANCEL), Qt::LeftButton); }, IDCANCEL, {}},
        EndingCase{"EnterPressesTheFocusedButton",
                   [](QWidget* window) {
                     Control(window, IDC_A)->setFocus(Qt::TabFocusReason);
                     Press(Qt::Key_Return);
                     // A is an ordinary button, so pressing it notifies and leaves the dialog
                     // open. Had Enter gone to the default button, OK would have ended the run
                     // here.
                     EXPECT_TRUE(window->isVisible());
                     Control(window, IDCANCEL)->setFocus(Qt::TabFocusReason);
                     Press(Qt::Key_Return);
                   },
                   IDCANCEL,
                   {{IDC_A, BN_CLICKED, 0}}},
        EndingCase{"SpacePressesTheFocusedButton",
                   [](QWidget* window) {
                     // B is no tab stop, but it can still be given the focus directly.
                     Control(window, IDC_B)->setFocus(Qt::TabFocusReason);
                     Press(Qt::Key_Space);
                     Press(Qt::Key_Escape);
                   },
                   IDCANCEL,
                   {{IDC_B, BN_CLICKED, 0}}},
        EndingCase{"EnterInTheListConfirmsAndTheListLosesTheFocusOnClosing",
                   [](QWidget* window) {
                     auto* list = Control<QListWidget>(window, IDC_LIST);
                     // Selects one row and gives the list the focus, so the following Enter is
                     // pressed inside the list. Both expected notifications then carry a count of
                     // 1, and the focus loss must arrive while the dialog is still visible.
                     ClickRow(list, 1);
                     Press(Qt::Key_Return);
                   },
                   IDOK,
                   {{IDC_LIST, LBN_SELCHANGE, 1}, {IDC_LIST, LBN_KILLFOCUS, 1}}}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, TextMnemonicFocusesTheNextControlUnlessAmpersandsAreLiteral) {
  CDialog dialog(IDD_TEXTS);
  Run(dialog, [](QWidget*) {
    // The edit has the focus at first. Moving on to A makes the later jump back by Alt+V visible.
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedId(), IDC_A);
    Press(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(FocusedId(), IDC_A);
    Press(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(FocusedId(), IDC_EDIT);
    Press(Qt::Key_Escape);
  });
}

TEST_F(DialogTest, TabAndNextDialogControlCycleThroughTabStopsInTemplateOrder) {
  CProbeDlg dialog;
  Run(dialog, [](QWidget* window) {
    EXPECT_EQ(FocusedId(), IDC_EDIT);  // the first tab stop
    // B is passed over because it has no WS_TABSTOP. After Cancel the order wraps to the edit, and
    // one more step ends on the list, where the backward part begins.
    const int forward[] = {IDC_LIST, IDC_A, IDOK, IDCANCEL, IDC_EDIT, IDC_LIST};
    for (int expected : forward) {
      Press(Qt::Key_Tab);
      EXPECT_EQ(FocusedId(), expected);
    }
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedId(), IDC_EDIT);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedId(), IDCANCEL);

    // The focus is on Cancel now, so the first message wraps to the edit. With a zero lParam, a
    // wParam of 0 means the next tab stop and a nonzero one the previous.
    HWND handle = platform::HandleOfWidget(window);
    for (int expected : {IDC_EDIT, IDC_LIST, IDC_A, IDOK, IDCANCEL, IDC_EDIT}) {
      SendMessageA(handle, WM_NEXTDLGCTL, 0, 0);
      EXPECT_EQ(FocusedId(), expected);
    }
    SendMessageA(handle, WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(FocusedId(), IDCANCEL);
    Press(Qt::Key_Escape);
  });
}

TEST_F(DialogTest, ArrowKeysMoveAmongTheControlsOfAGroup) {
  CProbeDlg dialog;
  Run(dialog, [](QWidget* window) {
    // The group starts at the text with WS_GROUP and runs to the last item, as no later item has
    // that style. Unlike Tab, the arrows reach B as well, and Right on Cancel wraps to A.
    Control(window, IDC_A)->setFocus(Qt::TabFocusReason);
    for (int expected : {IDC_B, IDOK, IDCANCEL, IDC_A}) {  // the text of the group takes no focus
      Press(Qt::Key_Right);
      EXPECT_EQ(FocusedId(), expected);
    }
    Press(Qt::Key_Up);
    EXPECT_EQ(FocusedId(), IDCANCEL);
    Press(Qt::Key_Escape);
  });
}

TEST_F(DialogTest, ListBoxKeepsRowsInOrderAndAnswersItsMessagesWithoutNotifying) {
  CProbeDlg dialog;
  Run(dialog, [](QWidget* window) {
    auto* list = Control<QListWidget>(window, IDC_LIST);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "b");
    EXPECT_EQ(list->item(1)->text(), "a");
    EXPECT_EQ(list->item(2)->text(), "c");
    // LB_ADDSTRING answers the index of the new row: three rows are there, so the fourth gets 3.
    // The text is passed as UTF-8 and must arrive whole.
    EXPECT_EQ(SendToList(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("가나")), 3);
    EXPECT_EQ(list->item(3)->text(), QString::fromUtf8("가나"));

    // The arguments of the two messages differ: LB_SETSEL takes the state in wParam and the row in
    // lParam, while LB_GETSEL takes the row in wParam.
    EXPECT_EQ(SendToList(window, LB_SETSEL, TRUE, 2), 0);
    EXPECT_EQ(SendToList(window, LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(SendToList(window, LB_GETSEL, 1, 0), 0);
    EXPECT_EQ(SendToList(window, LB_GETSELCOUNT, 0, 0), 1);
    // Row -1 stands for all rows, so the count goes to 4; clearing row 0 leaves 3, and clearing
    // row -1 leaves none.
    EXPECT_EQ(SendToList(window, LB_SETSEL, TRUE, -1), 0);
    EXPECT_EQ(SendToList(window, LB_GETSELCOUNT, 0, 0), 4);
    EXPECT_EQ(SendToList(window, LB_SETSEL, FALSE, 0), 0);
    EXPECT_EQ(SendToList(window, LB_GETSELCOUNT, 0, 0), 3);
    EXPECT_EQ(SendToList(window, LB_SETSEL, FALSE, -1), 0);
    EXPECT_EQ(SendToList(window, LB_GETSELCOUNT, 0, 0), 0);
    // The rows are 0 to 3, so 4 is just past the end. For reading, -1 is an error too and not a
    // request for all rows. The count of 0 below shows that the refused calls selected nothing.
    EXPECT_EQ(SendToList(window, LB_SETSEL, TRUE, 4), LB_ERR);
    EXPECT_EQ(SendToList(window, LB_GETSEL, 4, 0), LB_ERR);
    EXPECT_EQ(SendToList(window, LB_GETSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendToList(window, LB_GETSELCOUNT, 0, 0), 0);
    Press(Qt::Key_Escape);
  });
  EXPECT_TRUE(dialog.m_notifications.empty());  // the edit had the focus throughout
}

// The single-selection list: its row is set and read by message without a notification, a click
// replaces it, and the multiple-selection messages are refused (and the other way round).
TEST_F(DialogTest, SingleSelectionListAnswersItsCurrentRowMessages) {
  CChoiceDlg dialog;
  Run(dialog, [](QWidget* window) {
    auto* list = Control<QListWidget>(window, IDC_LIST);
    // The list has the focus as the first tab stop, yet no row is selected until one is set.
    EXPECT_EQ(SendToList(window, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendToList(window, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendToList(window, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendToList(window, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendToList(window, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(list->selectedItems().size(), 1);
    // An index past the last row is refused and the earlier selection stays at row 2.
    EXPECT_EQ(SendToList(window, LB_SETCURSEL, 3, 0), LB_ERR);
    EXPECT_EQ(SendToList(window, LB_GETCURSEL, 0, 0), 2);
    // Clearing the selection with -1 also answers LB_ERR, so this answer alone does not tell a
    // failure; the next line confirms that no row is selected.
    EXPECT_EQ(SendToList(window, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendToList(window, LB_GETCURSEL, 0, 0), LB_ERR);
    ClickRow(list, 0);
    // Even with Ctrl held, the click replaces the row instead of adding a second one.
    ClickRow(list, 2, Qt::ControlModifier);
    EXPECT_EQ(SendToList(window, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(SendToList(window, LB_SETSEL, TRUE, 1), LB_ERR);
    EXPECT_EQ(SendToList(window, LB_GETSELCOUNT, 0, 0), LB_ERR);
    Press(Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.m_selectionChanges, 2);  // the two clicks only
  CProbeDlg multiple;
  Run(multiple, [](QWidget* window) {
    EXPECT_EQ(SendToList(window, LB_SETCURSEL, 1, 0), LB_ERR);
    EXPECT_EQ(SendToList(window, LB_GETCURSEL, 0, 0), LB_ERR);
    Press(Qt::Key_Escape);
  });
}

TEST_F(DialogTest, ListSelectsExtendedAndNotifiesEachFocusLossUntilTheDialogCloses) {
  CProbeDlg dialog;
  Run(dialog, [](QWidget* window) {
    auto* list = Control<QListWidget>(window, IDC_LIST);
    ClickRow(list, 0);
    ClickRow(list, 2, Qt::ControlModifier);
    EXPECT_EQ(SendToList(window, LB_GETSELCOUNT, 0, 0), 2);
    Press(Qt::Key_Tab);  // to A
    // The focus is on A by now, so the click on B adds its own notification but no second focus
    // loss of the list.
    QTest::mouseClick(Control(window, IDC_B), Qt::LeftButton);
    // A plain click drops the two earlier rows, which takes the count from 2 to 1. Escape then
    // closes the dialog while the list has the focus, which gives the last focus loss.
    ClickRow(list, 1);
    EXPECT_EQ(SendToList(window, LB_GETSELCOUNT, 0, 0), 1);
    Press(Qt::Key_Escape);
  });
  const std::vector<Notification> expected = {
      {IDC_LIST, LBN_SELCHANGE, 1}, {IDC_LIST, LBN_SELCHANGE, 2}, {IDC_LIST, LBN_KILLFOCUS, 2},
      {IDC_B, BN_CLICKED, 2},       {IDC_LIST, LBN_SELCHANGE, 1}, {IDC_LIST, LBN_KILLFOCUS, 1},
  };
  EXPECT_EQ(dialog.m_notifications, expected);
}

TEST_F(DialogTest, EditTakesTypedDigitsOnlyButPastedTextAsItIs) {
  CProbeDlg dialog;
  Run(dialog, [](QWidget* window) {
    auto* edit = Control<QLineEdit>(window, IDC_EDIT);
    EXPECT_EQ(edit->text(), "7");
    EXPECT_EQ(edit->selectedText(), "7");  // the first tab stop gets the focus with its text selected
    // The selected 7 is replaced by the first digit, and only 1, 2 and 3 pass the filter. Without
    // the selection the text would hold the 7 as well.
    QTest::keyClicks(edit, "1a2- 3+x.");
    EXPECT_EQ(edit->text(), "123");
    QApplication::clipboard()->setText("-5 x");
    edit->selectAll();
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "-5 x");
    Press(Qt::Key_Escape);
  });
  // Cancel does not read the field back, so the pasted text neither reaches the member nor raises
  // a prompt.
  EXPECT_EQ(dialog.m_value, 7);
}

// A text confirmed with OK and what must follow. An empty prompt list also means that OK ends the
// dialog; otherwise the test expects it to stay open.
struct ExchangeCase {
  const char* name;
  int initial;       // the member before the run
  const char* text;  // put into the field as if pasted
  std::vector<std::string> prompts;
  int value;  // after the run
};

void PrintTo(const ExchangeCase& c, std::ostream* out) { *out << c.name; }

class DialogExchangeTest : public DialogTest, public ::testing::WithParamInterface<ExchangeCase> {};

// OK with the text in the field; a failed validation leaves the dialog open with the whole field
// selected, and Cancel then ends it.
TEST_P(DialogExchangeTest, ValidatesOnOKAndKeepsTheDialogOpenOnFailure) {
  const ExchangeCase& c = GetParam();
  CProbeDlg dialog;
  dialog.m_value = c.initial;
  const int result = Run(dialog, [&](QWidget* window) {
    auto* edit = Control<QLineEdit>(window, IDC_EDIT);
    // Sets the text directly, past the filter for typed characters, so that texts such as "5x" get
    // into the field.
    edit->setText(QString::fromUtf8(c.text));
    QTest::mouseClick(Control(window, IDOK), Qt::LeftButton);
    // Without a prompt, OK has already ended the dialog and there is nothing left to check or
    // cancel.
    if (c.prompts.empty()) return;
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(FocusedId(), IDC_EDIT);
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
    QTest::mouseClick(Control(window, IDCANCEL), Qt::LeftButton);
  });
  EXPECT_EQ(result, c.prompts.empty() ? IDOK : IDCANCEL);
  // Cancel does not undo a number stored before the range check failed, so the member may differ
  // from its initial value even here.
  EXPECT_EQ(dialog.m_value, c.value);
  std::vector<std::string> shown;
  for (const auto& box : boxes) {
    shown.push_back(box.text);
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    // The caption is the application's name if there is an application object, and empty
    // otherwise; a test program may run without one.
    EXPECT_EQ(box.caption, AfxGetApp() != nullptr ? AfxGetApp()->m_appName : std::string());
    EXPECT_NE(box.owner, nullptr);
  }
  EXPECT_EQ(shown, c.prompts);
}

// "Blanks" also covers the upper limit, as 100 itself is accepted. The case starting at 500 holds
// a member already out of range, so a range check run after the failed conversion would show up as
// a second prompt.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogExchangeTest,
    ::testing::Values(ExchangeCase{"InRange", 7, "55", {}, 55}, ExchangeCase{"Blanks", 7, "\t 100  ", {}, 100},
                      ExchangeCase{"NotAnInteger", 7, "5x", {"Please enter an integer."}, 7},
                      // the range check does not run after a failed exchange, whatever the member holds
                      ExchangeCase{"OnlyOnePromptWhenNotAnInteger", 500, "", {"Please enter an integer."}, 500},
                      // the exchange stores the number before the range check fails
                      ExchangeCase{"BelowTheRange", 7, "0", {"Please enter an integer between 1 and 100."}, 0},
                      ExchangeCase{"AboveTheRange", 7, "101", {"Please enter an integer between 1 and 100."}, 101}),
    [](const ::testing::TestParamInfo<ExchangeCase>& info) { return std::string(info.param.name); });

// The value is outside the range of 1 to 100 and has a sign that typing would not let through, yet
// it is shown as it is and survives Escape.
TEST_F(DialogTest, ExchangeTowardsTheControlsWritesDecimalWithoutRangeCheck) {
  CProbeDlg dialog;
  dialog.m_value = -42;
  Run(dialog, [](QWidget* window) {
    EXPECT_EQ(Control<QLineEdit>(window, IDC_EDIT)->text(), "-42");
    Press(Qt::Key_Escape);
  });
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dialog.m_value, -42);
}

}  // namespace
