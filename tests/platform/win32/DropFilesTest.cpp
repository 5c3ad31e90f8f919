// Dropped files: a window that opted in gets WM_DROPFILES with the dropped paths once the drop is
// answered, read back with DragQueryFileA as the shell hands them over (count, length, a buffer too
// small); one that opted out again refuses the drag and gets nothing; addresses of other computers
// are refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

#include "platform/framework/windows/wnd.h"
#include "tests/platform/win32/TestWindow.h"

namespace {

// What a drop handler reads from the drop while it handles the message.
struct SeenDrop {
  UINT count = 0;
  std::vector<std::string> paths;
  std::vector<UINT> lengths;
  UINT pastTheLast = 99;
  std::string cut;  // the first path into a buffer of 5 bytes
  UINT cutLength = 0;
};

class DropRecorder : public CWnd {
 public:
  std::vector<SeenDrop> drops;

  void OnDropFiles(HDROP drop) {
    SeenDrop seen;
    seen.count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < seen.count; ++i) {
      std::string path(DragQueryFileA(drop, i, nullptr, 0), '\0');
      seen.lengths.push_back(DragQueryFileA(drop, i, path.data(), static_cast<UINT>(path.size() + 1)));
      seen.paths.push_back(path);
    }
    seen.pastTheLast = DragQueryFileA(drop, seen.count, nullptr, 0);
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    seen.cutLength = DragQueryFileA(drop, 0, small, sizeof(small));
    seen.cut = std::string(small, 4) + (small[4] == '\0' ? "|0" : "|no end");
    drops.push_back(seen);
  }

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DropRecorder, CWnd)
  ON_WM_DROPFILES()
END_MESSAGE_MAP()

// Drags the data over the window's middle and drops it, as the window system does: whether the drag
// and the drop were taken. The window handles the drop after the drop event has returned.
std::pair<bool, bool> DragAndDrop(QWidget& widget, const QMimeData& data) {
  const QPoint middle(widget.width() / 2, widget.height() / 2);
  QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &enter);
  QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &drop);
  QApplication::sendPostedEvents();
  return {enter.isAccepted(), drop.isAccepted()};
}

TEST(DropFilesTest, AWindowThatOptedInGetsTheDroppedPathsAndOneThatOptedOutNothing) {
  TestWindow window(200, 100);
  DropRecorder recorder;
  recorder.m_hWnd = window.handle();
  window.handle()->wnd = &recorder;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/frames/walk01.bmp"), QUrl::fromLocalFile("/frames/그림")});

  EXPECT_EQ(DragAndDrop(window.top(), data), std::make_pair(false, false));  // not opted in yet
  recorder.DragAcceptFiles(TRUE);
  EXPECT_TRUE(window.top().acceptDrops());
  EXPECT_EQ(DragAndDrop(window.top(), data), std::make_pair(true, true));
  ASSERT_EQ(recorder.drops.size(), 1u);
  const SeenDrop& seen = recorder.drops[0];
  EXPECT_EQ(seen.count, 2u);
  EXPECT_EQ(seen.paths, (std::vector<std::string>{"/frames/walk01.bmp", "/frames/그림"}));
  EXPECT_EQ(seen.lengths, (std::vector<UINT>{18, 14}));  // bytes, not characters
  EXPECT_EQ(seen.pastTheLast, 0u);
  EXPECT_EQ(seen.cut, "/fra|0");
  EXPECT_EQ(seen.cutLength, 18u);

  recorder.DragAcceptFiles(TRUE);  // twice is once
  EXPECT_EQ(DragAndDrop(window.top(), data), std::make_pair(true, true));
  EXPECT_EQ(recorder.drops.size(), 2u);

  recorder.DragAcceptFiles(FALSE);
  EXPECT_FALSE(window.top().acceptDrops());
  EXPECT_EQ(DragAndDrop(window.top(), data), std::make_pair(false, false));
  EXPECT_EQ(recorder.drops.size(), 2u);
  recorder.m_hWnd = nullptr;
  window.handle()->wnd = nullptr;
}

// The drop is answered first and handled after: the drag's source learns the answer when the drop
// event returns, and a handler that opens a message box must not keep it waiting.
TEST(DropFilesTest, TheDropIsAnsweredBeforeTheWindowGetsIt) {
  TestWindow window(200, 100);
  DropRecorder recorder;
  recorder.m_hWnd = window.handle();
  window.handle()->wnd = &recorder;
  recorder.DragAcceptFiles(TRUE);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/frames/walk01.bmp")});
  const QPoint middle(100, 50);
  QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window.top(), &enter);
  QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window.top(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_TRUE(recorder.drops.empty());
  QApplication::sendPostedEvents();
  ASSERT_EQ(recorder.drops.size(), 1u);
  EXPECT_EQ(recorder.drops[0].paths, std::vector<std::string>{"/frames/walk01.bmp"});
  recorder.m_hWnd = nullptr;
  window.handle()->wnd = nullptr;
}

// Only a file address without a host or with "localhost" names a file of this computer; a drag that
// holds any other address is refused as a whole.
TEST(DropFilesTest, OnlyAddressesOfThisComputerAreTaken) {
  TestWindow window(200, 100);
  DropRecorder recorder;
  recorder.m_hWnd = window.handle();
  window.handle()->wnd = &recorder;
  recorder.DragAcceptFiles(TRUE);
  struct Case {
    std::vector<const char*> addresses;
    std::vector<std::string> paths;  // none: refused
  };
  const Case cases[] = {
      {{"file:///frames/a.bmp"}, {"/frames/a.bmp"}},
      {{"file://localhost/frames/a.bmp"}, {"/frames/a.bmp"}},
      {{"file://LocalHost/frames/a.bmp"}, {"/frames/a.bmp"}},
      {{"file://otherhost/srv/frames/x.png"}, {}},
      {{"file:///frames/a.bmp", "file://otherhost/srv/frames/x.png"}, {}},
      {{"file://127.0.0.2/frames/a.bmp"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addresses.back());
    QList<QUrl> urls;
    for (const char* address : c.addresses) urls << QUrl(address);
    QMimeData data;
    data.setUrls(urls);
    recorder.drops.clear();
    const bool taken = !c.paths.empty();
    EXPECT_EQ(DragAndDrop(window.top(), data), std::make_pair(taken, taken));
    ASSERT_EQ(recorder.drops.size(), taken ? 1u : 0u);
    if (taken) {
      EXPECT_EQ(recorder.drops[0].paths, c.paths);
    }
  }
  recorder.m_hWnd = nullptr;
  window.handle()->wnd = nullptr;
}

}  // namespace
