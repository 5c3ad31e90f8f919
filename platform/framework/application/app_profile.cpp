// The application's settings and recent-file list, kept by QSettings in an INI file in the user's
// configuration folder: <key>/<application>.conf under a settings key, else <application>.ini.
#include <QSettings>
#include <QStandardPaths>

#include <memory>

#include "platform/framework/application/win_app.h"

namespace {

// Loads the settings and the recent-file list at start-up and writes the list back at exit. Both
// ends go through OpenSettings, which works out the path afresh from the settings key and
// application name, so these must be set before LoadStdProfileSettings and stay unchanged until
// ExitInstance, or the two would use different files. The limit stored by loading also decides how
// many entries the exit touches.
constexpr char kRecentFileSection[] = "Recent File List";

std::unique_ptr<QSettings> OpenSettings(const CWinApp& app) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString name = QString::fromStdString(app.m_appName);
  const QString path = app.m_registryKey.empty()
                           ? folder + "/" + name + ".ini"
                           : folder + "/" + QString::fromStdString(app.m_registryKey) + "/" + name + ".conf";
  return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QString RecentFileKey(UINT number) { return QString("%1/File%2").arg(kRecentFileSection).arg(number); }

}  // namespace

void CWinApp::SetRegistryKey(LPCSTR key) { m_registryKey = key != nullptr ? key : ""; }

void CWinApp::LoadStdProfileSettings(UINT maxRecentFiles) {
  m_maxRecentFiles = maxRecentFiles;
  m_recentFiles.clear();
  const std::unique_ptr<QSettings> settings = OpenSettings(*this);
  for (UINT number = 1; number <= maxRecentFiles; ++number) {
    const QString path = settings->value(RecentFileKey(number)).toString();
    // Numbers without a path are skipped, so the list closes up: with File1 and File3 stored it
    // holds two entries.
    if (!path.isEmpty()) m_recentFiles.push_back(path.toStdString());
  }
  m_previewPages = settings->value("Settings/PreviewPages", 0).toInt();
}

int CWinApp::ExitInstance() {
  if (m_maxRecentFiles > 0) {
    const std::unique_ptr<QSettings> settings = OpenSettings(*this);
    // Keys beyond the current list are removed so that old entries don't return: with a limit of 4
    // and two files, File1 and File2 are written, File3 and File4 removed.
    for (UINT number = 1; number <= m_maxRecentFiles; ++number) {
      if (number <= m_recentFiles.size()) {
        settings->setValue(RecentFileKey(number), QString::fromStdString(m_recentFiles[number - 1]));
      } else {
        settings->remove(RecentFileKey(number));
      }
    }
  }
  return m_exitCode;
}
