// A load on the running program that takes long: the progress window and the wait cursor while it
// runs, the same rows and pixels as a quick load, and neither window nor cursor left behind.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QProgressBar>

#include <optional>

#include "platform/framework/internal/framework_testing.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;

using SpriteLoadingProgressTest = ViewerTest;

// Notes the progress window each time one hides: its caption, its text and whether the wait cursor
// was up meanwhile.
class ProgressWindowWatcher : public QObject {
 public:
  struct Seen {
    QString caption;
    QString text;
    bool waitCursor;
  };
  std::vector<Seen> seen;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(object);
    if (event->type() == QEvent::Hide && dialog != nullptr && dialog->findChild<QProgressBar*>() != nullptr) {
      const QCursor* cursor = QApplication::overrideCursor();
      seen.push_back({dialog->windowTitle(), dialog->findChild<QLabel*>()->text(),
                      cursor != nullptr && cursor->shape() == Qt::WaitCursor});
    }
    return false;
  }
};

// A load longer than the delay (here none) shows the progress window and the wait cursor, and loads
// exactly what a load without them does; a short one shows neither.
TEST_F(SpriteLoadingProgressTest, ALongLoadShowsTheProgressWindowAndTheWaitCursorAndLoadsTheSame) {
  ASSERT_TRUE(StartActive());
  ProgressWindowWatcher watcher;
  qApp->installEventFilter(&watcher);
  LoadSamples(5);
  EXPECT_TRUE(watcher.seen.empty());  // the counter stands still: never a second
  const std::vector<std::string> quickNames = LoadedNames();
  std::vector<Pixels> quick;
  for (int i = 0; i < 5; ++i) quick.push_back(Read(View()->m_sprites[i].surface));

  platform::testing::SetProgressWindowDelay(0);
  LoadSamples(5);
  platform::testing::SetProgressWindowDelay(std::nullopt);
  qApp->removeEventFilter(&watcher);
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0].caption, "화일열기");
  EXPECT_EQ(watcher.seen[0].text, "화일을 읽는 중입니다.  5 / 5");
  EXPECT_TRUE(watcher.seen[0].waitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(LoadedNames(), quickNames);
  for (int i = 0; i < 5; ++i) {
    const Pixels pixels = Read(View()->m_sprites[i].surface);
    EXPECT_EQ(pixels.values, quick[i].values) << i;
    EXPECT_EQ(View()->m_sprites[i].width, 48);
    EXPECT_EQ(View()->m_playList.entries[i], i);
  }
  EXPECT_EQ(View()->m_animating, 0);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 5 + kScreenSurfaces);
}

}  // namespace
