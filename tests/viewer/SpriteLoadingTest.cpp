// The open command on the running program: the bundled samples through the real file dialog, the
// byte-wise order, what a cancel and a refused selection leave, files that can't be loaded, the
// earlier set's surfaces, the keys and the screen reset.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "res/resource.h"
#include "tests/platform/framework/FileDialogDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;
using test_app::ViewWidget;

// Loads sets of bitmaps into the running program, either through the real file dialog (Open and
// OpenAllListed) or straight into the view with LoadNames and LoadSamples. Afterwards the tests
// read back what a load may touch: the sprite rows, the play list, the loaded and animating flags,
// and the number of live DirectDraw surfaces. That number is one surface per bitmap that could be
// read plus kScreenSurfaces, so both a leaked and a missing surface show up. Tests that use the
// dialog set the current folder first, since that is the folder it lists.
class SpriteLoadingTest : public ViewerTest {
 protected:
  // Runs the open command with `steps` driving its file dialog.
  void Open(std::function<void(QFileDialog*)> steps) {
    // The steps are registered before the command is sent, because the dialog runs modally inside
    // SendMessage, which comes back only once the dialog is closed. The steps must therefore end
    // by pressing Open or by rejecting the dialog.
    file_dialog_driver::WhenModalOpens([steps = std::move(steps)](QWidget* modal) {
      QFileDialog* dialog = file_dialog_driver::AsFileDialog(modal);
      // A failed assertion here leaves only the lambda, before the steps can use a null dialog.
      ASSERT_NE(dialog, nullptr);
      steps(dialog);
    });
    Frame()->SendMessage(WM_COMMAND, ID_FILE_LOAD);
  }

  // `count` must be the number of files that the current folder lists, links included.
  void OpenAllListed(int count) {
    Open([count](QFileDialog* dialog) {
      file_dialog_driver::SelectAllListed(dialog, count);
      file_dialog_driver::PressOpen(dialog);
    });
  }

  // The copies have the same picture under different names, so tests can tell rows apart only by
  // name. QFile::copy doesn't overwrite, so a name used twice in one folder fails the assertion.
  void CopySample(const QTemporaryDir& folder, const char* name) {
    ASSERT_TRUE(QFile::copy(QString::fromStdString(SamplePath(1)), folder.filePath(name)));
  }
};

TEST_F(SpriteLoadingTest, TheBundledSamplesLoadThroughTheFileDialogSortedAndPausedOnTheFirstFrame) {
  QDir::setCurrent(QString::fromStdString(test_paths::SourceDir() + "/samples"));
  ASSERT_TRUE(StartActive());
  // A value other than the 30 that a reset sets, so the check below shows that a load keeps the
  // user's delay.
  View()->m_frameDelay = 120;
  OpenAllListed(12);
  CVantoView& view = *View();
  ASSERT_EQ(view.m_fileCount, 12);
  // Rows count from 0 and samples from 1, so row 0 holds sample 1 and row 11 holds sample 12.
  for (int i = 0; i < 12; ++i) {
    const SpriteEntry& row = view.m_sprites[i];
    EXPECT_EQ(row.name, SamplePath(i + 1));
    EXPECT_EQ(row.index, i);
    EXPECT_NE(row.surface, nullptr);
    EXPECT_EQ(row.width, 48);
    EXPECT_EQ(row.height, 48);
    EXPECT_EQ(view.m_playList.entries[i], i);
  }
  EXPECT_EQ(view.m_playList.count, 12);
  EXPECT_EQ(view.m_playList.cursor, 0);
  EXPECT_EQ(view.m_loaded, 1);
  EXPECT_EQ(view.m_animating, 0);
  EXPECT_EQ(view.m_frameDelay, 120);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 12 + kScreenSurfaces);
  // The first frame is centred in the next tick.
  ASSERT_EQ(view.RenderFrame(), 1);
  const Pixels back = BackSurface();
  const Pixels first = Read(view.m_sprites[0].surface);
  // A 48 by 48 frame centred on 320, 240 has its top left corner at 320 - 24 = 296 and 240 - 24 =
  // 216.
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) ASSERT_EQ(back.At(296 + x, 216 + y), first.At(x, y)) << x << ", " << y;
  }
}

TEST_F(SpriteLoadingTest, NamesSortByteWiseCaseFirstDigitByDigitAndHighBytesLast) {
  ASSERT_TRUE(StartActive());
  struct Case {
    std::vector<std::string> chosen;
    std::vector<std::string> sorted;
  };
  // The order is that of unsigned bytes: 'A' (0x41) comes before 'a' (0x61), and the first UTF-8
  // byte of '가' (0xEA) comes after '~' (0x7E), where a signed comparison would put it first.
  // frame1.bmp precedes frame10.bmp because '.' (0x2E) is below '0' (0x30), and frame10.bmp
  // precedes frame2.bmp because '1' is below '2'. A name that is a prefix of another comes first.
  const Case cases[] = {
      {{"/f/b.bmp", "/f/A.bmp", "/f/a.bmp"}, {"/f/A.bmp", "/f/a.bmp", "/f/b.bmp"}},
      {{"/f/frame10.bmp", "/f/frame2.bmp", "/f/frame1.bmp"}, {"/f/frame1.bmp", "/f/frame10.bmp", "/f/frame2.bmp"}},
      {{"/f/가.bmp", "/f/z.bmp", "/f/Z.bmp", "/f/~.bmp"}, {"/f/Z.bmp", "/f/z.bmp", "/f/~.bmp", "/f/가.bmp"}},
      {{"/f/ab", "/f/a"}, {"/f/a", "/f/ab"}},
      {{"/f/only.bmp"}, {"/f/only.bmp"}},
  };
  for (const Case& c : cases) {
    LoadNames(c.chosen);
    EXPECT_EQ(LoadedNames(), c.sorted);
    // The index is the row's place after sorting, not the place in which the name was chosen.
    for (int i = 0; i < View()->m_fileCount; ++i) EXPECT_EQ(View()->m_sprites[i].index, i);
  }
}

TEST_F(SpriteLoadingTest, TypedNamesComeBackAsFullPathsInByteOrder) {
  QTemporaryDir folder;
  for (const char* name : {"b.bmp", "A.bmp", "a.bmp"}) CopySample(folder, name);
  QDir::setCurrent(folder.path());
  ASSERT_TRUE(StartActive());
  Open([](QFileDialog* dialog) {
    ASSERT_TRUE(file_dialog_driver::WaitForListing(dialog, 3));
    // Typed out of order and without a folder, so both the sorting and the completion to full
    // paths are seen.
    file_dialog_driver::TypeNames(dialog, {"b.bmp", "A.bmp", "a.bmp"});
    file_dialog_driver::PressOpen(dialog);
  });
  const std::string dir = QDir(folder.path()).absolutePath().toStdString();
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{dir + "/A.bmp", dir + "/a.bmp", dir + "/b.bmp"}));
}

// Held frames, a3 a hard link to a2 and a4 a symlink to it, are frames of their own; a name typed twice
// is still one entry of the folder.
TEST_F(SpriteLoadingTest, EveryNameChosenIsAFrameAndANameTypedTwiceIsOne) {
  QTemporaryDir folder;
  for (const char* name : {"a1.bmp", "a2.bmp", "a5.bmp"}) CopySample(folder, name);
  std::filesystem::create_hard_link(folder.filePath("a2.bmp").toStdString(), folder.filePath("a3.bmp").toStdString());
  // The target is relative and is resolved from the link's own folder, so it names the a2.bmp
  // beside it.
  std::filesystem::create_symlink("a2.bmp", folder.filePath("a4.bmp").toStdString());
  QDir::setCurrent(folder.path());
  ASSERT_TRUE(StartActive());
  const std::string dir = QDir(folder.path()).absolutePath().toStdString() + "/";
  OpenAllListed(5);
  EXPECT_EQ(LoadedNames(),
            (std::vector<std::string>{dir + "a1.bmp", dir + "a2.bmp", dir + "a3.bmp", dir + "a4.bmp", dir + "a5.bmp"}));
  EXPECT_EQ(View()->m_fileCount, 5);
  Open([](QFileDialog* dialog) {
    ASSERT_TRUE(file_dialog_driver::WaitForListing(dialog, 5));
    // Three typed names give two rows: the second a4.bmp is dropped, and a3.bmp sorts ahead
    // although it was typed later.
    file_dialog_driver::TypeNames(dialog, {"a4.bmp", "a3.bmp", "a4.bmp"});
    file_dialog_driver::PressOpen(dialog);
  });
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{dir + "a3.bmp", dir + "a4.bmp"}));
}

TEST_F(SpriteLoadingTest, CancellingLeavesARunningAnimationRunningWithItsFrames) {
  ASSERT_TRUE(StartActive());
  LoadSamples(3);
  View()->ApplyKey(VK_SPACE);
  // The last frame instead of the first: a load sets the cursor to 0, so a cancel that reloaded
  // anything would show here.
  View()->m_playList.cursor = 2;
  Open([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(View()->m_animating, 1);
  EXPECT_EQ(View()->m_playList.cursor, 2);
  EXPECT_EQ(View()->m_fileCount, 3);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{SamplePath(1), SamplePath(2), SamplePath(3)}));
  EXPECT_EQ(LiveDirectDrawSurfaces(), 3 + kScreenSurfaces);
}

TEST_F(SpriteLoadingTest, MoreThanAHundredFilesAreRefusedWithAMessageAndChangeNothing) {
  QTemporaryDir folder;
  // The numbers are padded to three digits, f000.bmp to f100.bmp, which makes 101 files, one above
  // the limit.
  for (int i = 0; i < 101; ++i) CopySample(folder, QString("f%1.bmp").arg(i, 3, 10, QChar('0')).toUtf8().constData());
  QDir::setCurrent(folder.path());
  // Must exist before the command runs, so that the message is recorded instead of opening a real
  // box that waits for an answer.
  MessageBoxCapture boxes;
  ASSERT_TRUE(StartActive());
  LoadSamples(3);
  View()->ApplyKey(VK_SPACE);
  OpenAllListed(101);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "화일은 한 번에 100개까지 열 수 있습니다. 100개 이하로 골라 주십시오.");
  EXPECT_EQ(boxes[0].caption, "화일열기");
  EXPECT_EQ(boxes[0].owner, View()->m_hWnd);
  EXPECT_EQ(View()->m_fileCount, 3);
  EXPECT_EQ(View()->m_animating, 1);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{SamplePath(1), SamplePath(2), SamplePath(3)}));
  // The first row past the three samples: a name here would mean that the refused set had been
  // partly written before the count was checked.
  EXPECT_TRUE(View()->m_sprites[3].name.empty());
  EXPECT_EQ(LiveDirectDrawSurfaces(), 3 + kScreenSurfaces);
}

// The other side of the limit: exactly 100 files fill rows 0 to 99.
TEST_F(SpriteLoadingTest, AHundredFilesAreStillTaken) {
  QTemporaryDir folder;
  for (int i = 0; i < 100; ++i) CopySample(folder, QString("f%1.bmp").arg(i, 3, 10, QChar('0')).toUtf8().constData());
  QDir::setCurrent(folder.path());
  ASSERT_TRUE(StartActive());
  OpenAllListed(100);
  EXPECT_EQ(View()->m_fileCount, 100);
  EXPECT_EQ(View()->m_playList.count, 100);
  EXPECT_EQ(View()->m_sprites[99].name, QDir(folder.path()).absoluteFilePath("f099.bmp").toStdString());
  EXPECT_EQ(LiveDirectDrawSurfaces(), 100 + kScreenSurfaces);
}

TEST_F(SpriteLoadingTest, AFileThatIsNoBitmapOrIsGoneByLoadingKeepsItsRowWithSizeZero) {
  QTemporaryDir folder;
  CopySample(folder, "a.bmp");
  std::ofstream(folder.filePath("b.bmp").toStdString()) << "not a bitmap";
  CopySample(folder, "c.bmp");
  ASSERT_TRUE(StartActive());
  const std::string dir = QDir(folder.path()).absolutePath().toStdString();
  const std::string gone = dir + "/c.bmp";
  QFile::remove(QString::fromStdString(gone));  // removed after the dialog, before the load
  LoadNames({dir + "/a.bmp", dir + "/b.bmp", gone});
  ASSERT_EQ(View()->m_fileCount, 3);
  EXPECT_NE(View()->m_sprites[0].surface, nullptr);
  // Both kinds of failure look the same afterwards: the row keeps its name, index and place in the
  // play list, and only the surface is absent. Code that walks the rows must therefore expect a
  // null surface.
  for (int i : {1, 2}) {
    const SpriteEntry& row = View()->m_sprites[i];
    EXPECT_EQ(row.surface, nullptr) << i;
    EXPECT_EQ(row.width, 0) << i;
    EXPECT_EQ(row.height, 0) << i;
    EXPECT_EQ(row.index, i);
    EXPECT_EQ(View()->m_playList.entries[i], i);
  }
  EXPECT_EQ(View()->m_playList.count, 3);
  EXPECT_EQ(View()->m_loaded, 1);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 1 + kScreenSurfaces);
  // Stepping onto such a row and drawing it blits nothing.
  View()->ApplyKey(VK_RIGHT);
  ASSERT_EQ(View()->RenderFrame(), 1);
  // The area surrounds the middle of the screen, where a 48 by 48 frame would light pixels from
  // 296, 216 on.
  EXPECT_EQ(Lit(BackSurface(), 160, 170, 480, 450), 0);
}

TEST_F(SpriteLoadingTest, ASmallerSetAfterALargerOneReleasesTheEarlierSurfacesEachOnce) {
  ASSERT_TRUE(StartActive());
  LoadSamples(8);
  ASSERT_EQ(LiveDirectDrawSurfaces(), 8 + kScreenSurfaces);
  LoadNames({SamplePath(9), SamplePath(10), SamplePath(11), SamplePath(12), SamplePath(1)});
  // The count falls from 8 to 5; surfaces kept from the earlier set would leave up to 13.
  EXPECT_EQ(LiveDirectDrawSurfaces(), 5 + kScreenSurfaces);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{SamplePath(1), SamplePath(9), SamplePath(10), SamplePath(11),
                                               SamplePath(12)}));
  EXPECT_EQ(View()->m_playList.count, 5);
  // Rows 5 to 7 lie past the new set. Their names and surfaces are cleared but their index and
  // size are stale, so m_fileCount, not the contents of a row, tells which rows are in use.
  for (int i = 5; i < 8; ++i) {
    const SpriteEntry& row = View()->m_sprites[i];
    EXPECT_TRUE(row.name.empty()) << i;
    EXPECT_EQ(row.surface, nullptr) << i;
    EXPECT_EQ(row.index, i);  // left as the larger set had it, shown nowhere
    EXPECT_EQ(row.width, 48);
  }
}

TEST_F(SpriteLoadingTest, SpacePausesAndResumesAndTheArrowsStepWithWrapAroundWhilePaused) {
  ASSERT_TRUE(StartActive());
  LoadSamples(3);
  QWidget* view = ViewWidget();
  ASSERT_EQ(QApplication::focusWidget(), view);
  std::vector<LONG> cursors;
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Space, Qt::Key_Left,
                      Qt::Key_Right, Qt::Key_Space, Qt::Key_Left}) {
    QTest::keyClick(view, key);
    cursors.push_back(View()->m_playList.cursor * 10 + View()->m_animating);
  }
  // cursor * 10 + running
  EXPECT_EQ(cursors, (std::vector<LONG>{10, 20, 0, 20, 21, 21, 21, 20, 10}));
}

TEST_F(SpriteLoadingTest, TheScreenResetReleasesEverythingAndStartsOverEmpty) {
  ASSERT_TRUE(StartActive());
  LoadSamples();
  View()->ApplyKey(VK_SPACE);
  // Set away from 30, as the animation is started above, so that the reset has something to undo
  // in each.
  View()->m_frameDelay = 500;
  Frame()->SendMessage(WM_COMMAND, ID_FUNC_RESET);
  EXPECT_EQ(LiveDirectDrawSurfaces(), kScreenSurfaces);
  EXPECT_EQ(View()->m_loaded, 0);
  EXPECT_EQ(View()->m_animating, 0);
  EXPECT_EQ(View()->m_fileCount, 0);
  EXPECT_EQ(View()->m_frameDelay, 30);
  EXPECT_EQ(View()->m_playList.count, 0);
  EXPECT_NE(View()->m_font.m_hFont, nullptr);  // the font stays
  ASSERT_EQ(View()->RenderFrame(), 1);
  // Default overlay values with no sprite stand for the empty screen, so the whole frame is
  // compared and not just the fields.
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(OverlayValues{}))));
}

// The folder and 40 names of 100 characters need more than the 4000 bytes of the dialog's buffer:
// nothing changes, as on a cancel, but the user is told why.
TEST_F(SpriteLoadingTest, ASelectionTooLongForTheBufferChangesNothingAndSaysSo) {
  QTemporaryDir folder;
  for (int i = 0; i < 40; ++i) {
    // Each file name has 3 + 97 + 4 = 104 bytes, so 40 of them take 4160 even without the folder.
    // With 40 files the limit of 100 isn't reached, and the message can only come from the length.
    CopySample(folder, (QString("%1").arg(i, 3, 10, QChar('0')) + QString(97, 'n') + ".bmp").toUtf8().constData());
  }
  QDir::setCurrent(folder.path());
  MessageBoxCapture boxes;
  ASSERT_TRUE(StartActive());
  LoadSamples(3);
  OpenAllListed(40);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "고른 화일들의 이름이 너무 길어 한 번에 열 수 없습니다. 화일을 더 적게 골라 주십시오.");
  EXPECT_EQ(boxes[0].caption, "화일열기");
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{SamplePath(1), SamplePath(2), SamplePath(3)}));
  EXPECT_EQ(LiveDirectDrawSurfaces(), 3 + kScreenSurfaces);
}

}  // namespace
