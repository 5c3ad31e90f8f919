// Start-up of the real program: the objects it makes, the main window, the menu and the state.
#include <gtest/gtest.h>

#include <QMenu>
#include <QScreen>

#include "app/VantoDoc.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/user.h"
#include "tests/app/AppSession.h"

namespace {

using namespace test_app;

// Checks the program as it stands right after Start: its document, frame and view objects, the
// view's initial values, the window's look and the menu bar. The cases read the real objects'
// fields directly and, except for the last, never run the application's own loop. The last one
// does so through a Script, to show that drawing begins with the activation. Cases that leave the
// window open rely on the base fixture's TearDown to close it.
class StartUpTest : public AppTest {};

TEST_F(StartUpTest, MakesOneDocumentTheMainFrameAndItsViewWithTheDisplayScreenSetUp) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Frame(), nullptr);
  // Frame and View cast without checking, so the run-time class is what proves that the framework
  // made the expected types.
  EXPECT_TRUE(Frame()->IsKindOf(RUNTIME_CLASS(CMainFrame)));
  ASSERT_NE(View(), nullptr);
  EXPECT_TRUE(View()->IsKindOf(RUNTIME_CLASS(CVantoView)));
  ASSERT_NE(View()->GetDocument(), nullptr);
  EXPECT_TRUE(View()->GetDocument()->IsKindOf(RUNTIME_CLASS(CVantoDoc)));
  EXPECT_FALSE(View()->GetDocument()->IsModified());
  EXPECT_EQ(theApp.m_appName, "Vanto");

  ASSERT_NE(Frame()->m_screen.GetDirectDraw(), nullptr);
  LPDIRECTDRAWSURFACE back = Frame()->m_screen.GetBackSurface();
  ASSERT_NE(back, nullptr);
  DDSURFACEDESC desc;
  // DirectDraw requires the size to be set before the description is requested.
  desc.dwSize = DDSURFACEDESC_SIZE;
  ASSERT_EQ(back->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 640u);
  EXPECT_EQ(desc.dwHeight, 480u);
  EXPECT_EQ(Frame()->m_screen.m_window, Frame()->m_hWnd);
}

TEST_F(StartUpTest, TheViewStartsEmptyPausedWithItsFontAndADelayOf30) {
  ASSERT_TRUE(Start());
  CVantoView& view = *View();
  EXPECT_NE(view.m_font.m_hFont, nullptr);
  EXPECT_EQ(view.m_frameDelay, 30);
  EXPECT_EQ(view.m_fileCount, 0);
  EXPECT_EQ(view.m_loaded, 0);
  EXPECT_EQ(view.m_animating, 0);
  EXPECT_EQ(view.m_playList.count, 0);
  EXPECT_EQ(view.m_playList.cursor, 0);
  // Goes through the whole sprite table, not only the first m_fileCount rows, which at a count of
  // 0 would check nothing.
  for (const SpriteEntry& row : view.m_sprites) {
    EXPECT_TRUE(row.name.empty());
    EXPECT_EQ(row.surface, nullptr);
  }
}

TEST_F(StartUpTest, TheMainWindowHasItsFixedOuterFrameCaptionButtonsAndIcon) {
  ASSERT_TRUE(Start());
  QWidget* window = FrameWidget();
  // Processes events until the window is active; before that, no widget of the application holds
  // the keyboard focus that is checked at the end.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // frameGeometry includes the title bar and borders, so 640 by 500 is the outer size and the
  // client area is smaller.
  EXPECT_EQ(window->frameGeometry(), QRect(100, 100, 640, 500));
  EXPECT_EQ(window->windowTitle(), "Vanto Version1.0");
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Equal limits leave the user no size to drag to.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());  // not resizable
  const QList<QSize> sizes = window->windowIcon().availableSizes();
  for (int size : {16, 32, 48, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;

  // The view fills the client area below the menu bar and holds the keyboard focus.
  RECT client;
  ASSERT_TRUE(GetClientRect(Frame()->m_hWnd, &client));
  // The client rectangle starts at 0, so its bottom is its height: the window's inner height less
  // the menu bar.
  EXPECT_EQ(client.bottom, window->height() - MenuBar()->height());
  EXPECT_EQ(ViewWidget()->geometry(), QRect(0, 0, client.right, client.bottom));
  EXPECT_EQ(QApplication::focusWidget(), ViewWidget());
}

TEST_F(StartUpTest, TheMenuBarHasThreePopUpsInOrderWithEveryItemEnabled) {
  ASSERT_TRUE(Start());
  using Menu = std::vector<std::pair<std::string, std::vector<std::string>>>;
  Menu menu;
  QMenuBar* bar = MenuBar();
  ASSERT_NE(bar, nullptr);
  int disabled = 0;
  for (QAction* popup : bar->actions()) {
    ASSERT_NE(popup->menu(), nullptr);
    std::vector<std::string> items;
    // Raises the signal by name without showing the menu, so handlers connected to it run before
    // the items are read.
    QMetaObject::invokeMethod(popup->menu(), "aboutToShow");  // as when it opens
    for (QAction* item : popup->menu()->actions()) {
      EXPECT_FALSE(item->isSeparator());
      EXPECT_FALSE(item->isCheckable());
      EXPECT_EQ(item->menu(), nullptr);
      if (!item->isEnabled()) ++disabled;
      items.push_back(item->text().toStdString());
    }
    menu.emplace_back(popup->text().toStdString(), items);
  }
  // QAction::text keeps the mnemonic mark, hence the & in the expected About item.
  EXPECT_EQ(menu, (Menu{{"화일", {"화일열기", "종료"}},
                        {"기능", {"지연시간", "프레임 편집", "화면초기화"}},
                        {"도움말", {"&About Vanto..."}}}));
  EXPECT_EQ(disabled, 0);
}

TEST_F(StartUpTest, NothingIsDrawnBeforeTheFirstActivationThenFramesFollowEachOther) {
  ASSERT_TRUE(Start());
  // The window is up, but the window system has not activated the application yet.
  EXPECT_TRUE(FrameWidget()->isVisible());
  EXPECT_EQ(Frame()->m_appActive, 0);
  // Calling RenderFrame directly shows that it refuses by itself, and that the zero count below is
  // not merely due to the loop not having run.
  EXPECT_EQ(View()->RenderFrame(), 0);
  EXPECT_EQ(platform::testing::PresentedFrames(), 0);
  Script script;
  // The count was 0 before the loop, so the first picture ends the second wait. The mark set after
  // it makes the last wait require a further picture, which proves that drawing continues.
  script.WaitUntil([] { return Frame()->m_appActive != 0; }, "the first activation")
      .WaitUntil([] { return platform::testing::PresentedFrames() > 0; }, "a first frame")
      .Then([] { MarkPresented(); })
      .WaitUntil(PresentedSinceMark, "a second frame")
      .Then([] { FrameWidget()->close(); });
  EXPECT_EQ(script.Run(), 0);
}

}  // namespace
