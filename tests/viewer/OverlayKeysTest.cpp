// The keys beyond the artist's view's first set, as the window delivers them: the speed keys within
// the delay's range, the overlay hidden but for its view line, Ctrl+O and Ctrl+Q running the open and
// exit commands (and nothing else), and the help panel naming every key.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QTest>

#include <set>
#include <string>

#include "tests/support/ModalDriver.h"
#include "tests/viewer/ViewerTestSupport.h"
#include "viewer/ViewKeys.h"

namespace {

using namespace viewer_test;
using test_app::View;

void Click(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(test_app::ViewWidget(), key, modifiers);
}

class OverlayKeysTest : public ViewerTest {};

TEST_F(OverlayKeysTest, TheSpeedKeysHalveAndDoubleTheDelayWithinOneToAThousand) {
  ASSERT_TRUE(StartActive());
  LoadSamples(2);
  std::vector<LONG> delays;
  for (int i = 0; i < 6; ++i) {
    Click(Qt::Key_BracketLeft);
    delays.push_back(View()->m_frameDelay);
  }
  EXPECT_EQ(delays, (std::vector<LONG>{15, 7, 3, 1, 1, 1}));
  delays.clear();
  for (int i = 0; i < 11; ++i) {
    Click(Qt::Key_BracketRight);
    delays.push_back(View()->m_frameDelay);
  }
  EXPECT_EQ(delays, (std::vector<LONG>{2, 4, 8, 16, 32, 64, 128, 256, 512, 1000, 1000}));
  // The overlay's delay line shows it.
  OverlayValues values;
  values.name = SamplePath(1);
  values.width = values.height = 48;
  values.fileCount = values.spriteCount = 2;
  values.delay = 1000;
  values.loaded = true;
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values), {View()->m_sprites[0].surface, 296, 216})));
}

TEST_F(OverlayKeysTest, HHidesTheWholeOverlayButTheViewLineThatSaysSo) {
  ASSERT_TRUE(StartActive());
  Click(Qt::Key_H);
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame({{0, 160, "View        overlay hidden"}})));
  Click(Qt::Key_H);
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(OverlayValues{}))));
}

struct Opened {
  bool fileDialog = false;
  QString title;
};

// The modal window that the key opens, which is then cancelled.
Opened ModalAfter(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  Opened opened;
  test_modal::WhenModalOpens([&](QWidget* dialog) {
    opened = {qobject_cast<QFileDialog*>(dialog) != nullptr, dialog->windowTitle()};
    if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->reject();
  });
  Click(key, modifiers);
  return opened;
}

TEST_F(OverlayKeysTest, CtrlORunsTheOpenCommandAndCtrlQTheExitCommandAndNothingElse) {
  ASSERT_TRUE(StartActive());
  LoadSamples(2);
  EXPECT_TRUE(ModalAfter(Qt::Key_O, Qt::ControlModifier).fileDialog);
  EXPECT_EQ(View()->m_view.m_onion, Onion::Off) << "Ctrl+O is not O";
  EXPECT_EQ(View()->m_fileCount, 2) << "cancelled: the set stays";
  EXPECT_EQ(ModalAfter(Qt::Key_Q, Qt::ControlModifier).title, QString::fromUtf8("종료"));
  EXPECT_EQ(View()->RenderFrame(), 1) << "cancelled: still running";
  Click(Qt::Key_O);
  EXPECT_EQ(View()->m_view.m_onion, Onion::ShownBefore);
}

TEST_F(OverlayKeysTest, TheHelpPanelNamesEveryKeyAndFitsThePicture) {
  std::set<std::string> named;
  for (const ViewKey& key : ViewKeyTable()) {
    if (key.keys[0] != '\0') named.insert(key.keys);
  }
  for (const char* keys : {"Space", "Left, Right", "Home, End", "Wheel", "+, -", "0", "Left drag", "1", "B", "O",
                           "Shift+O", "P", "S", "T", "E", "[, ]", "H", "I", "G", "Shift+G", "D", "A", "N",
                           "F11, Escape", "F10, Alt", "Ctrl+O, Q", "F1"}) {
    EXPECT_EQ(named.count(keys), 1u) << keys;
  }
  ASSERT_TRUE(StartActive());
  Click(Qt::Key_F1);
  ASSERT_EQ(View()->RenderFrame(), 1);
  const Pixels frame = BackSurface();
  // The panel's last line, F1's, is drawn inside the panel and the panel inside the picture.
  int lastLine = 0;
  for (int y = 0; y < 460; ++y) {  // above the animation hint
    for (int x = 40; x < 600; ++x) {
      if ((frame.At(x, y) & 0xFFFFFF) == 0xFFFFFF) lastLine = y;
    }
  }
  EXPECT_LT(lastLine, 456);
  EXPECT_GT(lastLine, 12 + 26 * 16) << "27 lines";
  EXPECT_EQ(frame.At(30, 459) & 0xFFFFFF, 0u);
}

}  // namespace
