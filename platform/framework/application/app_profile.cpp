// The application's settings and recent-file list, kept by QSettings in an INI file in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config). Under a settings key they live where Linux
// programs keep theirs, <application>/<application>.conf in lower case; they used to live in
// <key>/<Application>.conf, and a file there is copied over once, the first time the new one is
// missing. The old file stays: the key's folder is shared by every program that uses the same key,
// and an older build still reads and writes it. Without a key they are <Application>.ini.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>


#include "platform/framework/application/win_app.h"

namespace {

// Loads the settings and the recent-file list at start-up and writes the list back at exit. Both
// ends go through OpenSettings, which works out the path afresh from the settings key and
// application name, so these must be set before LoadStdProfileSettings and stay unchanged until
// ExitInstance, or the two would use different files. The limit stored by loading also decides how
// many entries the exit touches.
constexpr char kRecentFileSection[] = "Recent File List";

QString ConfigFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }

QString SettingsPath(const CWinApp& app) {
  const QString name = QString::fromStdString(app.m_appName);
  if (app.m_registryKey.empty()) return ConfigFolder() + "/" + name + ".ini";
  return ConfigFolder() + "/" + name.toLower() + "/" + name.toLower() + ".conf";
}

QString FormerSettingsPath(const CWinApp& app) {
  return ConfigFolder() + "/" + QString::fromStdString(app.m_registryKey) + "/" +
         QString::fromStdString(app.m_appName) + ".conf";
}

// The settings to read: the file that ExitInstance writes, copied from the former place first if
// only that one exists; the former file itself when it cannot be copied, so nothing is lost.
QString SettingsPathToRead(const CWinApp& app) {
  const QString path = SettingsPath(app);
  if (app.m_registryKey.empty() || QFileInfo::exists(path)) return path;
  const QString former = FormerSettingsPath(app);
  if (!QFileInfo::exists(former)) return path;
  if (QDir().mkpath(QFileInfo(path).absolutePath()) && QFile::copy(former, path)) return path;
  return former;
}

QString RecentFileKey(UINT number) { return QString("%1/File%2").arg(kRecentFileSection).arg(number); }

}  // namespace

void CWinApp::SetRegistryKey(LPCSTR key) { m_registryKey = key != nullptr ? key : ""; }

void CWinApp::LoadStdProfileSettings(UINT maxRecentFiles) {
  m_maxRecentFiles = maxRecentFiles;
  m_recentFiles.clear();
  const QSettings settings(SettingsPathToRead(*this), QSettings::IniFormat);
  for (UINT number = 1; number <= maxRecentFiles; ++number) {
    const QString path = settings.value(RecentFileKey(number)).toString();
    if (!path.isEmpty()) m_recentFiles.push_back(path.toStdString());
  }
  m_previewPages = settings.value("Settings/PreviewPages", 0).toInt();
}

int CWinApp::ExitInstance() {
  if (m_maxRecentFiles > 0) {
    QSettings settings(SettingsPath(*this), QSettings::IniFormat);
    for (UINT number = 1; number <= m_maxRecentFiles; ++number) {
      if (number <= m_recentFiles.size()) {
        settings.setValue(RecentFileKey(number), QString::fromStdString(m_recentFiles[number - 1]));
      } else {
        settings.remove(RecentFileKey(number));
      }
    }
  }
  return m_exitCode;
}
