// Sprite sheets sliced by a grid on the running program: each cell a frame, row by row, pixel for
// pixel the picture's part; trailing fully transparent cells left out; a sheet that is no whole
// number of cells, or larger than is read, refused with its sizes and the earlier set kept; a
// rewritten sheet sliced again,
// keeping the play list chosen for it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>

#include "tests/support/MessageBoxCapture.h"
#include "tests/support/PngBytes.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;

// Cells of 8 x 6, a margin of 1 and a spacing of 2: three across, two down, in a 30 x 16 picture.
constexpr SheetGrid kGrid{8, 6, 1, 2};

class SpriteSheetTest : public ViewerTest {
 protected:
  std::string PathOf(const char* name) const { return QDir(folder.path()).filePath(name).toStdString(); }

  // Cell i: a colour of its own with a half-transparent corner.
  QImage Cell(int i) const {
    QImage cell(8, 6, QImage::Format_ARGB32);
    cell.fill(qRgba(40 * i + 20, 200 - 30 * i, 90, 255));
    cell.setPixel(0, 0, qRgba(255, 255, 255, 128));
    return cell;
  }
  // The sheet of the grid's cells at their places, those from `filled` on fully transparent, the
  // gutters opaque grey; renamed into place, as a program saves.
  void WriteSheet(const char* name, int filled, int across = 3, int down = 2) const {
    QImage sheet(2 + across * 8 + (across - 1) * 2, 2 + down * 6 + (down - 1) * 2, QImage::Format_ARGB32);
    sheet.fill(qRgba(128, 128, 128, 255));
    QPainter painter(&sheet);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < across * down; ++i) {
      QImage cell = Cell(i);
      if (i >= filled) cell.fill(Qt::transparent);
      painter.drawImage(1 + (i % across) * 10, 1 + (i / across) * 8, cell);
    }
    painter.end();
    ASSERT_TRUE(sheet.save(QString::fromStdString(PathOf(name) + ".tmp.png"), "PNG"));
    ASSERT_EQ(std::rename((PathOf(name) + ".tmp.png").c_str(), PathOf(name).c_str()), 0);
  }
  // The cell as a frame file of its own gives it.
  Pixels CellAsFile(int i) {
    const std::string path = QDir(reference.path()).filePath("cell.png").toStdString();
    EXPECT_TRUE(Cell(i).save(QString::fromStdString(path), "PNG"));
    CSurfaceLoader loader;
    LPDIRECTDRAWSURFACE surface = loader.LoadSurface(Frame()->m_screen.GetDirectDraw(), path.c_str());
    Pixels pixels = Read(surface);
    if (surface != nullptr) surface->Release();
    return pixels;
  }

  QTemporaryDir folder;
  QTemporaryDir reference;
};

TEST_F(SpriteSheetTest, EachCellIsAFrameRowByRowAndTrailingEmptyCellsAreLeftOut) {
  WriteSheet("walk.png", 4);
  ASSERT_TRUE(StartActive());
  View()->m_sheetGrid = kGrid;
  View()->OpenFilesAndFolders({PathOf("walk.png")}, SubFolders::Left);
  CVantoView& view = *View();
  ASSERT_EQ(view.m_fileCount, 4);
  EXPECT_EQ(view.m_playList.count, 4);
  for (int i = 0; i < 4; ++i) {
    const SpriteEntry& row = view.m_sprites[i];
    EXPECT_EQ(row.name, PathOf("walk.png"));
    EXPECT_EQ(row.source.kind, FrameSourceKind::SheetCell);
    EXPECT_EQ(row.source.cell.left, 1 + (i % 3) * 10) << i;
    EXPECT_EQ(row.source.cell.top, 1 + (i / 3) * 8) << i;
    EXPECT_EQ(row.width, 8);
    EXPECT_EQ(row.height, 6);
    EXPECT_EQ(row.duration, 0);
    EXPECT_EQ(row.index, i);
    EXPECT_EQ(Read(row.surface).values, CellAsFile(i).values) << "cell " << i;
  }
  EXPECT_EQ(LiveDirectDrawSurfaces(), 4 + kScreenSurfaces);
}

TEST_F(SpriteSheetTest, AnEmptyCellBeforeAFilledOneStays) {
  WriteSheet("gap.png", 6);
  ASSERT_TRUE(StartActive());
  View()->m_sheetGrid = kGrid;
  View()->OpenFilesAndFolders({PathOf("gap.png")}, SubFolders::Left);
  EXPECT_EQ(View()->m_fileCount, 6);
}

TEST_F(SpriteSheetTest, ASheetThatIsNoWholeNumberOfCellsIsRefusedAndTheEarlierSetStays) {
  WriteSheet("odd.png", 6);
  ASSERT_TRUE(StartActive());
  LoadSamples(2);
  const std::vector<std::string> before = LoadedNames();
  View()->m_sheetGrid = SheetGrid{8, 6, 1, 3};
  MessageBoxCapture boxes;
  View()->OpenFilesAndFolders({PathOf("odd.png")}, SubFolders::Left);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("그림 30x16은(는) 8x6 칸(여백 1, 간격 3)", 0), 0u) << boxes[0].text;
  EXPECT_EQ(LoadedNames(), before);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 2 + kScreenSurfaces);
}

TEST_F(SpriteSheetTest, ASheetLargerThanIsReadIsRefusedAndTheEarlierSetStays) {
  // Its header alone: 30000 x 15000, a whole number of 10000 x 5000 cells, none of which would load.
  const png_bytes::Bytes png = png_bytes::PngStart(30000, 15000);
  std::ofstream(PathOf("huge.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  ASSERT_TRUE(StartActive());
  LoadSamples(2);
  const std::vector<std::string> before = LoadedNames();
  View()->m_sheetGrid = SheetGrid{10000, 5000, 0, 0};
  MessageBoxCapture boxes;
  View()->OpenFilesAndFolders({PathOf("huge.png")}, SubFolders::Left);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, PathOf("huge.png") + " 의 그림은 30000 x 15000 이라 너무 커서 읽을 수 없습니다. 읽을 수 있는 "
                                                "가장 큰 그림은 16384 x 16384 입니다.");
  EXPECT_EQ(LoadedNames(), before);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 2 + kScreenSurfaces);
}

TEST_F(SpriteSheetTest, ARewrittenSheetIsSlicedAgainByItsGrid) {
  WriteSheet("live.png", 3);
  ASSERT_TRUE(StartActive());
  View()->m_sheetGrid = kGrid;
  View()->OpenFilesAndFolders({PathOf("live.png")}, SubFolders::Left);
  CVantoView& view = *View();
  ASSERT_EQ(view.m_fileCount, 3);
  view.m_sheetGrid = SheetGrid{};  // the set keeps the grid it was sliced by
  view.ApplyKey(VK_RIGHT);
  WriteSheet("live.png", 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.RenderFrame() == 1 && view.m_fileCount == 5; }, 10000));
  EXPECT_EQ(view.m_playList.cursor, 1);
  EXPECT_EQ(view.m_sprites[4].source.kind, FrameSourceKind::SheetCell);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 5 + kScreenSurfaces);
}

// The play list chosen in the frame edit dialog keeps the cells it had by their numbers, less those
// the rewritten sheet no longer has.
TEST_F(SpriteSheetTest, ARewrittenSheetKeepsTheChosenPlayListByItsCells) {
  WriteSheet("live.png", 5);
  ASSERT_TRUE(StartActive());
  View()->m_sheetGrid = kGrid;
  View()->OpenFilesAndFolders({PathOf("live.png")}, SubFolders::Left);
  CVantoView& view = *View();
  ASSERT_EQ(view.m_fileCount, 5);
  view.m_playList.count = 3;  // as the dialog's confirmation leaves it
  view.m_playList.entries[0] = 1;
  view.m_playList.entries[1] = 3;
  view.m_playList.entries[2] = 4;
  WriteSheet("live.png", 4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.RenderFrame() == 1 && view.m_fileCount == 4; }, 10000));
  EXPECT_EQ(std::vector<LONG>(view.m_playList.entries, view.m_playList.entries + view.m_playList.count),
            (std::vector<LONG>{1, 3}));
  EXPECT_EQ(LiveDirectDrawSurfaces(), 4 + kScreenSurfaces);
}

}  // namespace
