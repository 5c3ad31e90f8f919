// Rendering follows the application's activation: frames back to back while active; while inactive
// the render tick does nothing and the loop blocks; no frame while a menu or a modal run is open.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QMenu>

#include "res/resource.h"
#include "tests/app/AppSession.h"
#include "tests/platform/framework/FileDialogDriver.h"

namespace {

using namespace test_app;

// Checks when the running program presents pictures: back to back while it is active, and not at
// all while it is inactive or a menu or modal dialog is open. The fixture starts the application
// and counts how often Qt's event dispatcher is about to block. Each case opens its Script with
// WaitForFrames, so drawing is known to be running, then marks the count of presented pictures,
// lets time pass and asks whether it grew. What is measured over a pause goes into locals and is
// checked after Run returns.
class ActivationTest : public AppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &guard,
                     [this] { ++blocks; });
  }

  // The first word of the back surface, which every frame clears.
  static DWORD& BackSurfaceCorner(DDSURFACEDESC& desc) {
    // DirectDraw requires the structure's size to be filled in before the call. The surface stays
    // locked on return, so the caller must Unlock it when finished with the reference.
    desc.dwSize = DDSURFACEDESC_SIZE;
    Frame()->m_screen.GetBackSurface()->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    return *static_cast<DWORD*>(desc.lpSurface);
  }

  // The mark is set only after the activation, so the second wait ends on a picture presented from
  // then on.
  Script& WaitForFrames(Script& script) {
    return script.WaitUntil([] { return Frame()->m_appActive != 0; }, "the activation")
        .Then([] { MarkPresented(); })
        .WaitUntil(PresentedSinceMark, "frames");
  }

  // Context object of the connection made in SetUp: its destruction removes the connection, so the
  // lambda cannot touch the counter after the fixture is gone.
  QObject guard;
  int blocks = 0;
};

TEST_F(ActivationTest, InactiveTheTickDoesNothingAndTheLoopBlocksUntilReactivated) {
  int blocksWhileActive = -1;
  int blocksWhileInactive = -1;
  bool presentedWhileInactive = true;
  Script script;
  WaitForFrames(script)
      .Then([&] { blocks = 0; })
      .Pause(100)
      .Then([&] { blocksWhileActive = blocks; })
      .Then([&] {
        AnnounceActivation(false);
        // AnnounceActivation sends its event synchronously, so the new state can be checked at
        // once.
        EXPECT_EQ(Frame()->m_appActive, 0);
        DDSURFACEDESC desc;
        // A planted pixel value: if RenderFrame cleared the surface before giving up, the value
        // would be gone.
        BackSurfaceCorner(desc) = 0x00ABCDEF;
        Frame()->m_screen.GetBackSurface()->Unlock(nullptr);
        MarkPresented();
        EXPECT_EQ(View()->RenderFrame(), 0);
        EXPECT_EQ(BackSurfaceCorner(desc), 0x00ABCDEFu);  // not even cleared
        Frame()->m_screen.GetBackSurface()->Unlock(nullptr);
        blocks = 0;
      })
      .Pause(150)
      .Then([&] {
        blocksWhileInactive = blocks;
        presentedWhileInactive = PresentedSinceMark();
        AnnounceActivation(true);
      })
      .WaitUntil(PresentedSinceMark, "frames after the reactivation")
      .Then([] { FrameWidget()->close(); });
  EXPECT_EQ(script.Run(), 0);
  // Pause polls with 5 ms timers, so a loop without idle work would block between two polls. Zero
  // blocks means that frames filled those gaps.
  EXPECT_EQ(blocksWhileActive, 0);  // the loop was busy composing frames
  EXPECT_GT(blocksWhileInactive, 0);
  EXPECT_FALSE(presentedWhileInactive);
}

TEST_F(ActivationTest, NoFrameWhileAMenuIsOpen) {
  QMenu* menu = nullptr;
  bool presentedWhileOpen = true;
  Script script;
  WaitForFrames(script)
      .Then([&] {
        // Index 1 is the second pop-up of the menu bar, 기능. QMenu::popup returns at once, so the
        // script can go on while the menu is open.
        menu = MenuBar()->actions().at(1)->menu();
        menu->popup(FrameWidget()->mapToGlobal(QPoint(40, 20)));
      })
      .WaitUntil([&] { return QApplication::activePopupWidget() == menu; }, "the open menu")
      .Then([] { MarkPresented(); })
      .Pause(150)
      .Then([&] {
        // Must be read before the menu is hidden, because frames resume after that.
        presentedWhileOpen = PresentedSinceMark();
        menu->hide();
      })
      .WaitUntil(PresentedSinceMark, "frames after the menu closed")
      .Then([] { FrameWidget()->close(); });
  EXPECT_EQ(script.Run(), 0);
  EXPECT_FALSE(presentedWhileOpen);
}

TEST_F(ActivationTest, NoFrameWhileAMessageBoxOrTheFileDialogIsOpenAndTheViewHasTheKeysAfterwards) {
  std::vector<bool> presentedDuring;
  std::vector<LONG> activeDuring;
  // Runs while a modal dialog is open. qWait keeps processing events for 150 ms, giving frames a
  // chance to appear, and reject then closes the dialog so that the call which opened it can
  // return.
  auto watchModal = [&](QWidget* modal) {
    MarkPresented();
    QTest::qWait(150);
    presentedDuring.push_back(PresentedSinceMark());
    activeDuring.push_back(Frame()->m_appActive);
    static_cast<QDialog*>(modal)->reject();
  };
  Script script;
  WaitForFrames(script)
      .Then([&] {
        // The watcher has to be in place first, since AfxMessageBox returns only after the box is
        // closed.
        file_dialog_driver::WhenModalOpens(watchModal);
        AfxMessageBox("A message");
      })
      .WaitUntil(PresentedSinceMark, "frames after the message box")
      .Then([&] {
        file_dialog_driver::WhenModalOpens(watchModal);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_LOAD);
      })
      .WaitUntil([] { return PresentedSinceMark() && QApplication::focusWidget() == ViewWidget(); },
                 "frames and the keyboard back with the view")
      .Then([] { FrameWidget()->close(); });
  EXPECT_EQ(script.Run(), 0);
  // Comparing whole vectors also proves that the watcher ran exactly twice, once for each modal
  // run.
  EXPECT_EQ(presentedDuring, (std::vector<bool>{false, false}));
  EXPECT_EQ(activeDuring, (std::vector<LONG>{1, 1}));  // our own modal runs leave the activation alone
}

}  // namespace
