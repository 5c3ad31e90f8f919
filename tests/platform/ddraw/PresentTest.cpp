// Presentation into a real window on the offscreen platform: blits onto the windowed primary surface
// (screen coordinates, clipped to the clipper's window, scaled) and flips of a full-screen chain.
// What is shown is read back with QScreen::grabWindow straight after the call, with no event
// processing in between: presentation must be synchronous.
#include <gtest/gtest.h>

#include <QEvent>
#include <QDir>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/ddraw/internal/presenter.h"
#include "tests/platform/ddraw/FlipChain.h"
#include "tests/platform/ddraw/SurfacePixels.h"
#include "tests/platform/win32/TestWindow.h"

namespace {

using surface_pixels::Fill;
using surface_pixels::MakeOffScreen;

// A colour naming a source position: red = x, green = y (both below 256 here).
DWORD Position(int x, int y) { return static_cast<DWORD>(x << 16 | y << 8 | 0x80); }
QRgb PositionRgb(int x, int y) { return qRgb(x, y, 0x80); }

class PresentTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (m_directDraw != nullptr) m_directDraw->Release();
    EXPECT_EQ(platform::testing::LiveDirectDrawSurfaces(), 0);
  }

  // A windowed display whose primary surface is clipped to the window.
  IDirectDrawSurface* WindowedPrimary(TestWindow& window) {
    EXPECT_EQ(DirectDrawCreate(nullptr, &m_directDraw, nullptr), DD_OK);
    EXPECT_EQ(m_directDraw->SetCooperativeLevel(window.handle(), DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* primary = nullptr;
    EXPECT_EQ(m_directDraw->CreateSurface(&desc, &primary, nullptr), DD_OK);
    IDirectDrawClipper* clipper = nullptr;
    EXPECT_EQ(m_directDraw->CreateClipper(0, &clipper, nullptr), DD_OK);
    EXPECT_EQ(clipper->SetHWnd(0, window.handle()), DD_OK);
    EXPECT_EQ(primary->SetClipper(clipper), DD_OK);
    clipper->Release();
    return primary;
  }

  static RECT ClientOnScreen(TestWindow& window, int width, int height, int dx = 0, int dy = 0) {
    const QPoint origin = window.client().mapToGlobal(QPoint(0, 0));
    return {origin.x() + dx, origin.y() + dy, origin.x() + dx + width, origin.y() + dy + height};
  }

  IDirectDraw* m_directDraw = nullptr;
};

TEST_F(PresentTest, ABlitOntoTheWindowedPrimaryShowsScaledAtOnce) {
  struct Case {
    int clientWidth, clientHeight;
    int sourceWidth, sourceHeight;
  };
  for (const Case& c : {Case{160, 90, 200, 120}, Case{150, 100, 60, 40}, Case{64, 48, 64, 48}}) {
    SCOPED_TRACE(testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " into " << c.clientWidth << "x"
                                    << c.clientHeight);
    TestWindow window(c.clientWidth, c.clientHeight);
    IDirectDrawSurface* primary = WindowedPrimary(window);
    IDirectDrawSurface* frame = MakeOffScreen(m_directDraw, c.sourceWidth, c.sourceHeight);
    Fill(frame, Position);
    const RECT dest = ClientOnScreen(window, c.clientWidth, c.clientHeight);
    ASSERT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);

    const QImage shown = window.Grab();
    ASSERT_EQ(shown.size(), QSize(c.clientWidth, c.clientHeight));
    int wrong = 0;
    for (int y = 0; y < c.clientHeight; ++y) {
      for (int x = 0; x < c.clientWidth; ++x) {
        const int sx = (2 * x + 1) * c.sourceWidth / (2 * c.clientWidth);
        const int sy = (2 * y + 1) * c.sourceHeight / (2 * c.clientHeight);
        wrong += shown.pixel(x, y) != PositionRgb(sx, sy);
      }
    }
    EXPECT_EQ(wrong, 0);
    m_directDraw->Release();
    m_directDraw = nullptr;
  }
}

// Counts the paint events that reach the widgets it watches.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
};

TEST_F(PresentTest, APresentationPaintsNoWidgetYetShowsAtOnce) {
  TestWindow window(100, 60);
  QWidget view(&window.client());  // a view over the client area, as the program has one
  view.setGeometry(0, 0, 100, 60);
  view.show();
  QCoreApplication::processEvents();
  IDirectDrawSurface* primary = WindowedPrimary(window);
  IDirectDrawSurface* frame = MakeOffScreen(m_directDraw, 100, 60);
  PaintCounter counter;
  window.client().installEventFilter(&counter);
  view.installEventFilter(&counter);
  const RECT dest = ClientOnScreen(window, 100, 60);
  for (const DWORD colour : {0x00FF0000u, 0x000000FFu}) {
    Fill(frame, [colour](int, int) { return colour; });
    ASSERT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(window.Grab().pixel(50, 30), 0xFF000000u | colour);
  }
  EXPECT_EQ(counter.paints, 0);
}

TEST_F(PresentTest, AFolderNamedInVantoFrameDumpGetsEveryPresentedPicture) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  TestWindow window(40, 30);
  IDirectDrawSurface* primary = WindowedPrimary(window);
  IDirectDrawSurface* frame = MakeOffScreen(m_directDraw, 80, 60);
  const RECT dest = ClientOnScreen(window, 40, 30);
  Fill(frame, Position);
  setenv("VANTO_FRAME_DUMP", folder.path().toLocal8Bit().constData(), 1);
  ASSERT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  Fill(frame, [](int, int) { return 0x00123456u; });
  ASSERT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  unsetenv("VANTO_FRAME_DUMP");
  ASSERT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);  // not saved

  const QStringList files = QDir(folder.path()).entryList({"frame-*.png"}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 2);
  const QImage first(folder.filePath(files[0]));
  const QImage second(folder.filePath(files[1]));
  ASSERT_EQ(first.size(), QSize(40, 30));
  EXPECT_EQ(first.pixel(0, 0), PositionRgb(1, 1));
  EXPECT_EQ(first.pixel(39, 29), PositionRgb(79, 59));
  EXPECT_EQ(second.pixel(20, 15), qRgb(0x12, 0x34, 0x56));
}

TEST_F(PresentTest, TheWindowClipsAndTheRestStaysBlack) {
  TestWindow window(100, 60);
  IDirectDrawSurface* primary = WindowedPrimary(window);
  IDirectDrawSurface* frame = MakeOffScreen(m_directDraw, 80, 40);
  Fill(frame, Position);
  // Half of the picture lies left of the client area, above the menu strip and off its left edge.
  const RECT dest = ClientOnScreen(window, 80, 40, -40, 30);
  ASSERT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  const QImage shown = window.Grab();
  EXPECT_EQ(shown.pixel(0, 30), PositionRgb(40, 0));
  EXPECT_EQ(shown.pixel(39, 59), PositionRgb(79, 29));
  EXPECT_EQ(shown.pixel(40, 30), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(0, 29), qRgb(0, 0, 0));
}

TEST_F(PresentTest, ThePictureFollowsTheClientSize) {
  TestWindow window(100, 60);
  IDirectDrawSurface* primary = WindowedPrimary(window);
  IDirectDrawSurface* frame = MakeOffScreen(m_directDraw, 10, 10);
  Fill(frame, [](int, int) { return 0x00204060u; });
  const RECT first = ClientOnScreen(window, 100, 60);
  ASSERT_EQ(primary->Blt(&first, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  window.client().resize(80, 50);
  const RECT dest = ClientOnScreen(window, 80, 50);
  ASSERT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  const QImage shown = window.Grab();
  ASSERT_EQ(shown.size(), QSize(80, 50));
  EXPECT_EQ(shown.pixel(79, 49), qRgb(0x20, 0x40, 0x60));
  EXPECT_EQ(platform::ddraw::PresentedPicture(window.handle()).size(), QSize(80, 50));
}

// Qt repaints the client area when the window is exposed, re-activated or a widget over it changes;
// nothing is composed then, and the last picture must still be what shows. A window whose backing
// store was made anew (resized) with nothing presented since shows black.
TEST_F(PresentTest, ARepaintShowsTheLastPictureUntilTheStoreIsMadeAnew) {
  TestWindow window(100, 60);
  IDirectDrawSurface* primary = WindowedPrimary(window);
  IDirectDrawSurface* frame = MakeOffScreen(m_directDraw, 100, 60);
  Fill(frame, Position);
  const RECT dest = ClientOnScreen(window, 100, 60);
  ASSERT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  Fill(frame, [](int, int) { return 0x00FFFFFFu; });  // composed, never presented

  window.client().repaint();
  window.top().update();
  QCoreApplication::processEvents();
  const QImage shown = window.Grab();
  EXPECT_EQ(shown.pixel(0, 0), PositionRgb(0, 0));
  EXPECT_EQ(shown.pixel(99, 59), PositionRgb(99, 59));
  const QImage picture = platform::ddraw::PresentedPicture(window.handle());
  ASSERT_EQ(picture.size(), QSize(100, 60));
  EXPECT_EQ(picture.pixel(99, 59), PositionRgb(99, 59));
  const QImage part = platform::ddraw::PresentedPicture(window.handle(), QRect(60, 30, 2, 2));
  ASSERT_EQ(part.size(), QSize(2, 2));
  EXPECT_EQ(part.pixel(1, 1), PositionRgb(61, 31));

  window.top().resize(130, 90);
  window.client().resize(130, 70);
  QCoreApplication::processEvents();
  window.client().repaint();
  EXPECT_EQ(window.Grab().pixel(50, 30), qRgb(0, 0, 0));
  EXPECT_TRUE(platform::ddraw::PresentedPicture(window.handle()).isNull());
}

// What the window shows is kept by one presenter per window: none before the first presentation, the
// same one for every frame after it, and gone with the window.
TEST_F(PresentTest, AWindowsPresenterIsMadeAtItsFirstPresentationAndGoesWithIt) {
  TestWindow window(40, 30);
  IDirectDrawSurface* primary = WindowedPrimary(window);
  IDirectDrawSurface* frame = MakeOffScreen(m_directDraw, 40, 30);
  Fill(frame, Position);
  EXPECT_EQ(platform::ddraw::Presenter::Find(window.client()), nullptr);
  const RECT dest = ClientOnScreen(window, 40, 30);
  ASSERT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  const QPointer<QObject> presenter = platform::ddraw::Presenter::Find(window.client());
  ASSERT_NE(presenter, nullptr);
  ASSERT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(platform::ddraw::Presenter::Find(window.client()), presenter);
  EXPECT_EQ(window.client().children().size(), 1);  // that one alone
  delete &window.client();
  EXPECT_TRUE(presenter.isNull());
  EXPECT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);  // a window gone shows nothing
  EXPECT_TRUE(platform::ddraw::PresentedPicture(window.handle()).isNull());
}

TEST_F(PresentTest, TheWindowedPrimaryNeedsAWindowAndAProperRectangle) {
  TestWindow window(100, 60);
  IDirectDrawSurface* primary = WindowedPrimary(window);
  IDirectDrawSurface* frame = MakeOffScreen(m_directDraw, 10, 10);
  RECT empty{10, 10, 10, 20};
  RECT reversed{20, 10, 10, 20};
  EXPECT_EQ(primary->Blt(&empty, frame, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(primary->Blt(&reversed, frame, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  ASSERT_EQ(primary->SetClipper(nullptr), DD_OK);
  RECT dest = ClientOnScreen(window, 10, 10);
  EXPECT_EQ(primary->Blt(&dest, frame, nullptr, DDBLT_WAIT, nullptr), DDERR_NOCLIPPERATTACHED);
  EXPECT_EQ(platform::testing::PresentedFrames(), 0);
  EXPECT_TRUE(platform::ddraw::PresentedPicture(window.handle()).isNull());
}

TEST_F(PresentTest, AFlipShowsTheBackBufferAndRotatesTheChain) {
  TestWindow window(64, 48);
  ASSERT_EQ(DirectDrawCreate(nullptr, &m_directDraw, nullptr), DD_OK);
  ASSERT_EQ(m_directDraw->SetCooperativeLevel(window.handle(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  ASSERT_EQ(m_directDraw->SetDisplayMode(32, 24, 16), DD_OK);
  const auto [front, back] = flip_chain::Make(m_directDraw);
  ASSERT_NE(front, nullptr);

  Fill(back, [](int, int) { return 0xF800u; });  // red in RGB565
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // The window went full screen; whatever its client size, the whole front buffer fills it.
  const QImage shown = window.Grab();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), qRgb(255, 0, 0));
  EXPECT_EQ(surface_pixels::At(front, 5, 5), 0xF800u);
  EXPECT_EQ(surface_pixels::At(back, 5, 5), 0u);  // the second back buffer's (empty) memory

  Fill(back, [](int, int) { return 0x001Fu; });
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(window.Grab().pixel(3, 3), qRgb(0, 0, 255));
  EXPECT_EQ(surface_pixels::At(back, 0, 0), 0u);  // the first front buffer's memory, never drawn
  ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
  EXPECT_EQ(surface_pixels::At(back, 0, 0), 0xF800u);
  EXPECT_EQ(window.Grab().pixel(3, 3), qRgb(0, 0, 0));

  EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
  back->Release();
  m_directDraw->Release();  // while the window it names still exists
  m_directDraw = nullptr;
}

}  // namespace
