// CFileDialog on the real widget dialog: settings from m_ofn, the packed selection and its walk,
// the buffer limit, a typed missing name, the filters, and the save form with its replace question.
#include "platform/framework/dialogs/file_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/framework/FileDialogDriver.h"

namespace {

using namespace file_dialog_driver;

// Runs the file dialog in a temporary folder of known files and compares what it returns with what
// was chosen. Handlers are queued before DoModal, act on the open Qt dialog by typing names or
// pressing its buttons, and end it. The answer is then read from the caller's buffer or by walking
// the paths, so buffer and folder have to outlive the dialog. The working folder of the whole
// process is changed for the duration of a test and put back afterwards.
class FileDialogTest : public ::testing::Test {
 protected:
  // Four names match *.bmp and README has no dot, so the tests wait for 4 rows under the first
  // filter and 5 under the second. The old folder is saved before the switch, which makes the
  // relative initial folders of the tests mean this one.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"c.bmp", "a.bmp", "b.bmp", "frame.bmp", "README"}) {
      QFile file(folder.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("x");
    }
    previousFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
  }
  // Leaves the temporary folder before it is deleted, which happens later, when the fixture's
  // members are destroyed.
  void TearDown() override { QDir::setCurrent(previousFolder); }

  // The dialog as the open command sets it up, with a buffer of `size` bytes.
  void Configure(CFileDialog& dialog, DWORD size) {
    // Pairs of label and pattern, each string ended by a NUL. The written NUL at the end and the
    // literal's own one form the double NUL that closes the list.
    dialog.m_ofn.lpstrFilter = "BMP File(*.bmp)\0*.bmp\0All File(*.*)\0*.*\0";
    dialog.m_ofn.lpstrInitialDir = ".\\";
    dialog.m_ofn.lpstrTitle = "File Open";
    // Given with its wildcard; the dialog must still end up with the plain suffix "bmp".
    dialog.m_ofn.lpstrDefExt = "*.bmp";
    // The dialog writes its result here. The size is passed separately and may be smaller than the
    // array, which is how the limit is tested.
    dialog.m_ofn.lpstrFile = buffer.data();
    dialog.m_ofn.nMaxFile = size;
  }

  // GetNextPathName moves the position forward itself and sets it to null after the last path, so
  // the loop has no step of its own. With no selection the result is empty.
  std::vector<std::string> Walk(const CFileDialog& dialog) {
    std::vector<std::string> paths;
    for (POSITION position = dialog.GetStartPosition(); position != nullptr;) {
      paths.push_back(dialog.GetNextPathName(position));
    }
    return paths;
  }

  std::string Path(const char* name) { return folder.filePath(name).toStdString(); }

  static constexpr DWORD kMultiSelect = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
  QTemporaryDir folder;
  QString previousFolder;
  // Starts zeroed, so the dialog finds an empty string here and no proposed name.
  std::array<char, 4000> buffer{};
};

TEST_F(FileDialogTest, OpensAsConfiguredInTheCurrentFolderWithTheFirstFilterInEffect) {
  CFileDialog dialog(TRUE, nullptr, nullptr, kMultiSelect);
  Configure(dialog, 4000);
  // The constructor adds the explorer and hook flags to those passed in.
  EXPECT_EQ(dialog.m_ofn.Flags, kMultiSelect | OFN_EXPLORER | OFN_ENABLEHOOK);
  WhenModalOpens([&](QWidget* modal) {
    QFileDialog* fileDialog = AsFileDialog(modal);
    ASSERT_NE(fileDialog, nullptr);
    EXPECT_EQ(fileDialog->windowTitle(), "File Open");
    // The tests look up child widgets by their object names, which works only with Qt's own dialog
    // and not with a native one.
    EXPECT_TRUE(fileDialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(fileDialog->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(fileDialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_EQ(fileDialog->defaultSuffix(), "bmp");
    auto* types = fileDialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), "BMP File(*.bmp)");
    EXPECT_EQ(types->itemText(1), "All File(*.*)");
    EXPECT_EQ(types->currentIndex(), 0);
    // The BMP filter lists the four .bmp files only.
    ASSERT_TRUE(WaitForListing(fileDialog, 4));
    auto* list = fileDialog->findChild<QListView*>("listView");
    EXPECT_EQ(list->model()->rowCount(list->rootIndex()), 4);
    fileDialog->reject();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // After a cancel there is nothing to walk, so the start position is null.
  EXPECT_EQ(dialog.GetStartPosition(), nullptr);
}

TEST_F(FileDialogTest, SeveralChosenFilesComePackedAndWalkAsFullPathsInTheDialogsOrder) {
  CFileDialog dialog(TRUE, nullptr, nullptr, kMultiSelect);
  Configure(dialog, 4000);
  QStringList dialogOrder;
  WhenModalOpens([&](QWidget* modal) {
    QFileDialog* fileDialog = AsFileDialog(modal);
    ASSERT_NE(fileDialog, nullptr);
    ASSERT_TRUE(WaitForListing(fileDialog, 4));
    TypeNames(fileDialog, {"c.bmp", "a.bmp"});
    // The order as the dialog hands it over: the listing may still sort itself until it is accepted.
    QObject::connect(fileDialog, &QDialog::accepted, [&dialogOrder, fileDialog] {
      // Copies the names at the moment of acceptance; they are the reference for the packed order
      // checked after DoModal.
      dialogOrder = fileDialog->selectedFiles();
    });
    PressOpen(fileDialog);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(dialogOrder.size(), 2);
  const std::string folderPath = QDir(folder.path()).absolutePath().toStdString();
  const std::string first = QFileInfo(dialogOrder[0]).fileName().toStdString();
  const std::string second = QFileInfo(dialogOrder[1]).fileName().toStdString();
  // Folder, first name, second name, each ended by a NUL, and one more NUL as the end. It is
  // joined as std::string because a C string would stop at the first NUL.
  const std::string packed = folderPath + '\0' + first + '\0' + second + '\0' + '\0';
  EXPECT_EQ(std::string(buffer.data(), packed.size()), packed);
  // Offset of the first name, just behind the folder and its NUL: a folder of 6 characters gives
  // 7.
  EXPECT_EQ(dialog.m_ofn.nFileOffset, folderPath.size() + 1);
  EXPECT_EQ(Walk(dialog), (std::vector<std::string>{folderPath + "/" + first, folderPath + "/" + second}));
  // Compared as a set, since the order is the dialog's own choice and not that of typing.
  EXPECT_EQ(std::set<std::string>({first, second}), (std::set<std::string>{"a.bmp", "c.bmp"}));
}

TEST_F(FileDialogTest, OneChosenFileIsOneFullPathAndATypedNameGetsTheDefaultExtension) {
  CFileDialog dialog(TRUE, nullptr, nullptr, kMultiSelect);
  Configure(dialog, 4000);
  WhenModalOpens([&](QWidget* modal) {
    QFileDialog* fileDialog = AsFileDialog(modal);
    ASSERT_NE(fileDialog, nullptr);
    // Typed without an extension, so the name matches an existing file only once ".bmp" has been
    // added.
    TypeNames(fileDialog, {"frame"});
    PressOpen(fileDialog);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const std::string path = QDir(folder.path()).absoluteFilePath("frame.bmp").toStdString();
  EXPECT_EQ(std::string(buffer.data()), path);
  // The path's own NUL is at path.size(); the byte behind it is the second one, which ends the
  // list after a single entry.
  EXPECT_EQ(buffer[path.size() + 1], '\0');
  EXPECT_EQ(Walk(dialog), std::vector<std::string>{path});
}

TEST_F(FileDialogTest, ASelectionThatDoesNotFitTheBufferFailsAsACancel) {
  const std::string folderPath = QDir(folder.path()).absolutePath().toStdString();
  // Each name takes 5 characters and a NUL. With a folder of 10 characters this is 10 + 1 + 6 + 6
  // + 1 = 24, so 23 bytes must fail and 24 must do.
  const auto needed = static_cast<DWORD>(folderPath.size() + 1 + 6 + 6 + 1);  // folder, a.bmp, b.bmp, end
  struct Case {
    DWORD size;
    int result;
  };
  for (const Case c : {Case{needed - 1, IDCANCEL}, Case{needed, IDOK}}) {
    // Both passes share the fixture's buffer, so the first must not leave a name for the second.
    buffer.fill('\0');
    CFileDialog dialog(TRUE, nullptr, nullptr, kMultiSelect);
    Configure(dialog, c.size);
    WhenModalOpens([&](QWidget* modal) {
      QFileDialog* fileDialog = AsFileDialog(modal);
      ASSERT_NE(fileDialog, nullptr);
      TypeNames(fileDialog, {"a.bmp", "b.bmp"});
      PressOpen(fileDialog);
    });
    EXPECT_EQ(dialog.DoModal(), c.result) << "buffer of " << c.size;
    EXPECT_EQ(dialog.GetStartPosition() != nullptr, c.result == IDOK);
  }
}

TEST_F(FileDialogTest, ATypedNameOfAMissingFileIsRefusedByTheDialogItself) {
  CFileDialog dialog(TRUE, nullptr, nullptr, kMultiSelect);
  Configure(dialog, 4000);
  // Both flags start with the opposite of what is expected, so the test also fails if the steps
  // never run.
  bool openEnabled = true;
  bool stayedOpen = false;
  WhenModalOpens([&](QWidget* modal) {
    QFileDialog* fileDialog = AsFileDialog(modal);
    ASSERT_NE(fileDialog, nullptr);
    ASSERT_TRUE(WaitForListing(fileDialog, 4));
    // Should the dialog explain the refusal in a box of its own, that box is closed.
    WhenModalOpens([](QWidget* box) { static_cast<QDialog*>(box)->accept(); }, fileDialog);
    TypeNames(fileDialog, {"missing.bmp"});
    openEnabled = fileDialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->isEnabled();
    QTest::keyClick(fileDialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
    // Has to be read before the reject below, which closes the dialog in any case.
    stayedOpen = fileDialog->isVisible();
    fileDialog->reject();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(openEnabled);
  EXPECT_TRUE(stayedOpen);
}

TEST_F(FileDialogTest, TheAllFilesFilterListsNamesWithoutADotToo) {
  CFileDialog dialog(TRUE, nullptr, nullptr, kMultiSelect);
  Configure(dialog, 4000);
  // Filter indexes count from 1, so 2 is the second pair, "All File(*.*)".
  dialog.m_ofn.nFilterIndex = 2;
  WhenModalOpens([&](QWidget* modal) {
    QFileDialog* fileDialog = AsFileDialog(modal);
    ASSERT_NE(fileDialog, nullptr);
    EXPECT_EQ(fileDialog->selectedNameFilter(), "All File(*.*)");
    ASSERT_TRUE(WaitForListing(fileDialog, 5));
    auto* list = fileDialog->findChild<QListView*>("listView");
    // Searches the rows of the listed folder for the name; selecting the found row chooses the
    // file without typing.
    const QModelIndexList readme =
        list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole, "README");
    ASSERT_EQ(readme.size(), 1);
    list->setCurrentIndex(readme.front());
    PressOpen(fileDialog);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_ofn.nFilterIndex, 2u);
  EXPECT_EQ(Walk(dialog), std::vector<std::string>{QDir(folder.path()).absoluteFilePath("README").toStdString()});
}

TEST_F(FileDialogTest, TheConstructorsBarSeparatedFilterIsPackedForTheDialog) {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Text (*.txt)|*.txt|All Files (*.*)|*.*||");
  // The length is given because the text contains NULs: 13 + 6 + 16 + 4 bytes for the four strings
  // with their ends, and 1 for the closing NUL, make 40. The bars of the constructor's filter must
  // have become these NULs.
  const std::string expected("Text (*.txt)\0*.txt\0All Files (*.*)\0*.*\0\0", 40);
  EXPECT_EQ(std::string(dialog.m_ofn.lpstrFilter, expected.size()), expected);
}

// The save form: one name, existing or not; with OFN_OVERWRITEPROMPT the dialog asks before an
// existing name is taken, and "No" leaves it open.
struct SaveCase {
  const char* name;
  DWORD flags;
  const char* typed;
  std::vector<QMessageBox::StandardButton> answers;  // to the replace question, if it comes
  const char* chosen;                                // the name IDOK gives, or null for IDCANCEL
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class FileDialogSaveTest : public FileDialogTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(FileDialogSaveTest, ChoosesOneNameAndAsksBeforeReplacingWhenTold) {
  const SaveCase& c = GetParam();
  CFileDialog dialog(FALSE, "gif", nullptr, c.flags, "GIF File(*.gif)|*.gif||");
  // Relative to the working folder, which SetUp has made the temporary one.
  dialog.m_ofn.lpstrInitialDir = ".";
  std::vector<QString> questions;
  bool stayedOpen = false;
  WhenModalOpens([&](QWidget* modal) {
    QFileDialog* fileDialog = AsFileDialog(modal);
    ASSERT_NE(fileDialog, nullptr);
    EXPECT_EQ(fileDialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(fileDialog->testOption(QFileDialog::DontUseNativeDialog));
    // Queues one handler for each expected question before the name is confirmed, because the
    // question opens while the click on Save is still being handled.
    for (QMessageBox::StandardButton answer : c.answers) {
      WhenModalOpens(
          [&, answer](QWidget* box) {
            auto* question = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(question, nullptr);
            questions.push_back(question->text());
            question->button(answer)->click();
          },
          fileDialog);
    }
    TypeNames(fileDialog, {c.typed});
    fileDialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->click();
    stayedOpen = fileDialog->isVisible();
    // Needed after a "No", which leaves the dialog open; without it DoModal would not return. An
    // accepted dialog is already hidden and is left alone.
    if (stayedOpen) fileDialog->reject();
  });
  const int result = dialog.DoModal();
  // The handlers note the questions they answer, so an expected question that never comes makes
  // the counts differ.
  EXPECT_EQ(questions.size(), c.answers.size());
  for (const QString& question : questions) EXPECT_TRUE(question.contains(c.typed)) << question.toStdString();
  // No chosen name means the replacement was declined: the dialog must have stayed open and ended
  // only by the reject.
  if (c.chosen == nullptr) {
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    return;
  }
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(Walk(dialog), std::vector<std::string>{QDir(folder.path()).absoluteFilePath(c.chosen).toStdString()});
}

// "out" gets the default extension and becomes out.gif, while a.bmp keeps its own extension
// although the filter is for gif. The last two cases for a.bmp differ in the prompt flag, and
// without it the existing name is taken at once.
INSTANTIATE_TEST_SUITE_P(
    Table, FileDialogSaveTest,
    ::testing::Values(
        SaveCase{"NewNameGetsTheExtension", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "out", {}, "out.gif"},
        SaveCase{"ExistingNameReplacedOnYes", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "a.bmp", {QMessageBox::Yes},
                 "a.bmp"},
        SaveCase{"ExistingNameKeptOnNo", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "a.bmp", {QMessageBox::No}, nullptr},
        SaveCase{"NoQuestionWithoutThePromptFlag", OFN_HIDEREADONLY, "a.bmp", {}, "a.bmp"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

}  // namespace
