// The two ends of a run that this program has without its dialogs: the close box, and a document
// named on the command line (opened, or not openable).
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/framework/document/document.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "res/resource.h"
#include "tests/app/AppSession.h"
#include "tests/platform/framework/FileDialogDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/test_paths.h"

namespace {

using namespace test_app;
using platform::testing::LiveDirectDrawClippers;
using platform::testing::LiveDirectDrawObjects;
using platform::testing::LiveDirectDrawSurfaces;
using platform::testing::LiveGdiHandles;

// Checks what remains of the program's resources after a run, and how a file named on the command
// line is treated at start. The close-box case loads the samples through the file dialog, closes
// the window and expects the counts of live surfaces, clippers, display objects and GDI handles to
// be zero. The command-line cases pass a path to Start: an openable one becomes the document,
// while an unopenable one makes Start fail after one message box. The counts are read in the test
// bodies, before TearDown calls AfxWinTerm, so they show what the program itself released.
QString SamplesDir() { return QString::fromStdString(test_paths::SourceDir()) + "/samples"; }

using ShutDownTest = AppTest;

TEST_F(ShutDownTest, TheCloseBoxReleasesEverySurfaceTheFontAndTheDisplayAndEndsWithCodeZero) {
  // Makes the samples folder the working folder, where the file dialog below is expected to list
  // the 12 frames.
  QDir::setCurrent(SamplesDir());
  ASSERT_TRUE(Start());
  int surfacesWhileLoaded = 0;
  int gdiWhileLoaded = 0;
  Script script;
  script.WaitUntil([] { return Frame()->m_appActive != 0; }, "the activation")
      .Then([] {
        file_dialog_driver::WhenModalOpens([](QWidget* modal) {
          QFileDialog* dialog = file_dialog_driver::AsFileDialog(modal);
          ASSERT_NE(dialog, nullptr);
          file_dialog_driver::SelectAllListed(dialog, 12);
          file_dialog_driver::PressOpen(dialog);
        });
        // SendMessage returns only when the command is done, modal dialog included, so the next
        // step already sees the loaded set.
        Frame()->SendMessage(WM_COMMAND, ID_FILE_LOAD);
      })
      .Then([&] {
        EXPECT_EQ(View()->m_fileCount, 12);
        // Both counts are taken before the close, so the zeros expected after Run cannot come from
        // a set that was never loaded.
        surfacesWhileLoaded = LiveDirectDrawSurfaces();
        gdiWhileLoaded = LiveGdiHandles();
        FrameWidget()->close();
      });
  EXPECT_EQ(script.Run(), 0);
  EXPECT_EQ(surfacesWhileLoaded, 12 + 2);  // the sprites, the primary and the back surface
  EXPECT_GE(gdiWhileLoaded, 1);            // the overlay font
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  EXPECT_EQ(LiveDirectDrawSurfaces(), 0);
  EXPECT_EQ(LiveDirectDrawClippers(), 0);
  EXPECT_EQ(LiveDirectDrawObjects(), 0);
  EXPECT_EQ(LiveGdiHandles(), 0);
}

TEST_F(ShutDownTest, AFileOnTheCommandLineIsOpenedAsTheDocumentAndSavedInTheRecentFileList) {
  const std::string path = (SamplesDir() + "/frame03.bmp").toStdString();
  ASSERT_TRUE(Start({path}));
  CDocument* document = View()->GetDocument();
  EXPECT_EQ(document->GetPathName(), path);
  EXPECT_EQ(document->GetTitle(), "frame03.bmp");
  EXPECT_EQ(FrameWidget()->windowTitle(), "Vanto Version1.0");
  EXPECT_EQ(View()->m_fileCount, 0);  // the document reads nothing
  Script script;
  script.Then([] { FrameWidget()->close(); });
  EXPECT_EQ(script.Run(), 0);
  const QString settingsFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                               "/vanto/vanto.conf";
  EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat).value("Recent File List/File1").toString().toStdString(),
            path);
}

// Names that are no regular file, or that the system refuses to look at, as the command line may give.
enum class Unopenable { Missing, NamedPipe, SymlinkLoop, TooLong };

// Runs the same start-up check once for each kind of unopenable name.
class UnopenableStartTest : public ShutDownTest, public ::testing::WithParamInterface<Unopenable> {
 protected:
  // Creates the pipe or the links as well as returning the name, so call it once per test: a
  // second mkfifo or symlink on the same path would fail.
  std::string Name() {
    const std::string dir = m_folder.path().toStdString();
    switch (GetParam()) {
      case Unopenable::Missing:
        return "/no/such/folder/frame.bmp";
      case Unopenable::NamedPipe:
        // Opening a pipe for reading normally waits for a writer, so a start that simply opened it
        // could hang.
        EXPECT_EQ(mkfifo((dir + "/frames.fifo").c_str(), 0600), 0);
        return dir + "/frames.fifo";
      case Unopenable::SymlinkLoop:
        // A link may be made before its target exists. Here a leads to b and b back to a, so
        // resolving either one never ends at a file.
        EXPECT_EQ(symlink((dir + "/b").c_str(), (dir + "/a").c_str()), 0);
        EXPECT_EQ(symlink((dir + "/a").c_str(), (dir + "/b").c_str()), 0);
        return dir + "/a";
      case Unopenable::TooLong:
        // The last component has 300 + 4 = 304 characters, above the 255 bytes that common file
        // systems allow for one name.
        return dir + "/" + std::string(300, 'n') + ".bmp";
    }
    return {};
  }

  // Removes the folder with the pipe or links in it when the fixture is destroyed.
  QTemporaryDir m_folder;
};

// Indexes the table by the enumerator's value, so the names must stay in the order of Unopenable.
std::string UnopenableName(const ::testing::TestParamInfo<Unopenable>& info) {
  constexpr const char* kNames[] = {"Missing", "NamedPipe", "SymlinkLoop", "TooLong"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Names, UnopenableStartTest,
                         ::testing::Values(Unopenable::Missing, Unopenable::NamedPipe, Unopenable::SymlinkLoop,
                                           Unopenable::TooLong),
                         UnopenableName);

TEST_P(UnopenableStartTest, EndsStartUpWithTheFrameworksMessageAndLeavesNothing) {
  MessageBoxCapture boxes;
  const std::string name = Name();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Start({name}));
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Named on standard error too, before the box, then how to play it as frames.
  EXPECT_EQ(err.rfind("vanto: '" + name + "' cannot be opened as a document: ", 0), 0u) << err;
  EXPECT_NE(err.find("\nvanto: to play frames use 'vanto --open " + name + "'\n"), std::string::npos) << err;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Failed to open document.");
  EXPECT_EQ(boxes[0].caption, "Vanto");
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  // The frame was destroyed before the view's initial update: the view's destroy handler found
  // nothing of its own and still gave back the frame's display screen.
  EXPECT_EQ(LiveDirectDrawSurfaces(), 0);
  EXPECT_EQ(LiveDirectDrawObjects(), 0);
  EXPECT_EQ(LiveGdiHandles(), 0);
}

}  // namespace
