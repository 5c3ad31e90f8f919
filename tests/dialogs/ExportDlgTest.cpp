// The export dialog and the E key through the real dialogs: the dialog shows and gives back the
// format, zoom and background, refuses a zoom outside 1 to 8, and E on a loaded set writes the file
// the save dialog names, which the platform's own reader then opens with every frame; a refused name
// is said in a box naming it, and the progress window's cancel leaves nothing written.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include "dialogs/ExportDlg.h"
#include "platform/gdi/animation_export.h"
#include "platform/gdi/animation_file.h"
#include "platform/framework/internal/framework_testing.h"
#include "res/resource.h"
#include "tests/dialogs/DialogCommands.h"

namespace test_dialogs {
namespace {

using ExportDlgTest = DialogCommandTest;

int CurrentRow(QWidget* dialog, int id) {
  const QList<QListWidgetItem*> selected = Control<QListWidget>(dialog, id)->selectedItems();
  return selected.size() == 1 ? Control<QListWidget>(dialog, id)->row(selected.front()) : -1;
}

TEST_F(ExportDlgTest, ShowsTheMembersAndGivesBackWhatIsChosen) {
  CExportDlg dialog;
  dialog.m_format = 2;
  dialog.m_zoom = 3;
  dialog.m_flattened = 1;
  test_modal::WhenModalOpens([](QWidget* window) {
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("내보내기"));
    auto* formats = Control<QListWidget>(window, IDC_EXPORT_FORMAT);
    ASSERT_EQ(formats->count(), 5);
    EXPECT_EQ(formats->item(0)->text(), "GIF");
    EXPECT_EQ(CurrentRow(window, IDC_EXPORT_FORMAT), 2);
    EXPECT_EQ(Control<QLineEdit>(window, IDC_EXPORT_ZOOM)->text(), "3");
    EXPECT_EQ(CurrentRow(window, IDC_EXPORT_BACKGROUND), 1);
    ClickRow(formats, 4);
    ClickRow(Control<QListWidget>(window, IDC_EXPORT_BACKGROUND), 0);
    Control<QLineEdit>(window, IDC_EXPORT_ZOOM)->setText("8");
    Click(window, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_format, 4);
  EXPECT_EQ(ExportFormats()[4].format, static_cast<UINT>(AEF_FRAMES));
  EXPECT_EQ(dialog.m_zoom, 8);
  EXPECT_EQ(dialog.m_flattened, 0);
}

TEST_F(ExportDlgTest, RefusesAZoomOutsideOneToEight) {
  for (const char* zoom : {"0", "9"}) {
    boxes.clear();
    CExportDlg dialog;
    test_modal::WhenModalOpens([zoom](QWidget* window) {
      Control<QLineEdit>(window, IDC_EXPORT_ZOOM)->setText(zoom);
      Click(window, IDOK);
      EXPECT_TRUE(window->isVisible()) << zoom;
      Click(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u) << zoom;
    EXPECT_EQ(boxes[0].text, "Please enter an integer between 1 and 8.");
  }
}

// `steps` on the next window of this kind once it is the active modal window, however many modal
// runs come and go before it (so it can be arranged before the dialog ahead of it closes).
template <typename Window>
void WhenModalOfKindOpens(std::function<void(Window*)> steps, std::function<bool(Window*)> meant = nullptr) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, steps = std::move(steps), meant = std::move(meant)] {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (window == nullptr || !window->isVisible() || (meant && !meant(window))) return;
    poll->stop();
    poll->deleteLater();
    steps(window);
  });
  poll->start(0);  // every pass of the loop: the progress window pumps only once a frame
}

void WhenSaveDialogOpens(std::function<void(QFileDialog*)> steps) { WhenModalOfKindOpens<QFileDialog>(std::move(steps)); }

void TypeAndSave(QFileDialog* save, const QString& name) {
  save->findChild<QLineEdit*>("fileNameEdit")->setText(name);
  save->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->click();
}

struct EndToEndCase {
  const char* name;
  int formatRow;
  const char* fileName;
};

void PrintTo(const EndToEndCase& c, std::ostream* out) { *out << c.name; }

class ExportKeyTest : public DialogCommandTest, public ::testing::WithParamInterface<EndToEndCase> {
 protected:
  // Three 4 x 3 frames of their own colours, loaded as the set.
  void LoadFrames() {
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
      QImage frame(4, 3, QImage::Format_ARGB32);
      frame.fill(qRgb(80 * i, 40, 200));
      names.push_back(QDir(folder.path()).filePath(QString("f%1.png").arg(i)).toStdString());
      ASSERT_TRUE(frame.save(QString::fromStdString(names.back()), "PNG"));
    }
    view->OpenFilesAndFolders(names, SubFolders::Left);
    ASSERT_EQ(view->m_fileCount, 3);
  }

  QTemporaryDir folder;
};

// E, the format's row and zoom 2, the name typed in the save dialog: the file is there with every frame.
TEST_P(ExportKeyTest, WritesTheFileTheSaveDialogNames) {
  const EndToEndCase& c = GetParam();
  LoadFrames();
  const QString target = QDir(folder.path()).filePath(c.fileName);
  test_modal::WhenModalOpens([&](QWidget* window) {
    ClickRow(Control<QListWidget>(window, IDC_EXPORT_FORMAT), c.formatRow);
    Control<QLineEdit>(window, IDC_EXPORT_ZOOM)->setText("2");
    WhenSaveDialogOpens([&](QFileDialog* save) {
      EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
      TypeAndSave(save, target);
    });
    Click(window, IDOK);
  });
  view->ApplyViewKey('E');
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
  ASSERT_TRUE(QFileInfo::exists(target));
  ANIMATIONINFO info;
  BOOL still = FALSE;
  std::string reason;
  HANIMATION animation = OpenAnimationFile(target.toUtf8().constData(), 100, &info, &still, &reason);
  ASSERT_NE(animation, nullptr) << reason;
  EXPECT_EQ(info.frames, 3u);
  EXPECT_EQ(info.width, 8);
  EXPECT_EQ(info.height, 6);
  CloseAnimationFile(animation);
}

INSTANTIATE_TEST_SUITE_P(Table, ExportKeyTest,
                         ::testing::Values(EndToEndCase{"Gif", 0, "out.gif"}, EndToEndCase{"WebP", 1, "out.webp"},
                                           EndToEndCase{"Apng", 2, "out.png"}),
                         [](const ::testing::TestParamInfo<EndToEndCase>& info) { return std::string(info.param.name); });

TEST_F(ExportKeyTest, CancellingTheSaveDialogWritesNothing) {
  LoadFrames();
  test_modal::WhenModalOpens([&](QWidget* window) {
    WhenSaveDialogOpens([](QFileDialog* save) { save->reject(); });
    Click(window, IDOK);
  });
  view->ApplyViewKey('E');
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
  EXPECT_TRUE(boxes.empty());
}

// A name the writers refuse (a FIFO, which the save dialog offers to replace): the box names the file.
TEST_F(ExportKeyTest, ARefusedNameIsSaidInABoxNamingTheFile) {
  LoadFrames();
  const QString fifo = QDir(folder.path()).filePath("pipe.gif");
  ASSERT_EQ(mkfifo(fifo.toUtf8().constData(), 0600), 0);
  test_modal::WhenModalOpens([&](QWidget* window) {
    WhenSaveDialogOpens([&](QFileDialog* save) {
      WhenModalOfKindOpens<QMessageBox>([](QMessageBox* replace) { replace->button(QMessageBox::Yes)->click(); });
      TypeAndSave(save, fifo);
    });
    Click(window, IDOK);
  });
  view->ApplyViewKey('E');
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("cannot export to " + fifo.toStdString() + ": ", 0), 0u) << boxes[0].text;
  EXPECT_EQ(boxes[0].caption, "내보내기");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
}

// The progress window shown at once: its cancel button stops the export, which leaves no file and
// says nothing.
TEST_F(ExportKeyTest, TheProgressWindowsCancelLeavesNoFile) {
  LoadFrames();
  platform::testing::SetProgressWindowDelay(0);
  const QString target = QDir(folder.path()).filePath("out.gif");
  bool pressed = false;
  test_modal::WhenModalOpens([&](QWidget* window) {
    WhenSaveDialogOpens([&](QFileDialog* save) {
      WhenModalOfKindOpens<QDialog>(
          [&](QDialog* progress) {
            EXPECT_EQ(progress->windowTitle(), QString::fromUtf8("내보내기"));
            auto* cancel = progress->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), QString::fromUtf8("취소"));
            cancel->click();
            pressed = true;
          },
          [](QDialog* d) { return d->findChild<QProgressBar*>() != nullptr; });
      TypeAndSave(save, target);
    });
    Click(window, IDOK);
  });
  view->ApplyViewKey('E');
  platform::testing::SetProgressWindowDelay(std::nullopt);
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace test_dialogs
