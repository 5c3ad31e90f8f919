// One frame of the running program, compared pixel for pixel with the frame it must be: the
// overlay's texts at their places with the state's values, the sprite centred and clipped, the FPS
// figure, and a row whose file could not be loaded.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>

#include <fstream>

#include "platform/ddraw/internal/presenter.h"
#include "platform/gdi/internal/gdi_internal.h"
#include "platform/win32/internal/win32_testing.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;
using test_app::Frame;
using test_app::View;

class RenderFrameTest : public ViewerTest {};

TEST_F(RenderFrameTest, NothingLoadedShowsEveryLabelTheEmptyValuesAndTheNotice) {
  ASSERT_TRUE(StartActive());
  ASSERT_EQ(View()->RenderFrame(), 1);
  OverlayValues values;  // all empty, delay 30, paused, nothing loaded, no FPS yet
  const Pixels expected = ExpectedFrame(OverlayTexts(values));
  ASSERT_GT(Lit(expected, 0, 0, 640, 480), 1000);  // the pen draws
  EXPECT_TRUE(SameFrame(BackSurface(), expected));
  // Space changes only the bottom line.
  View()->ApplyKey(VK_SPACE);
  ASSERT_EQ(View()->RenderFrame(), 1);
  values.animating = true;
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values))));
}

TEST_F(RenderFrameTest, ALoadedSetShowsTheCurrentRowsValuesAndItsSpriteCentred) {
  ASSERT_TRUE(StartActive());
  LoadSamples();
  View()->m_frameDelay = 250;
  View()->ApplyKey(VK_RIGHT);
  View()->ApplyKey(VK_RIGHT);
  ASSERT_EQ(View()->RenderFrame(), 1);
  const SpriteEntry& row = View()->m_sprites[2];
  OverlayValues values{row.name, 48, 48, 12, 2, 12, 2, 250, "", false, true};
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values), {row.surface, 320 - 24, 240 - 24})));
}

TEST_F(RenderFrameTest, TheFrameDelayLineShowsTheCurrentFramesOwnDurationUntilADelayIsChosen) {
  ASSERT_TRUE(StartActive());
  LoadSamples(3);
  for (int i = 0; i < 3; ++i) View()->m_sprites[i].duration = 80 + 40 * i;
  View()->ApplyKey(VK_RIGHT);
  ASSERT_EQ(View()->RenderFrame(), 1);
  const SpriteEntry& row = View()->m_sprites[1];
  OverlayValues values{row.name, 48, 48, 3, 1, 3, 1, 120, "", false, true};
  const Placed sprite{row.surface, 320 - 24, 240 - 24};
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values), sprite)));
  View()->ChooseFrameDelay(250);
  ASSERT_EQ(View()->RenderFrame(), 1);
  values.delay = 250;
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values), sprite)));
}

TEST_F(RenderFrameTest, TheFpsFigureIsTheCountOfTheLastCompletedSecond) {
  ASSERT_TRUE(StartActive(0));
  for (int i = 0; i < 4; ++i) ASSERT_EQ(View()->RenderFrame(), 1);
  OverlayValues values;
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values))));  // no figure before a second
  platform::testing::SetPerformanceCounter(1000004);  // just over one second of the timer
  ASSERT_EQ(View()->RenderFrame(), 1);
  values.fps = "5";  // the frame that closes the period counts in it
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values))));
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values))));  // kept until the next second
}

TEST_F(RenderFrameTest, ARunningAnimationShowsTheNextFrameInTheTickItsGateOpens) {
  ASSERT_TRUE(StartActive(0));
  LoadSamples(3);
  View()->ApplyKey(VK_SPACE);
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_EQ(View()->m_playList.cursor, 0);
  platform::testing::SetPerformanceCounter(40000);  // past one period of 1000 div 30 frames a second
  ASSERT_EQ(View()->RenderFrame(), 1);
  ASSERT_EQ(View()->m_playList.cursor, 1);
  const SpriteEntry& row = View()->m_sprites[1];
  OverlayValues values{row.name, 48, 48, 3, 1, 3, 1, 30, "", true, true};
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values), {row.surface, 296, 216})));
}

struct PlacementCase {
  int width;
  int height;
  int x;
  int y;
};

class SpritePlacementTest : public RenderFrameTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacementTest, TheSpriteIsCentredOn320By240AndClippedToTheArea) {
  const PlacementCase c = GetParam();
  QTemporaryDir folder;
  const std::string path = folder.filePath("sprite.bmp").toStdString();
  WriteBmp(path, c.width, c.height);
  ASSERT_TRUE(StartActive());
  LoadNames({path});
  const SpriteEntry& row = View()->m_sprites[0];
  ASSERT_NE(row.surface, nullptr);
  ASSERT_EQ(View()->RenderFrame(), 1);
  OverlayValues values{path, c.width, c.height, 1, 0, 1, 0, 30, "", false, true};
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values), {row.surface, c.x, c.y})));
  // The sprite's own corner pixel lands where the position says, when that is inside the area.
  const Pixels back = BackSurface();
  const Pixels sprite = Read(row.surface);
  if (c.x >= 0 && c.y >= 0) {
    EXPECT_EQ(back.At(c.x, c.y), sprite.At(0, 0));
  }
  if (c.x > 0) {
    EXPECT_EQ(back.At(c.x - 1, c.y), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpritePlacementTest,
                         ::testing::Values(PlacementCase{64, 48, 288, 216}, PlacementCase{65, 49, 288, 216},
                                           PlacementCase{1, 1, 320, 240}, PlacementCase{800, 600, -80, -60}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(RenderFrameTest, ARowWhoseFileCouldNotBeLoadedIsNotDrawnAndShowsItsStoredValues) {
  QTemporaryDir folder;
  const std::string notes = folder.filePath("notes.bmp").toStdString();
  std::ofstream(notes) << "not a bitmap";
  const std::string frame = folder.filePath("frame.bmp").toStdString();
  ASSERT_TRUE(QFile::copy(QString::fromStdString(SamplePath(1)), QString::fromStdString(frame)));
  ASSERT_TRUE(StartActive());
  LoadNames({notes, frame});  // sorted: frame.bmp, then notes.bmp
  View()->ApplyKey(VK_RIGHT);
  ASSERT_EQ(View()->RenderFrame(), 1);
  OverlayValues values{notes, 0, 0, 2, 1, 2, 1, 30, "", false, true};
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(values))));
}

// The frame as the painter draws it without the glyph cache and as the old presentation showed it: the
// texts through QPainter::drawText onto the black frame with the sprite, scaled by nearest neighbour
// into the client area. What the window shows, and the presented picture, must be exactly that.
TEST_F(RenderFrameTest, TheWindowShowsThePaintersFrameScaledIntoTheClientArea) {
  ASSERT_TRUE(StartActive());
  LoadSamples();
  View()->ApplyKey(VK_RIGHT);
  ASSERT_EQ(View()->RenderFrame(), 1);
  const SpriteEntry& row = View()->m_sprites[1];
  const OverlayValues values{row.name, 48, 48, 12, 1, 12, 1, 30, "", false, true};

  Pixels frame = ExpectedFrame({}, {row.surface, 320 - 24, 240 - 24});
  ASSERT_EQ(frame.width, 640);
  {
    QImage image(reinterpret_cast<uchar*>(frame.values.data()), 640, 480, 640 * 4, QImage::Format_RGB32);
    const platform::gdi::Font* font = platform::gdi::Handles().FindFont(View()->m_font.m_hFont);
    ASSERT_NE(font, nullptr);
    QPainter painter(&image);
    painter.setFont(font->font);
    painter.setPen(Qt::white);
    for (const Text& text : OverlayTexts(values)) {
      painter.drawText(QPoint(text.x, text.y + font->metrics.ascent()), QString::fromStdString(text.text));
    }
  }
  EXPECT_TRUE(SameFrame(BackSurface(), frame));

  HWND window = Frame()->m_hWnd;
  QWidget* client = window->client;
  const int width = client->width();
  const int height = client->height();
  const QImage presented = platform::ddraw::PresentedPicture(window);
  ASSERT_EQ(presented.size(), QSize(width, height));
  const QPoint at = client->mapTo(client->window(), QPoint(0, 0));
  const QImage shown = QGuiApplication::primaryScreen()
                           ->grabWindow(client->window()->winId(), at.x(), at.y(), width, height)
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(width, height));
  int presentedDiffer = 0;
  int shownDiffer = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const QRgb want = 0xFF000000u | frame.At((2 * x + 1) * 640 / (2 * width), (2 * y + 1) * 480 / (2 * height));
      presentedDiffer += presented.pixel(x, y) != want;
      shownDiffer += shown.pixel(x, y) != want;
    }
  }
  EXPECT_EQ(presentedDiffer, 0);
  EXPECT_EQ(shownDiffer, 0);
}

}  // namespace
