// The picture at twice its size, centred, as full screen shows it, on a real X server: once the
// server has dealt with the program's requests, every pixel of the client area shows the frame
// presented last, and black around it. A pixel the doubling got wrong, a part left unwritten or not
// sent, or a picture written while the server still read it would show another source pixel, an
// earlier frame (which differs from it everywhere) or nothing. Pictures this large go out from the
// window's own two pictures, which the store never sees: the window must still show the last
// frame after it has been covered and uncovered, and once a smaller window takes the frames through
// the store again.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QBackingStore>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "display/DisplayScreen.h"
#include "platform/ddraw/internal/presenter.h"
#include "tests/platform/win32/TestWindow.h"
#include "tests/xserver/XClient.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr QSize kLarge(1300, 980);  // the picture twice over, with a margin of 10
constexpr QSize kSmall(700, 520);   // the picture once, with a margin of 30 and 20

// Frame `frame`'s pixel at (x, y) of the back surface.
std::uint32_t Pattern(int x, int y, int frame) {
  return static_cast<std::uint32_t>((x * 3 + frame * 101) % 256 << 16 | (y * 5 + frame * 37) % 256 << 8 | (x + y) % 256);
}

class PresentLargeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_other.Connected());
    ASSERT_EQ(m_screen.Init(m_window.handle(), kWidth, kHeight, MODE_WINDOWED), 1);
    m_screen.PresentWholeFactor(1);
  }
  void TearDown() override { m_screen.ReleaseAll(); }

  // The back surface shows frame `frame`, presented at the largest whole factor, centred; the rest
  // of the client area keeps what it showed.
  void Present(int frame) {
    Paint(frame);
    m_screen.Present();
    const QSize size = Client().size();
    const int factor = std::max(1, std::min(size.width() / kWidth, size.height() / kHeight));
    if (m_expected.size() != size) {  // a window shown or resized shows black until a frame lands
      m_expected = QImage(size, QImage::Format_RGB32);
      m_expected.fill(Qt::black);
    }
    Lay(frame, QRect(QPoint((size.width() - kWidth * factor) / 2, (size.height() - kHeight * factor) / 2),
                     QSize(kWidth, kHeight) * factor));
  }

  // The back surface shows frame `frame`, blitted onto `part` of the client area alone.
  void PresentOnto(int frame, const QRect& part) {
    Paint(frame);
    const QRect onScreen = part.translated(Client().topLeft());
    RECT dest{onScreen.left(), onScreen.top(), onScreen.right() + 1, onScreen.bottom() + 1};
    ASSERT_EQ(m_screen.m_primary->Blt(&dest, m_screen.m_back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    Lay(frame, part);
  }

  void Paint(int frame) {
    ASSERT_EQ(m_screen.LockBackSurface(), DD_OK);
    ASSERT_EQ(m_screen.m_desc.ddpfPixelFormat.dwRGBBitCount, 32u);
    for (int y = 0; y < kHeight; ++y) {
      auto* row = static_cast<std::uint8_t*>(m_screen.m_desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * m_screen.m_desc.lPitch;
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t value = Pattern(x, y, frame);
        std::memcpy(row + 4 * x, &value, 4);
      }
    }
    m_screen.UnlockBackSurface();
  }

  // What the client area shows of frame `frame` once it is laid onto `part`, a whole multiple of its size.
  void Lay(int frame, const QRect& part) {
    const int factor = part.width() / kWidth;
    for (int y = part.top(); y <= part.bottom(); ++y) {
      for (int x = part.left(); x <= part.right(); ++x) {
        m_expected.setPixel(x, y, 0xFF000000u | Pattern((x - part.left()) / factor, (y - part.top()) / factor, frame));
      }
    }
  }

  // The client area resized, and the store with it.
  void Resize(QSize size) {
    m_window.top().resize(size.width(), size.height() + TestWindow::kMenuHeight);
    m_window.client().resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.top().backingStore()->size() == m_window.top().size(); }));
    QTest::qWait(50);  // the repaint that follows
  }

  QRect Client() const {
    const QWidget& client = const_cast<TestWindow&>(m_window).client();
    return QRect(client.mapToGlobal(QPoint(0, 0)), client.size());
  }

  // How many pixels of `shown` differ from what the client area should show; `first` tells the
  // first of them.
  int Wrong(const QImage& shown, std::string* first = nullptr) const {
    if (shown.size() != m_expected.size()) return -1;
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        if (shown.pixel(x, y) == m_expected.pixel(x, y)) continue;
        if (wrong++ == 0 && first != nullptr) {
          std::ostringstream text;
          text << "pixel " << x << "," << y << " is " << std::hex << shown.pixel(x, y) << ", not " << m_expected.pixel(x, y);
          *first = text.str();
        }
      }
    }
    return wrong;
  }

  // Covers the client area with another client's window, and uncovers it again.
  void CoverAndUncover() {
    const QRect client = Client();
    m_other.ShowWindow(client, 0x13579B);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_other.Screen(client).pixel(400, 300) == 0xFF13579Bu; }));
    m_other.MoveWindow(QRect(client.right() + 10, 0, 10, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Wrong(Shown()) == 0; }, 5000));
  }

  // True while the last frame went out from the window's own pictures, not through the store.
  bool SentFromOwnPictures() {
    const platform::ddraw::Presenter* presenter = platform::ddraw::Presenter::Find(m_window.client());
    return presenter != nullptr && presenter->SentFromOwnPictures();
  }

  // The client area as the server holds it, once it has dealt with everything asked of it.
  QImage Shown() {
    QGuiApplication::sync();
    return m_other.Screen(Client());
  }

  TestWindow m_window{kLarge.width(), kLarge.height(), {0, 0}};
  XClient m_other;
  CDisplayScreen m_screen;
  QImage m_expected;
};

TEST_F(PresentLargeTest, EveryPixelAtTwiceTheSizeShowsTheLastFrame) {
  // Three frames: each of the two pictures written, and the first again once the server has read it.
  for (int frame = 0; frame < 3; ++frame) Present(frame);
  EXPECT_TRUE(SentFromOwnPictures()) << "the frames went through the store";
  std::string first;
  EXPECT_EQ(Wrong(Shown(), &first), 0) << first;
  // What the handle says the window shows is what the server shows.
  EXPECT_EQ(Wrong(platform::ddraw::PresentedPicture(m_window.handle()), &first), 0) << first;
}

TEST_F(PresentLargeTest, CoveredAndUncoveredTheWindowShowsTheLastFrameAgain) {
  for (int frame = 0; frame < 2; ++frame) Present(frame);
  CoverAndUncover();
  std::string first;
  EXPECT_EQ(Wrong(Shown(), &first), 0) << first;
}

TEST_F(PresentLargeTest, FramesThroughTheStoreAgainAndBackKeepEveryPixel) {
  std::string first;
  for (int frame = 0; frame < 2; ++frame) Present(frame);
  Resize(kSmall);
  Present(2);
  EXPECT_FALSE(SentFromOwnPictures());
  EXPECT_EQ(Wrong(Shown(), &first), 0) << "small after large: " << first;
  Resize(kLarge);
  Present(3);
  EXPECT_TRUE(SentFromOwnPictures());
  EXPECT_EQ(Wrong(Shown(), &first), 0) << "large after small: " << first;
  Resize(kSmall);
  Present(4);
  EXPECT_EQ(Wrong(Shown(), &first), 0) << "small again: " << first;
}

TEST_F(PresentLargeTest, ASmallerPartPresentedAfterALargePictureKeepsTheRestOfIt) {
  std::string first;
  for (int frame = 0; frame < 2; ++frame) Present(frame);
  PresentOnto(2, QRect(0, 0, kWidth, kHeight));  // too small to go out from the window's own pictures
  EXPECT_FALSE(SentFromOwnPictures());
  EXPECT_EQ(Wrong(Shown(), &first), 0) << first;
  CoverAndUncover();
  EXPECT_EQ(Wrong(Shown(), &first), 0) << "uncovered: " << first;
  // And from the store to the window's own pictures again, in the same window.
  Present(3);
  EXPECT_TRUE(SentFromOwnPictures());
  CoverAndUncover();
  EXPECT_EQ(Wrong(Shown(), &first), 0) << "large again, uncovered: " << first;
}

}  // namespace
