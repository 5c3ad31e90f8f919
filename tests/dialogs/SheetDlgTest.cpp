// The S key's sprite sheet dialog through the real dialog, on a one-picture set: it starts with the
// grid guessed from the picture's transparent gutters, Enter slices the picture by what it shows, a
// grid that does not fit is refused with the sizes and the picture stays; on a set of more than one
// picture the key does nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "res/resource.h"
#include "tests/dialogs/DialogCommands.h"
#include "tests/support/test_paths.h"

namespace test_dialogs {
namespace {

class SheetDlgTest : public DialogCommandTest {
 protected:
  // Three across, two down, cells of 10 x 8 holding a 6 x 4 sprite each, on transparent gutters; the
  // last cell empty.
  std::string WriteSheet() const {
    QImage sheet(30, 16, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int i = 0; i < 5; ++i) {
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) sheet.setPixel((i % 3) * 10 + 2 + x, (i / 3) * 8 + 2 + y, qRgb(50 * i, 90, 200));
      }
    }
    const std::string path = QDir(folder.path()).filePath("sheet.png").toStdString();
    EXPECT_TRUE(sheet.save(QString::fromStdString(path), "PNG"));
    return path;
  }

  // The S key, with `steps` in the dialog it opens.
  void PressS(std::function<void(QWidget*)> steps) {
    test_modal::WhenModalOpens(std::move(steps));
    view->ApplyViewKey('S');
  }

  QTemporaryDir folder;
};

TEST_F(SheetDlgTest, StartsWithTheGuessAndEnterSlicesThePicture) {
  const std::string sheet = WriteSheet();
  view->OpenFilesAndFolders({sheet}, SubFolders::Left);
  ASSERT_EQ(view->m_fileCount, 1);
  PressS([](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("스프라이트 시트"));
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_SHEET_CELL_WIDTH)->text(), "10");
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_SHEET_CELL_HEIGHT)->text(), "8");
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_SHEET_MARGIN)->text(), "0");
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_SHEET_SPACING)->text(), "0");
    Press(Qt::Key_Return);
  });
  ASSERT_EQ(view->m_fileCount, 5);  // the empty last cell left out
  for (int i = 0; i < 5; ++i) {
    const SpriteEntry& row = view->m_sprites[i];
    EXPECT_EQ(row.name, sheet);
    EXPECT_EQ(row.source.kind, FrameSourceKind::SheetCell);
    EXPECT_EQ(row.source.cell.left, (i % 3) * 10) << i;
    EXPECT_EQ(row.source.cell.top, (i / 3) * 8) << i;
    EXPECT_EQ(row.width, 10);
    EXPECT_EQ(row.height, 8);
  }
  EXPECT_EQ(view->m_playList.count, 5);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SheetDlgTest, AGridThatDoesNotFitIsRefusedAndThePictureStays) {
  const std::string sheet = WriteSheet();
  view->OpenFilesAndFolders({sheet}, SubFolders::Left);
  PressS([](QWidget* dialog) {
    auto* width = Control<QLineEdit>(dialog, IDC_SHEET_CELL_WIDTH);
    width->selectAll();
    QTest::keyClicks(width, "7");
    Press(Qt::Key_Return);
  });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("그림 30x16은(는) 7x8 칸(여백 0, 간격 0)", 0), 0u) << boxes[0].text;
  ASSERT_EQ(view->m_fileCount, 1);
  EXPECT_EQ(view->m_sprites[0].source.kind, FrameSourceKind::WholeFile);
  EXPECT_NE(view->m_sprites[0].surface, nullptr);
}

TEST_F(SheetDlgTest, OnASetOfMoreThanOnePictureTheKeyDoesNothing) {
  const std::string sample = test_paths::SourceDir() + "/samples/frame01.bmp";
  view->OpenFilesAndFolders({WriteSheet(), sample}, SubFolders::Left);
  ASSERT_EQ(view->m_fileCount, 2);
  bool opened = false;
  QTimer::singleShot(300, [&opened] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = true;
      modal->done(-2);
    }
  });
  view->ApplyViewKey('S');
  QTest::qWait(400);
  EXPECT_FALSE(opened);
  EXPECT_EQ(view->m_fileCount, 2);
}

}  // namespace
}  // namespace test_dialogs
