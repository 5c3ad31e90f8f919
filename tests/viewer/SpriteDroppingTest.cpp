// Files and folders dropped on the running program's view, from a real temporary folder: what each
// drop loads (hidden files left out, each folder entry once however it was reached, every name a frame
// also where names are links to one picture, names by their bytes),
// or that it changes nothing (with the open command's message when it holds more than 100 files),
// that drags are refused while a dialog, a message box or a menu is open and when they carry
// anything but files of this computer, and that a drop while another application is active shows the set at once.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/ddraw/internal/ddraw_testing.h"
#include "res/resource.h"
#include "tests/platform/framework/FileDialogDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;
using platform::testing::LiveDirectDrawSurfaces;
using test_app::View;
using test_app::ViewWidget;

struct DragAnswer {
  bool entered = false;  // the cursor shows that a drop would be taken
  bool dropped = false;
};

// Drags the data over the middle of the view and drops it there, as the window system does; the
// view handles the drop once it is answered.
DragAnswer DragAndDrop(const QMimeData& data) {
  const QPoint middle(320, 240);
  DragAnswer answer;
  QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ViewWidget(), &enter);
  answer.entered = enter.isAccepted();
  QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ViewWidget(), &drop);
  answer.dropped = drop.isAccepted();
  QApplication::sendPostedEvents();
  return answer;
}

class SpriteDroppingTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    MakeFolder("files", {"b.bmp", "a.bmp"});
    MakeFolder("art", {"a.bmp", "B.BMP", "c.Bmp", "notes.txt", "x.bmp.txt", "sub/d.bmp"});
    MakeFolder("other", {"x.bmp"});
    MakeFolder("plain", {"notes.txt", "sub/d.bmp"});
    std::vector<std::string> many;
    for (int i = 0; i < 101; ++i) many.push_back("f" + std::to_string(1000 + i) + ".bmp");
    MakeFolder("big", many);
    MakeFolder("hidden", {".hidden.bmp", "._a.bmp", "a.bmp"});
    MakeFolder("bytes", {"\xff\xfe-bad.bmp", "ok.bmp"});
    std::filesystem::create_directory_symlink(PathOf("art"), PathOf("art-link"));
  }

  std::string PathOf(const std::string& relative) const {
    return QDir(root.path()).filePath(QString::fromStdString(relative)).toStdString();
  }

  // Names are bytes: they need not be UTF-8.
  void MakeFolder(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const std::filesystem::path path = PathOf(folder + "/" + name);
      std::filesystem::create_directories(path.parent_path());
      if (name.ends_with(".txt")) {
        std::ofstream(path) << "not a bitmap";
      } else {
        ASSERT_TRUE(std::filesystem::copy_file(SamplePath(1), path));
      }
    }
  }

  static std::unique_ptr<QMimeData> Urls(const std::vector<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(QList<QUrl>(urls.begin(), urls.end()));
    return data;
  }

  // The address a file manager gives: the path's bytes, percent-encoded, on this computer or on the
  // one that `host` names.
  QUrl Local(const std::string& relative, const QByteArray& host = "") const {
    const std::string path = PathOf(relative);
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QUrl::fromEncoded("file://" + host + bytes.toPercentEncoding("/"));
  }

  // Three samples playing: what a drop that changes nothing leaves.
  static void PlaySamples() {
    LoadSamples(3);
    View()->ApplyKey(VK_SPACE);
  }

  static void ExpectSamplesPlaying() {
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{SamplePath(1), SamplePath(2), SamplePath(3)}));
    EXPECT_EQ(View()->m_animating, 1);
    EXPECT_EQ(LiveDirectDrawSurfaces(), 3 + kScreenSurfaces);
  }

  QTemporaryDir root;
  MessageBoxCapture boxes;
};

TEST_F(SpriteDroppingTest, ADropLoadsAsTheOpenDialogsSelectionOrChangesNothing) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<QMimeData>()> data;
    bool entered;
    std::optional<std::vector<std::string>> loaded;  // relative paths, sorted; none: nothing changes
    bool tooMany = false;
  };
  const Case cases[] = {
      {"two files", [&] { return Urls({Local("files/b.bmp"), Local("files/a.bmp")}); }, true,
       std::vector<std::string>{"files/a.bmp", "files/b.bmp"}},
      {"a folder: its own bitmaps in any case", [&] { return Urls({Local("art")}); }, true,
       std::vector<std::string>{"art/B.BMP", "art/a.bmp", "art/c.Bmp"}},
      {"folders and files, some twice",
       [&] { return Urls({Local("other"), Local("art/a.bmp"), Local("art"), Local("other/x.bmp")}); }, true,
       std::vector<std::string>{"art/B.BMP", "art/a.bmp", "art/c.Bmp", "other/x.bmp"}},
      {"a file that is no bitmap, as the dialog's All File takes it", [&] { return Urls({Local("art/notes.txt")}); },
       true, std::vector<std::string>{"art/notes.txt"}},
      {"more than 100 files", [&] { return Urls({Local("big")}); }, true, std::nullopt, true},
      {"a folder with no bitmap of its own", [&] { return Urls({Local("plain")}); }, true, std::nullopt},
      {"a file that is gone", [&] { return Urls({Local("files/gone.bmp")}); }, true, std::nullopt},
      {"a folder: its hidden files left out, as the dialog leaves them", [&] { return Urls({Local("hidden")}); },
       true, std::vector<std::string>{"hidden/a.bmp"}},
      {"a folder and a symlink to it: each file once", [&] { return Urls({Local("art"), Local("art-link")}); }, true,
       std::vector<std::string>{"art/B.BMP", "art/a.bmp", "art/c.Bmp"}},
      {"a file and a symlink to its folder: the file once",
       [&] { return Urls({Local("art-link"), Local("art/a.bmp")}); }, true,
       std::vector<std::string>{"art-link/B.BMP", "art-link/a.bmp", "art-link/c.Bmp"}},
      {"a folder with a name that is not UTF-8", [&] { return Urls({Local("bytes")}); }, true,
       std::vector<std::string>{"bytes/ok.bmp", "bytes/\xff\xfe-bad.bmp"}},
      {"a file whose name is not UTF-8", [&] { return Urls({Local("bytes/\xff\xfe-bad.bmp")}); }, true,
       std::vector<std::string>{"bytes/\xff\xfe-bad.bmp"}},
      {"text",
       [] {
         auto data = std::make_unique<QMimeData>();
         data->setText("/tmp/a.bmp");
         return data;
       },
       false, std::nullopt},
      {"a web address", [] { return Urls({QUrl("https://example.org/a.bmp")}); }, false, std::nullopt},
      {"a file with a web address", [&] { return Urls({Local("files/a.bmp"), QUrl("https://example.org/a.bmp")}); },
       false, std::nullopt},
      {"a file named through localhost", [&] { return Urls({Local("files/a.bmp", "localhost")}); }, true,
       std::vector<std::string>{"files/a.bmp"}},
      {"a file of another computer, although this one has the same path",
       [&] { return Urls({Local("files/a.bmp", "otherhost")}); }, false, std::nullopt},
      {"a file of this computer with one of another",
       [&] { return Urls({Local("files/b.bmp"), Local("files/a.bmp", "otherhost")}); }, false, std::nullopt},
  };
  ASSERT_TRUE(StartActive());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaySamples();
    boxes.clear();
    const std::unique_ptr<QMimeData> data = c.data();
    const DragAnswer answer = DragAndDrop(*data);
    EXPECT_EQ(answer.entered, c.entered);
    EXPECT_EQ(answer.dropped, c.entered);
    if (c.loaded) {
      std::vector<std::string> expected;
      for (const std::string& relative : *c.loaded) expected.push_back(PathOf(relative));
      EXPECT_EQ(LoadedNames(), expected);
      EXPECT_EQ(View()->m_playList.count, static_cast<LONG>(expected.size()));
      EXPECT_EQ(View()->m_playList.cursor, 0);
      EXPECT_EQ(View()->m_animating, 0);
      EXPECT_EQ(View()->m_loaded, 1);
      int loadable = 0;
      for (const std::string& name : expected) loadable += name.ends_with(".txt") ? 0 : 1;
      EXPECT_EQ(LiveDirectDrawSurfaces(), loadable + kScreenSurfaces);
    } else {
      ExpectSamplesPlaying();
    }
    ASSERT_EQ(boxes.size(), c.tooMany ? 1u : 0u);
    if (c.tooMany) {
      EXPECT_EQ(boxes[0].text, "화일은 한 번에 100개까지 열 수 있습니다. 100개 이하로 골라 주십시오.");
      EXPECT_EQ(boxes[0].caption, "화일열기");
      EXPECT_EQ(boxes[0].owner, View()->m_hWnd);
    }
  }
}

TEST_F(SpriteDroppingTest, NoDropIsTakenWhileADialogAMessageBoxOrAMenuIsOpen) {
  ASSERT_TRUE(StartActive());
  PlaySamples();
  boxes.Stop();  // a real message box this time
  const std::unique_ptr<QMimeData> data = Urls({Local("files/a.bmp")});
  std::vector<DragAnswer> answers;
  auto dropThenClose = [&](QWidget* modal) {
    answers.push_back(DragAndDrop(*data));
    static_cast<QDialog*>(modal)->reject();
  };
  file_dialog_driver::WhenModalOpens(dropThenClose);
  test_app::Frame()->SendMessage(WM_COMMAND, ID_FUNC_DELAY);
  file_dialog_driver::WhenModalOpens(dropThenClose);
  AfxMessageBox("A message");
  file_dialog_driver::WhenModalOpens(dropThenClose);
  test_app::Frame()->SendMessage(WM_COMMAND, ID_FILE_LOAD);

  QMenu* menu = test_app::MenuBar()->actions().at(1)->menu();
  menu->popup(test_app::FrameWidget()->mapToGlobal(QPoint(40, 20)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }));
  answers.push_back(DragAndDrop(*data));
  menu->hide();

  ASSERT_EQ(answers.size(), 4u);
  for (const DragAnswer& answer : answers) {
    EXPECT_FALSE(answer.entered);
    EXPECT_FALSE(answer.dropped);
  }
  ExpectSamplesPlaying();
  // Once they are closed, the same drop is taken.
  EXPECT_TRUE(DragAndDrop(*data).dropped);
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{PathOf("files/a.bmp")});
}

// Held frames as renderers and editors write them, a3 a hard link to a2 and a4 a symlink to it: each
// name is a frame of its own, and the overlay counts them all.
TEST_F(SpriteDroppingTest, HeldFramesWrittenAsLinksAreFramesOfTheirOwn) {
  MakeFolder("held", {"a1.bmp", "a2.bmp", "a5.bmp"});
  std::filesystem::create_hard_link(PathOf("held/a2.bmp"), PathOf("held/a3.bmp"));
  std::filesystem::create_symlink("a2.bmp", PathOf("held/a4.bmp"));
  ASSERT_TRUE(StartActive());
  const std::unique_ptr<QMimeData> data = Urls({Local("held")});
  ASSERT_TRUE(DragAndDrop(*data).dropped);
  std::vector<std::string> expected;
  for (const char* name : {"a1", "a2", "a3", "a4", "a5"}) expected.push_back(PathOf("held/" + std::string(name) + ".bmp"));
  EXPECT_EQ(LoadedNames(), expected);
  View()->ComposeFrame();
  const SpriteEntry& first = View()->m_sprites[0];
  const Pixels frame = ExpectedFrame(OverlayTexts({.name = expected[0],
                                                   .width = first.width,
                                                   .height = first.height,
                                                   .fileCount = 5,
                                                   .spriteCount = 5,
                                                   .spriteNumber = 0,
                                                   .delay = 30,
                                                   .fps = "",
                                                   .animating = false,
                                                   .loaded = true}),
                                     {first.surface, 320 - first.width / 2, 240 - first.height / 2});
  EXPECT_TRUE(SameFrame(BackSurface(), frame));
}

// The drag leaves another application active: the window asks to be activated, and whether or not
// the window system grants it, the new set's first frame is presented as soon as the drop is handled.
TEST_F(SpriteDroppingTest, ADropWhileAnotherApplicationIsActivePresentsTheNewSetAtOnce) {
  ASSERT_TRUE(StartActive());
  PlaySamples();
  test_app::AnnounceActivation(false);
  ASSERT_EQ(View()->RenderFrame(), 0);
  test_app::MarkPresented();
  const std::unique_ptr<QMimeData> data = Urls({Local("other")});
  ASSERT_TRUE(DragAndDrop(*data).dropped);
  EXPECT_TRUE(test_app::PresentedSinceMark());
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{PathOf("other/x.bmp")});
  const Pixels expected = ExpectedFrame(OverlayTexts({.name = PathOf("other/x.bmp"),
                                                      .width = View()->m_sprites[0].width,
                                                      .height = View()->m_sprites[0].height,
                                                      .fileCount = 1,
                                                      .spriteCount = 1,
                                                      .spriteNumber = 0,
                                                      .delay = 30,
                                                      .fps = "",
                                                      .animating = false,
                                                      .loaded = true}),
                                        {View()->m_sprites[0].surface, 320 - View()->m_sprites[0].width / 2,
                                         240 - View()->m_sprites[0].height / 2});
  EXPECT_TRUE(SameFrame(BackSurface(), expected));
}

}  // namespace
