// The artist's view on the running program: its keys and the wheel as the window delivers them, on
// empty, one-entry and longer play lists; what they leave alone; the overlay's view line; zoomed and
// onion-skinned frames pixel by pixel; and the pixel-exact and full-screen windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QTest>

#include <functional>

#include "platform/win32/user.h"
#include "tests/support/ModalDriver.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;
using test_app::Frame;
using test_app::View;

void Press(UINT key) { SendMessageA(View()->m_hWnd, WM_KEYDOWN, key, 1); }

// One notch of the wheel: away from the user (positive) or towards, with Ctrl held or not.
void Wheel(int notches, bool control = false) {
  const WPARAM keys = control ? MK_CONTROL : 0;
  const auto delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(notches * WHEEL_DELTA));
  SendMessageA(View()->m_hWnd, WM_MOUSEWHEEL, keys | static_cast<WPARAM>(delta) << 16, MAKELPARAM(10, 10));
}

LONG Cursor() { return View()->m_playList.cursor; }

// One 100 x 100 frame: at 8x it is larger than the area both ways.
void LoadLargeSprite(const QTemporaryDir& folder) {
  const std::string path = folder.filePath("large.bmp").toStdString();
  WriteBmp(path, 100, 100);
  LoadNames({path});
}

class ViewKeysTest : public ViewerTest {};

TEST_F(ViewKeysTest, HomeEndAndTheWheelKeepTheCursorAtZeroOnEmptyAndOneEntryPlayLists) {
  ASSERT_TRUE(StartActive());
  for (const int entries : {0, 1}) {
    if (entries == 1) LoadSamples(1);
    ASSERT_EQ(View()->m_playList.count, entries);
    Press(VK_END);
    EXPECT_EQ(Cursor(), 0) << entries;
    Press(VK_HOME);
    EXPECT_EQ(Cursor(), 0) << entries;
    Wheel(1);
    EXPECT_EQ(Cursor(), 0) << entries;
    Wheel(-1);
    EXPECT_EQ(Cursor(), 0) << entries;
  }
}

TEST_F(ViewKeysTest, HomeEndAndTheWheelStepThroughALongerPlayListOnlyWhilePaused) {
  ASSERT_TRUE(StartActive());
  LoadSamples(5);
  Press(VK_END);
  EXPECT_EQ(Cursor(), 4);
  Wheel(-1);  // towards the user: on, as Right
  EXPECT_EQ(Cursor(), 0);
  Wheel(1);  // away: back, as Left
  EXPECT_EQ(Cursor(), 4);
  Press(VK_HOME);
  EXPECT_EQ(Cursor(), 0);
  Press(VK_SPACE);  // running
  Press(VK_END);
  Wheel(-1);
  EXPECT_EQ(Cursor(), 0);
  Wheel(1, true);  // Ctrl: zoom, while running too
  EXPECT_EQ(View()->m_view.Zoom(), 2);
  Wheel(-1, true);
  EXPECT_EQ(View()->m_view.Zoom(), 1);
}

TEST_F(ViewKeysTest, TheViewKeysLeaveTheDelayThePlayListAndTheAnimationKeysAlone) {
  ASSERT_TRUE(StartActive());
  LoadSamples(6);
  View()->m_frameDelay = 250;
  View()->m_playList.count = 3;
  View()->m_playList.entries[1] = 4;
  for (const UINT key : {VK_OEM_PLUS, VK_OEM_PLUS, VK_OEM_MINUS, UINT{'B'}, UINT{'O'}, UINT{'P'}, VK_F1, UINT{'0'},
                         UINT{'1'}, UINT{'1'}, VK_F11, VK_ESCAPE}) {
    Press(key);
  }
  EXPECT_EQ(View()->m_frameDelay, 250);
  EXPECT_EQ(View()->m_playList.count, 3);
  EXPECT_EQ(View()->m_playList.entries[1], 4);
  EXPECT_EQ(View()->m_animating, 0);
  // The animation keys still act as they did, ping-pong or not: Right steps on.
  Press(VK_RIGHT);
  EXPECT_EQ(Cursor(), 1);
  Press(VK_LEFT);
  Press(VK_LEFT);
  EXPECT_EQ(Cursor(), 2);
}

TEST_F(ViewKeysTest, DraggingWithTheLeftButtonMovesAZoomedSpriteThatDoesNotFit) {
  ASSERT_TRUE(StartActive());
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  LoadLargeSprite(folder);
  for (int i = 0; i < 5; ++i) Press(VK_OEM_PLUS);  // 8x: 800 x 800
  RECT client{};
  Frame()->GetClientRect(&client);
  const HWND view = View()->m_hWnd;
  SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(130, 90));
  // Window pixels become picture pixels at the scale the picture is shown at, in thousandths, each
  // way its own.
  const POINT moved{30 * (640 * 1000 / client.right) / 1000, -10 * (480 * 1000 / client.bottom) / 1000};
  EXPECT_EQ(View()->m_view.m_pan, moved);
  SendMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(130, 90));
  SendMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
  EXPECT_EQ(View()->m_view.m_pan, moved) << "no button, no drag";
  Press('0');
  EXPECT_EQ(View()->m_view.m_pan, (POINT{0, 0}));
}

TEST_F(ViewKeysTest, AVerticalDragInTheStandardWindowFollowsTheCursorAtTheVerticalScale) {
  ASSERT_TRUE(StartActive());
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  LoadLargeSprite(folder);
  for (int i = 0; i < 5; ++i) Press(VK_OEM_PLUS);  // 8x: 160 picture pixels to spare downwards
  // The window as a window manager's frame and menu bar may leave it: not 4:3, so the scales differ.
  Frame()->SetWindowPos(nullptr, 0, 0, 640, 560, SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  ASSERT_TRUE(QTest::qWaitFor([&] {
    Frame()->GetClientRect(&client);
    return client.right * 480 != client.bottom * 640;
  }));
  const HWND view = View()->m_hWnd;
  SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 10));
  SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 150));
  EXPECT_EQ(View()->m_view.m_pan, (POINT{0, 140 * (480 * 1000 / client.bottom) / 1000}));
}

TEST_F(ViewKeysTest, ADragAt1xMovesNothingOnEveryBackground) {
  ASSERT_TRUE(StartActive());
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("wide.bmp").toStdString();
  WriteBmp(path, 800, 600);  // larger than the picture: at (-80, -60)
  LoadNames({path});
  const HWND view = View()->m_hWnd;
  SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 300));
  SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(340, 320));
  SendMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(340, 320));
  const Pixels sprite = Read(View()->CurrentSprite().surface);
  for (const UINT key : {UINT{0}, UINT{'B'}, UINT{'O'}}) {  // black, the checkerboard, the onion skin too
    if (key != 0) Press(key);
    ASSERT_EQ(View()->RenderFrame(), 1);
    EXPECT_EQ(BackSurface().At(600, 400), sprite.At(680, 460)) << key;
  }
  // A pan made while zoomed is not shown at 1x either.
  Press(VK_OEM_PLUS);
  SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 300));
  SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(340, 320));
  SendMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(340, 320));
  EXPECT_NE(View()->m_view.m_pan, (POINT{0, 0}));
  Press(VK_OEM_MINUS);
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(BackSurface().At(600, 400), sprite.At(680, 460));
}

TEST_F(ViewKeysTest, TheViewWindowTurnsTheToolkitsMouseAndWheelIntoTheViewsMessages) {
  ASSERT_TRUE(StartActive());
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  LoadLargeSprite(folder);
  QWidget* widget = test_app::ViewWidget();
  ASSERT_NE(widget, nullptr);
  const QPointF at(50, 50);
  QWheelEvent zoomIn(at, widget->mapToGlobal(at), QPoint(), QPoint(0, WHEEL_DELTA), Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
  for (int i = 0; i < 5; ++i) QApplication::sendEvent(widget, &zoomIn);
  EXPECT_EQ(View()->m_view.Zoom(), 8);
  QWheelEvent on(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -WHEEL_DELTA), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &on);
  EXPECT_EQ(Cursor(), 0);  // one entry: on is the same entry
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QMouseEvent drag(QEvent::MouseMove, QPointF(140, 100), widget->mapToGlobal(QPointF(140, 100)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drag);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(140, 100));
  EXPECT_GT(View()->m_view.m_pan.x, 0);
  EXPECT_EQ(View()->m_view.m_pan.y, 0);
  EXPECT_EQ(View()->m_view.Dragging(), 0);
}

TEST_F(ViewKeysTest, TheOverlayHasTheViewLineOnlyWhileTheViewDiffersFromItsDefaults) {
  ASSERT_TRUE(StartActive());
  OverlayValues values;
  Press(VK_OEM_PLUS);
  Press('P');
  ASSERT_EQ(View()->RenderFrame(), 1);
  std::vector<Text> texts = OverlayTexts(values);
  texts.push_back({0, 160, "View        zoom 2x, ping-pong"});
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(texts)));
  // Back to the defaults: exactly the default frame again, the 19 texts.
  Press('0');
  Press('P');
  Press('P');
  ASSERT_EQ(View()->RenderFrame(), 1);
  ASSERT_EQ(OverlayTexts(values).size(), 19u);
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values))));
}

TEST_F(ViewKeysTest, AZoomedFrameShowsEverySpritePixelAsASquareCentredOnTheMiddle) {
  ASSERT_TRUE(StartActive());
  LoadSamples(2);
  Press(VK_OEM_PLUS);  // 2x: 48 x 48 becomes 96 x 96 at (272, 192)
  ASSERT_EQ(View()->RenderFrame(), 1);
  const Pixels sprite = Read(View()->CurrentSprite().surface);
  const Pixels frame = BackSurface();
  int wrong = 0;
  for (int y = 192; y < 288; ++y) {
    for (int x = 272; x < 368; ++x) wrong += frame.At(x, y) != sprite.At((x - 272) / 2, (y - 192) / 2);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Lit(frame, 200, 180, 272, 300), 0);  // black beside it
}

TEST_F(ViewKeysTest, TheOnionSkinShowsThePreviousEntryFaintWhereTheCurrentOneIsTransparent) {
  ASSERT_TRUE(StartActive());
  LoadSamples(3);
  Press('O');  // cursor 0: the ghost is the last entry's
  ASSERT_EQ(View()->RenderFrame(), 1);
  const Pixels current = Read(View()->m_sprites[0].surface);
  const Pixels ghost = Read(View()->m_sprites[2].surface);
  const Pixels frame = BackSurface();
  int shown = 0;
  int wrong = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      const std::uint32_t front = current.At(x, y) & 0xFFFFFF;
      const std::uint32_t back = ghost.At(x, y) & 0xFFFFFF;
      std::uint32_t expected = front;
      if (front == 0) {
        // 77 / 256 of each channel over black.
        expected = ((back >> 16 & 0xFF) * 77 >> 8) << 16 | ((back >> 8 & 0xFF) * 77 >> 8) << 8 | ((back & 0xFF) * 77 >> 8);
        shown += back != 0;
      }
      wrong += (frame.At(296 + x, 216 + y) & 0xFFFFFF) != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(shown, 0) << "the two frames differ somewhere the current one is transparent";
}

TEST_F(ViewKeysTest, PixelExactAndFullScreenChangeTheWindowAndComeBack) {
  ASSERT_TRUE(StartActive());
  RECT standard{};
  Frame()->GetClientRect(&standard);
  Press('1');
  RECT client{};
  Frame()->GetClientRect(&client);
  EXPECT_EQ(client, (RECT{0, 0, 640, 480}));
  EXPECT_EQ(Frame()->m_screen.WholeFactor(), 1);
  Press(VK_F11);
  EXPECT_EQ(Frame()->m_fullScreen, 1);
  EXPECT_TRUE(QTest::qWaitFor([] { return test_app::FrameWidget()->isFullScreen(); }));
  Press(VK_ESCAPE);
  EXPECT_EQ(Frame()->m_fullScreen, 0);
  EXPECT_TRUE(QTest::qWaitFor([] {
    RECT shown{};
    Frame()->GetClientRect(&shown);
    return shown == RECT{0, 0, 640, 480};
  })) << "back to the pixel-exact window it was";
  Press(VK_ESCAPE);  // not full screen: nothing
  EXPECT_EQ(Frame()->m_fullScreen, 0);
  Press('1');
  EXPECT_TRUE(QTest::qWaitFor([&] {
    RECT shown{};
    Frame()->GetClientRect(&shown);
    return shown == standard;
  }));
  EXPECT_EQ(Frame()->m_screen.WholeFactor(), 0);
  // Inactive in any window: nothing drawn.
  Press(VK_F11);
  test_app::AnnounceActivation(false);
  EXPECT_EQ(View()->RenderFrame(), 0);
}

// The menu shown over the full-screen picture by `open`, its first menu open; its dialogs reachable.
TEST_F(ViewKeysTest, InFullScreenF10AndAltOpenTheMenuBarOverThePictureAndItsDialogsOpen) {
  ASSERT_TRUE(StartActive());
  Press(VK_F11);
  ASSERT_TRUE(QTest::qWaitFor([] { return test_app::FrameWidget()->isFullScreen(); }));
  QMenuBar* bar = test_app::MenuBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_FALSE(bar->isVisible());
  // The picture fills the screen, with no room kept for the bar.
  ASSERT_TRUE(QTest::qWaitFor([] {
    RECT client{};
    Frame()->GetClientRect(&client);
    return client.bottom == test_app::FrameWidget()->height();
  }));
  test_app::ViewWidget()->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), test_app::ViewWidget());
  const auto open = {std::function<void()>([] { QTest::keyClick(test_app::ViewWidget(), Qt::Key_F10); }),
                     std::function<void()>([] {
                       QTest::keyPress(test_app::ViewWidget(), Qt::Key_Alt);
                       QTest::keyRelease(test_app::ViewWidget(), Qt::Key_Alt, Qt::AltModifier);
                     })};
  for (const std::function<void()>& opening : open) {
    RECT before{};
    Frame()->GetClientRect(&before);
    opening();
    QWidget* popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }));
    EXPECT_EQ(popup, bar->actions().front()->menu());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().top(), 0);
    RECT during{};
    Frame()->GetClientRect(&during);
    EXPECT_EQ(during, before) << "the picture keeps its size and place";
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }));
    // The keys go to the view again (its window's focus; the window system may not give the window
    // back its activation at once).
    EXPECT_EQ(test_app::FrameWidget()->focusWidget(), test_app::ViewWidget());
  }
  // A command of the menu opens its dialog over the full-screen picture.
  QString title;
  test_modal::WhenModalOpens([&](QWidget* dialog) {
    title = dialog->windowTitle();
    if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->reject();
  });
  QTest::keyClick(test_app::ViewWidget(), Qt::Key_F10);
  QAction* delay = nullptr;
  for (QAction* popup : bar->actions()) {
    for (QAction* item : popup->menu()->actions()) {
      if (item->text() == QString::fromUtf8("지연시간")) delay = item;
    }
  }
  ASSERT_NE(delay, nullptr);
  delay->trigger();
  EXPECT_FALSE(title.isEmpty());
  EXPECT_EQ(Frame()->m_fullScreen, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr && !bar->isVisible(); }));
  // Out of full screen the bar is the window's again.
  Press(VK_ESCAPE);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && !test_app::FrameWidget()->isFullScreen(); }));
}

TEST_F(ViewKeysTest, TheScreenResetAndANewOpenKeepTheViewSettings) {
  ASSERT_TRUE(StartActive());
  LoadSamples(2);
  Press(VK_OEM_PLUS);
  Press('B');
  Press('O');
  Press('P');
  View()->OnFuncReset();
  LoadSamples(3);
  EXPECT_EQ(View()->m_view.Zoom(), 2);
  EXPECT_EQ(View()->m_view.m_background, Background::Checker);
  EXPECT_EQ(View()->m_view.m_onion, Onion::ShownBefore);
  EXPECT_EQ(View()->m_playOrder.Mode(), PlayMode::PingPong);
}

}  // namespace
