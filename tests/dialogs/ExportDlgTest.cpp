// The export dialog and the E key through the real dialogs: the dialog shows and gives back the
// format, zoom and background, refuses a zoom outside 1 to 8, and E on a loaded set writes the file
// the save dialog names, which the platform's own reader then opens with every frame.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "dialogs/ExportDlg.h"
#include "platform/gdi/animation_export.h"
#include "platform/gdi/animation_file.h"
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

// Once the export dialog is gone: `steps` on the save dialog when it is the active modal window.
void WhenSaveDialogOpens(std::function<void(QFileDialog*)> steps) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, steps = std::move(steps)] {
    auto* save = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (save == nullptr || !save->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    steps(save);
  });
  poll->start(10);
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
      save->findChild<QLineEdit*>("fileNameEdit")->setText(target);
      save->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->click();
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

}  // namespace
}  // namespace test_dialogs
