// The program's window on a real X server, covered by another client's window and uncovered again
// while the program is inactive: nothing is composed then, and the window must show the last picture
// it presented, as the server sees it.
#include <gtest/gtest.h>

#include "tests/viewer/ViewerTestSupport.h"
#include "tests/xserver/XClient.h"

namespace {

using test_app::Frame;
using test_app::Script;

constexpr unsigned long kCover = 0x13579B;

int Differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  }
  return differing;
}

class ExposureTest : public test_app::AppTest {};

TEST_F(ExposureTest, UncoveredWhileInactiveTheWindowShowsTheLastPicture) {
  ASSERT_TRUE(viewer_test::StartActive());
  viewer_test::LoadSamples();
  XClient other;
  ASSERT_TRUE(other.Connected());
  QRect client;
  QImage last;
  Script script;
  script.WaitUntil(test_app::PresentedSinceMark, "a frame")
      .Then([&] {
        QWidget* area = Frame()->m_hWnd->client;
        client = QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
        other.ShowWindow(QRect(client.right() + 20, client.bottom() - 40, 40, 40), kCover);
      })
      .WaitUntil([] { return Frame()->m_appActive == 0; }, "the other window's activation")
      .Then([&] {
        test_app::MarkPresented();
        last = other.Screen(client);
      })
      .Then([&] { other.MoveWindow(client); })
      .WaitUntil([&] { return other.Screen(client).pixel(client.width() / 2, client.height() / 2) == (0xFF000000u | kCover); },
                 "the window covered")
      .Then([&] { other.MoveWindow(QRect(client.right() + 20, client.bottom() - 40, 40, 40)); })
      .WaitUntil([&] { return Differing(other.Screen(client), last) == 0; }, "the last picture again", 5000)
      .Then([] {
        EXPECT_EQ(Frame()->m_appActive, 0);
        EXPECT_FALSE(test_app::PresentedSinceMark());
        Frame()->m_hWnd->window->close();
      });
  EXPECT_EQ(script.Run(), 0);
  // The picture was the program's, not an empty window.
  QImage black(last.size(), QImage::Format_RGB32);
  black.fill(Qt::black);
  EXPECT_GT(Differing(last, black), 0);
}

}  // namespace
