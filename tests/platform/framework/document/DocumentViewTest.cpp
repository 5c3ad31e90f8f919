// The document/view framework with a recording program: creation and destruction order, the close
// box, command routing and menu greying, keys and application activation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/framework/application/framework_ids.h"
#include "platform/win32/user.h"
#include "platform/win32/internal/window_qt.h"
#include "tests/platform/framework/RecordingClasses.h"
#include "tests/support/MessageBoxCapture.h"

namespace {

using recording::Log;

// Each test drives one recording application and compares the lines its frame, view and document
// append to the shared log with the expected order. StartNewDocument has to succeed before Frame,
// FrameWidget or ViewWidget is used, because they follow the main window and active view pointers
// without checking them. Tests about a later step clear the log again after the start, so that the
// creation lines do not mix with what they compare.
class DocumentViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recording::RegisterTestResources();
    // The flag is static and outlives a test: left true by the creation failure test, it would
    // make later frames fail too.
    recording::Frame::failCreate = false;
    Log().clear();
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the application object still
    // exists while the framework shuts down.
    AfxWinTerm();
  }

  // A command line info into which nothing was parsed asks for a new document, as a start without
  // arguments does.
  bool StartNewDocument() {
    CCommandLineInfo info;
    return app.ProcessShellCommand(info) != FALSE;
  }
  // The cast is unchecked, so the main window has to be a frame. It becomes null once the frame is
  // closed, which is why tests of that state read m_pMainWnd directly.
  CFrameWnd* Frame() { return static_cast<CFrameWnd*>(app.m_pMainWnd); }
  QWidget* FrameWidget() { return Frame()->m_hWnd->window; }
  QWidget* ViewWidget() { return Frame()->GetActiveView()->m_hWnd->window; }
  bool Logged(const std::string& line) { return std::find(Log().begin(), Log().end(), line) != Log().end(); }

  recording::App app;
  MessageBoxCapture boxes;
};

TEST_F(DocumentViewTest, NewDocumentCreatesFrameThenViewInsideItThenUpdatesAndShows) {
  ASSERT_TRUE(StartNewDocument());
  // "view create" stands between the two frame lines because the view is made while the frame's
  // own creation is still being handled. The initial update comes last, when both windows exist.
  EXPECT_EQ(Log(), (std::vector<std::string>{"frame create", "view create", "frame created", "view initial update"}));
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(Frame()->IsKindOf(&recording::Frame::classFrame));
  CView* view = Frame()->GetActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsKindOf(&recording::View::classView));
  EXPECT_EQ(view->GetParentFrame(), Frame());
  CDocument* document = view->GetDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(Frame()->GetActiveDocument(), document);
  EXPECT_EQ(document->Views(), std::vector<CView*>{view});
  EXPECT_TRUE(FrameWidget()->isVisible());
  // The default frame style adds the document's title (the description's document name).
  EXPECT_EQ(FrameWidget()->windowTitle(), "TestDoc - Test Frame");
  // The view fills the client area, which lies below the menu bar.
  RECT client;
  ASSERT_TRUE(GetClientRect(Frame()->m_hWnd, &client));
  EXPECT_EQ(ViewWidget()->geometry(), QRect(0, 0, client.right, client.bottom));
  const QMenuBar* bar = FrameWidget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  // The widget's height leaves out the title bar and borders drawn by the window system, so only
  // the menu bar separates it from the client height.
  EXPECT_EQ(client.bottom, FrameWidget()->height() - bar->height());
}

TEST_F(DocumentViewTest, CloseBoxDestroysParentBeforeChildThenDeletesEverythingAndEndsTheLoop) {
  ASSERT_TRUE(StartNewDocument());
  Log().clear();
  // No events are processed between this call and the comparison, so the whole chain, deletions
  // included, has to finish before close() returns. Run() below would wait for ever if no quit
  // message had been posted by then.
  FrameWidget()->close();
  EXPECT_EQ(Log(), (std::vector<std::string>{"frame destroy", "view destroy", "view deleted", "frame deleted",
                                             "document deleted"}));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(app.Run(), 0);  // the quit message is already there
}

TEST_F(DocumentViewTest, WindowCreationAnsweringMinusOneFailsWithTheFrameworkMessageAndLeavesNothing) {
  // The failure comes after the view has been created inside the frame, so the view has to be
  // undone as well. The checks below ask only whether each line was logged, not in which order.
  recording::Frame::failCreate = true;
  EXPECT_FALSE(StartNewDocument());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Failed to create empty document.");
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_TRUE(Logged("view destroy"));
  EXPECT_TRUE(Logged("view deleted"));
  EXPECT_TRUE(Logged("frame deleted"));
  EXPECT_TRUE(Logged("document deleted"));
}

TEST_F(DocumentViewTest, CommandsTakeTheRouteViewDocumentFrameApplication) {
  ASSERT_TRUE(StartNewDocument());
  struct Case {
    int command;
    const char* handledBy;
  };
  const Case cases[] = {
      {recording::kViewCommand, "view command"},   {recording::kDocumentCommand, "document command"},
      {recording::kFrameCommand, "frame command"}, {recording::kAppCommand, "app command"},
      {recording::kSharedCommand, "view shared"},  // the view comes first and the search stops there
  };
  for (const Case& c : cases) {
    // With the log emptied for each command, comparing it with a single line also proves that no
    // second handler ran after the first.
    Log().clear();
    Frame()->SendMessage(WM_COMMAND, static_cast<WPARAM>(c.command));
    EXPECT_EQ(Log(), std::vector<std::string>{c.handledBy}) << c.command;
  }
  Log().clear();
  Frame()->SendMessage(WM_COMMAND, static_cast<WPARAM>(recording::kUnhandledCommand));
  EXPECT_TRUE(Log().empty());
}

TEST_F(DocumentViewTest, MenuItemsWithoutAHandlerOnTheRouteAreGreyedWhenTheMenuOpens) {
  ASSERT_TRUE(StartNewDocument());
  QMenu* menu = FrameWidget()->findChild<QMenuBar*>()->actions().front()->menu();
  ASSERT_NE(menu, nullptr);
  // All items start disabled, so one found enabled below was switched on by opening the menu and
  // not left that way from its creation.
  for (QAction* item : menu->actions()) item->setEnabled(false);
  menu->popup(FrameWidget()->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  std::vector<std::pair<std::string, bool>> states;
  // popup() returns at once, so the states can be read while the menu is still open.
  for (QAction* item : menu->actions()) states.emplace_back(item->text().toStdString(), item->isEnabled());
  menu->hide();
  EXPECT_EQ(states, (std::vector<std::pair<std::string, bool>>{
                        {"View", true}, {"Document", true}, {"Frame", true}, {"App", true}, {"Nobody", false},
                        {"Shared", true}}));
  // A menu item sends its command to the frame, which routes it.
  Log().clear();
  menu->actions().front()->trigger();
  EXPECT_EQ(Log(), std::vector<std::string>{"view command"});
}

TEST_F(DocumentViewTest, TheFocusedViewGetsVirtualKeyCodesAndMenuKeysStayWithTheMenuBar) {
  ASSERT_TRUE(StartNewDocument());
  // Qt reports a focus widget only while one of the program's windows is active, so the focus
  // check has to wait for activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(FrameWidget()));
  EXPECT_EQ(QApplication::focusWidget(), ViewWidget());
  Log().clear();
  QTest::keyClick(ViewWidget(), Qt::Key_Space);
  QTest::keyClick(ViewWidget(), Qt::Key_Left);
  QTest::keyClick(ViewWidget(), Qt::Key_Right);
  QTest::keyClick(ViewWidget(), Qt::Key_A);
  QTest::keyClick(ViewWidget(), Qt::Key_7);
  QTest::keyClick(ViewWidget(), Qt::Key_F5);
  QTest::keyClick(ViewWidget(), Qt::Key_Tab);
  QTest::keyClick(ViewWidget(), Qt::Key_Escape);
  QTest::keyClick(ViewWidget(), Qt::Key_A, Qt::AltModifier);
  QTest::keyClick(ViewWidget(), Qt::Key_F10);
  // Ten clicks leave eight lines: Alt+A and F10 never reach the view as keys. Letters and digits
  // arrive as their ASCII codes (A is 65, 7 is 55), the others as Windows virtual key codes, such
  // as 37 for Left and 116 for F5. Tab arrives as key 9 instead of moving the focus.
  EXPECT_EQ(Log(), (std::vector<std::string>{"key 32", "key 37", "key 39", "key 65", "key 55", "key 116", "key 9",
                                             "key 27"}));
}

TEST_F(DocumentViewTest, ApplicationActivationReachesTheFrameAsActivateApp) {
  ASSERT_TRUE(StartNewDocument());
  ASSERT_TRUE(QTest::qWaitForWindowActive(FrameWidget()));
  Log().clear();
  // As the window system announces that another application took the activation, and back.
  QEvent deactivate(QEvent::ApplicationDeactivate);
  // sendEvent delivers before it returns, so the log can be read without running a loop. The real
  // activation was awaited and its lines cleared above.
  QApplication::sendEvent(qApp, &deactivate);
  QEvent activate(QEvent::ApplicationActivate);
  QApplication::sendEvent(qApp, &activate);
  EXPECT_EQ(Log(), (std::vector<std::string>{"deactivated", "activated"}));
}

TEST_F(DocumentViewTest, ALaterNewDocumentRenewsTheDocumentAndKeepsFrameAndView) {
  ASSERT_TRUE(StartNewDocument());
  CWnd* frame = Frame();
  CView* view = Frame()->GetActiveView();
  Log().clear();
  Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
  EXPECT_EQ(Frame(), frame);
  EXPECT_EQ(Frame()->GetActiveView(), view);
  // A destroyed document would have logged "document deleted", so the empty log also shows that
  // the same document object is reused.
  EXPECT_TRUE(Log().empty());  // no second frame, view or initial update
}

}  // namespace
