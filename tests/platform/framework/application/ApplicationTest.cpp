// The application object's services: the command line, the settings and recent-file list, the name,
// and the resource registry.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include <string>
#include <vector>

#include "platform/framework/application/framework_ids.h"
#include "platform/framework/resources/resources.h"
#include "platform/framework/application/win_app.h"
#include "platform/win32/internal/win32_testing.h"

namespace {

// Runs a fresh CWinApp per test through its start and end: the arguments are parsed, the settings
// loaded, the recent files changed, and ExitInstance writes them back. Two INI files below
// XDG_CONFIG_HOME carry the state: a test fills them with QSettings before the load and reads them
// again afterwards. SetRegistryKey comes before LoadStdProfileSettings, because the key names the
// folder of the former file. The tests count on that directory holding no settings when they
// start. The last test needs no application and checks the string and menu lookup by id.
class ApplicationTest : public ::testing::Test {
 protected:
  // The sink set by the command-line test captures a local string by reference, so it must not
  // stay installed once the test body has ended.
  void TearDown() override { platform::testing::SetDebugOutputSink(nullptr); }

  // Puts a program name first, since m_arguments holds the whole argv, as the AfxWinInit test
  // shows; without it the first real argument would stand in the name's place.
  void SetArguments(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "program");
    app.m_arguments = arguments;
  }

  // Where Linux programs keep their settings, and where they were kept under the settings key before.
  static QString SettingsFile() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/vanto/vanto.conf"; }
  // The folder is the string the tests pass to SetRegistryKey and the file is named after the
  // application, so both must change together with those.
  static QString FormerSettingsFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Local AppWizard-Generated Applications/Vanto.conf";
  }
  static void WriteRecentFile(const QString& file, const QString& path) {
    // The slash parts the INI group from the key. The destructor of this local object writes the
    // value out, so the file is complete when the function returns.
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue("Recent File List/File1", path);
  }

  CWinApp app{"Vanto"};
};

TEST_F(ApplicationTest, TheCommandLineAsksForANewDocumentOrOpensTheFirstFileAndIgnoresSwitches) {
  struct Case {
    std::vector<std::string> arguments;
    CCommandLineInfo::ShellCommand command;
    std::string file;
    std::string notice;
  };
  // A switch takes no value with it: in the fourth row -p is dropped with a notice and x.bmp is
  // still the file to open. A lone dash counts as a file name and gives no notice.
  const Case cases[] = {
      {{}, CCommandLineInfo::FileNew, "", ""},
      {{"frames/a.bmp"}, CCommandLineInfo::FileOpen, "frames/a.bmp", ""},
      {{"first.bmp", "second.bmp"}, CCommandLineInfo::FileOpen, "first.bmp", ""},
      {{"-p", "x.bmp"}, CCommandLineInfo::FileOpen, "x.bmp", "The command-line switch -p is not supported; it is ignored.\n"},
      {{"-"}, CCommandLineInfo::FileOpen, "-", ""},
  };
  for (const Case& c : cases) {
    std::string notices;
    // Installed again in each round, because notices is a new string each time and the sink of the
    // round before refers to one that is gone.
    platform::testing::SetDebugOutputSink([&](const std::string& text) { notices += text; });
    SetArguments(c.arguments);
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, c.command) << c.file;
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(notices, c.notice);
  }
}

TEST_F(ApplicationTest, ProfileSettingsAreReadFromAndTheRecentFilesWrittenBackUnderTheSettingsKey) {
  {
    // The block ends before the application loads, so that the destructor has written these values
    // to disk by then.
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.setValue("Recent File List/File1", "/frames/one.bmp");
    settings.setValue("Recent File List/File2", "/frames/two.bmp");
    settings.setValue("Settings/PreviewPages", 2);
  }
  app.SetRegistryKey("Local AppWizard-Generated Applications");
  app.LoadStdProfileSettings(4);
  EXPECT_EQ(app.m_recentFiles, (std::vector<std::string>{"/frames/one.bmp", "/frames/two.bmp"}));
  EXPECT_EQ(app.m_previewPages, 2);

  // Newest first, each path once, at most four.
  for (const char* path : {"/a", "/frames/two.bmp", "/b", "/c", "/d"}) app.AddToRecentFileList(path);
  // From one, two: adding /a gives /a, one, two; two.bmp moves to the front instead of appearing
  // twice; /b makes four entries; /c pushes out one.bmp and /d pushes out /a.
  EXPECT_EQ(app.m_recentFiles, (std::vector<std::string>{"/d", "/c", "/b", "/frames/two.bmp"}));

  // The changed list reaches the file here, so the checks that read it back have to follow this
  // call.
  EXPECT_EQ(app.ExitInstance(), 0);
  QSettings written(SettingsFile(), QSettings::IniFormat);
  EXPECT_EQ(written.value("Recent File List/File1").toString(), "/d");
  EXPECT_EQ(written.value("Recent File List/File4").toString(), "/frames/two.bmp");
  EXPECT_EQ(written.value("Settings/PreviewPages").toInt(), 2);
}

// Settings kept under the key before are taken over the first time, and left where they were (other
// programs share the key's folder; an older build still reads them); from then on only the new file
// counts.
TEST_F(ApplicationTest, SettingsUnderTheKeyAreTakenOverOnceAndTheFormerFileIsLeft) {
  // Taking over depends on the new file not being there yet; one left behind would be read instead
  // and the test would prove nothing.
  ASSERT_FALSE(QFile::exists(SettingsFile()));
  WriteRecentFile(FormerSettingsFile(), "/frames/old.bmp");
  {
    QSettings former(FormerSettingsFile(), QSettings::IniFormat);
    former.setValue("Other Program/Kept", "yes");  // what the program itself does not know goes along too
  }
  app.SetRegistryKey("Local AppWizard-Generated Applications");
  app.LoadStdProfileSettings(4);
  EXPECT_EQ(app.m_recentFiles, std::vector<std::string>{"/frames/old.bmp"});
  // The new file is there as soon as loading is done, without waiting for ExitInstance.
  ASSERT_TRUE(QFile::exists(SettingsFile()));
  EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value("Other Program/Kept").toString(), "yes");

  app.AddToRecentFileList("/frames/new.bmp");
  app.ExitInstance();
  EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value("Recent File List/File1").toString(),
            "/frames/new.bmp");
  EXPECT_EQ(QSettings(FormerSettingsFile(), QSettings::IniFormat).value("Recent File List/File1").toString(),
            "/frames/old.bmp");

  // An older build writes the former file again: it is not read a second time.
  WriteRecentFile(FormerSettingsFile(), "/frames/older-build.bmp");
  // Loading again replaces the list in memory with what the new file holds: new.bmp as File1, then
  // old.bmp, which was taken over earlier.
  app.LoadStdProfileSettings(4);
  EXPECT_EQ(app.m_recentFiles, (std::vector<std::string>{"/frames/new.bmp", "/frames/old.bmp"}));
}

// When the new folder cannot be made (a file holds its name), the former settings are still read.
TEST_F(ApplicationTest, SettingsThatCannotBeTakenOverAreReadWhereTheyAre) {
  WriteRecentFile(FormerSettingsFile(), "/frames/old.bmp");
  // A plain file where the settings folder would go makes creating that folder fail. If the folder
  // already existed, this open would fail and the assertion would stop the test.
  QFile blocker(qEnvironmentVariable("XDG_CONFIG_HOME") + "/vanto");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  app.SetRegistryKey("Local AppWizard-Generated Applications");
  app.LoadStdProfileSettings(4);
  EXPECT_EQ(app.m_recentFiles, std::vector<std::string>{"/frames/old.bmp"});
}

TEST_F(ApplicationTest, WithoutLoadedSettingsNothingIsRecordedOrWritten) {
  app.SetRegistryKey("Local AppWizard-Generated Applications");
  // LoadStdProfileSettings has not run, so no list length has been set and the path is dropped.
  app.AddToRecentFileList("/a");
  EXPECT_TRUE(app.m_recentFiles.empty());
  app.ExitInstance();
  EXPECT_FALSE(QFile::exists(SettingsFile()));
  EXPECT_FALSE(QFile::exists(FormerSettingsFile()));
}

TEST_F(ApplicationTest, TheNameComesFromTheConstructorOrElseFromTheTitleString) {
  static constexpr platform::StringResource kTitle[] = {{AFX_IDS_APP_TITLE, "Titled"}};
  platform::RegisterStrings(kTitle);
  // A writable array, because argv holds char* and a string literal does not convert to that.
  char name[] = "/usr/bin/program";
  char* argv[] = {name};
  ASSERT_TRUE(AfxWinInit(&app, 1, argv));
  EXPECT_EQ(app.m_appName, "Vanto");
  // With the title string registered all along, the constructor's name won above; only an empty
  // name lets the title in.
  app.m_appName.clear();
  ASSERT_TRUE(AfxWinInit(&app, 1, argv));
  EXPECT_EQ(app.m_appName, "Titled");
  // Still one entry after two calls: AfxWinInit replaces the arguments and does not append to
  // them.
  EXPECT_EQ(app.m_arguments, std::vector<std::string>{"/usr/bin/program"});
  EXPECT_EQ(AfxGetApp(), &app);
}

TEST(ResourceRegistryTest, FindsByIdAndALaterTableHidesAnEarlierOne) {
  static constexpr platform::StringResource kFirst[] = {{1, "one"}, {2, "two"}};
  static constexpr platform::StringResource kSecond[] = {{2, "deux"}};
  platform::RegisterStrings(kFirst);
  platform::RegisterStrings(kSecond);
  EXPECT_STREQ(platform::FindStringResource(1), "one");
  // Hiding works id by id: 2 now comes from the second table, while 1, which only the first one
  // has, is still found.
  EXPECT_STREQ(platform::FindStringResource(2), "deux");
  EXPECT_EQ(platform::FindStringResource(3), nullptr);

  static constexpr platform::MenuItemResource kItems[] = {{"Item", 100}};
  static constexpr platform::PopupMenuResource kPopups[] = {{"Popup", kItems}};
  static constexpr platform::MenuResource kMenus[] = {{9, kPopups}};
  platform::RegisterMenus(kMenus);
  HMENU__* menu = platform::LoadMenuResource(9);
  ASSERT_NE(menu, nullptr);
  // The menu points into the registered table itself, so such tables need static storage to
  // outlive every menu loaded from them.
  EXPECT_EQ(menu->resource, &kMenus[0]);
  EXPECT_EQ(platform::LoadMenuResource(9), menu);
  EXPECT_EQ(platform::LoadMenuResource(10), nullptr);
}

}  // namespace
