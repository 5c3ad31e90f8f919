// CFileDialog on Qt's widget-based QFileDialog: m_ofn turned into the dialog's settings, the chosen
// files packed back into m_ofn.lpstrFile, and the walk over them.
#include "platform/framework/dialogs/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <cstring>
#include <vector>

#include "platform/framework/internal/modal_run.h"
#include "platform/win32/internal/not_supported.h"
#include "platform/win32/internal/window_qt.h"

namespace {

DWORD g_lastError = 0;

constexpr DWORD kOpenFlags = OFN_READONLY | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ALLOWMULTISELECT |
                             OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER;
constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_EXPLORER;

QString FromSetting(LPCSTR text) {
  return QDir::fromNativeSeparators(QString::fromUtf8(text).replace('\\', '/'));
}

// "*.*" means every file on the window system; Qt's "*.*" would ask for a dot.
QString QtPatterns(const char* patterns) {
  QStringList list;
  for (const QString& pattern : QString::fromUtf8(patterns).split(';', Qt::SkipEmptyParts)) {
    const QString trimmed = pattern.trimmed();
    list << (trimmed == "*.*" ? QString("*") : trimmed);
  }
  return list.join(' ');
}

struct NameFilter {
  QString display;  // as the dialog shows it
  QString qt;       // the display text with the patterns appended in parentheses
};

// The pairs of a zero-separated filter as Qt name filters. The patterns are appended in parentheses
// and hidden again (HideNameFilterDetails), so each entry reads exactly as its display text.
std::vector<NameFilter> NameFilters(LPCSTR filter) {
  std::vector<NameFilter> filters;
  if (filter == nullptr) return filters;
  for (const char* text = filter; *text != '\0';) {
    const char* patterns = text + std::strlen(text) + 1;
    if (*patterns == '\0') break;
    const QString display = QString::fromUtf8(text);
    filters.push_back({display, display + " (" + QtPatterns(patterns) + ")"});
    text = patterns + std::strlen(patterns) + 1;
  }
  return filters;
}

// "*.bmp", ".bmp" and "bmp" all mean the extension bmp.
QString DefaultSuffix(LPCSTR extension) {
  QString suffix = QString::fromUtf8(extension != nullptr ? extension : "");
  while (suffix.startsWith('*') || suffix.startsWith('.')) suffix.remove(0, 1);
  return suffix;
}

QWidget* OwnerWidget(HWND owner) { return owner != nullptr ? owner->window.data() : nullptr; }

}  // namespace

DWORD CommDlgExtendedError() { return g_lastError; }

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_openFileDialog(openFileDialog), m_parent(parent) {
  if (defaultExtension != nullptr) m_defaultExtension = defaultExtension;
  if (filter != nullptr) {
    // "Text|patterns|Text|patterns||" becomes the zero-separated form.
    m_filter = filter;
    for (char& c : m_filter) {
      if (c == '|') c = '\0';
    }
    m_filter.push_back('\0');
    m_ofn.lpstrFilter = m_filter.c_str();
  }
  if (fileName != nullptr) std::strncpy(m_ownBuffer, fileName, sizeof(m_ownBuffer) - 1);
  m_ofn.lpstrFile = m_ownBuffer;
  m_ofn.nMaxFile = sizeof(m_ownBuffer);
  m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK;
  m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
  m_ofn.hwndOwner = parent != nullptr ? parent->m_hWnd : nullptr;
}

int CFileDialog::DoModal() {
  g_lastError = 0;
  if ((m_ofn.Flags & ~(m_openFileDialog ? kOpenFlags : kSaveFlags)) != 0) {
    platform::NotSupported(m_openFileDialog ? "CFileDialog: flags other than the open dialog's own"
                                            : "CFileDialog: flags other than the save dialog's own",
                           "they are ignored");
  }
  if (m_ofn.lpstrFile == nullptr || m_ofn.nMaxFile < 2) return IDCANCEL;

  HWND owner = m_ofn.hwndOwner != nullptr ? m_ofn.hwndOwner : (m_parent != nullptr ? m_parent->m_hWnd : nullptr);
  QWidget* ownerWidget = OwnerWidget(owner);
  QFileDialog dialog(ownerWidget != nullptr ? ownerWidget->window() : nullptr);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (m_openFileDialog) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const bool mustExist = (m_ofn.Flags & (OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT)) != 0;
    dialog.setFileMode((m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                       : mustExist                         ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (m_ofn.Flags & OFN_OVERWRITEPROMPT) == 0);
  }
  if (m_ofn.lpstrTitle != nullptr) dialog.setWindowTitle(QString::fromUtf8(m_ofn.lpstrTitle));
  if (m_ofn.lpstrInitialDir != nullptr) dialog.setDirectory(QDir(FromSetting(m_ofn.lpstrInitialDir)).absolutePath());
  dialog.setDefaultSuffix(DefaultSuffix(m_ofn.lpstrDefExt));
  const std::vector<NameFilter> filters = NameFilters(m_ofn.lpstrFilter);
  if (!filters.empty()) {
    QStringList qtFilters;
    for (const NameFilter& filter : filters) qtFilters << filter.qt;
    dialog.setNameFilters(qtFilters);
    const std::size_t index = m_ofn.nFilterIndex >= 1 && m_ofn.nFilterIndex <= filters.size() ? m_ofn.nFilterIndex - 1 : 0;
    dialog.selectNameFilter(filters[index].qt);
  }
  if (m_ofn.lpstrFile[0] != '\0') dialog.selectFile(FromSetting(m_ofn.lpstrFile));

  // The selection as it was accepted: the listing may still sort itself before exec returns.
  QStringList chosen;
  QObject::connect(&dialog, &QDialog::accepted, [&chosen, &dialog] { chosen = dialog.selectedFiles(); });
  const int result = dialog.exec();
  platform::ReactivateMainWindow();
  if (result != QDialog::Accepted || chosen.isEmpty()) return IDCANCEL;
  for (std::size_t i = 0; i < filters.size(); ++i) {
    if (filters[i].display == dialog.selectedNameFilter()) m_ofn.nFilterIndex = static_cast<DWORD>(i + 1);
  }

  // One file: its full path. Several: the folder, then each name relative to it.
  std::vector<std::string> parts;
  if (chosen.size() == 1) {
    parts.push_back(QFileInfo(chosen.front()).absoluteFilePath().toStdString());
  } else {
    const QDir folder = QFileInfo(chosen.front()).absoluteDir();
    parts.push_back(folder.absolutePath().toStdString());
    for (const QString& file : chosen) parts.push_back(folder.relativeFilePath(file).toStdString());
  }
  std::size_t needed = 1;  // the final zero
  for (const std::string& part : parts) needed += part.size() + 1;
  if (needed > m_ofn.nMaxFile) {
    g_lastError = FNERR_BUFFERTOOSMALL;
    return IDCANCEL;
  }

  char* out = m_ofn.lpstrFile;
  for (const std::string& part : parts) {
    std::memcpy(out, part.c_str(), part.size() + 1);
    out += part.size() + 1;
  }
  *out = '\0';
  const std::string& first = parts.front();
  m_ofn.nFileOffset = static_cast<WORD>(chosen.size() == 1 ? first.rfind('/') + 1 : first.size() + 1);
  return IDOK;
}

POSITION CFileDialog::GetStartPosition() const {
  if (m_ofn.lpstrFile == nullptr || m_ofn.lpstrFile[0] == '\0') return nullptr;
  return reinterpret_cast<POSITION>(m_ofn.lpstrFile);
}

std::string CFileDialog::GetNextPathName(POSITION& position) const {
  const char* buffer = m_ofn.lpstrFile;
  const char* current = reinterpret_cast<const char*>(position);
  if (current == nullptr) return std::string();
  const char* afterFirst = buffer + std::strlen(buffer) + 1;
  if (*afterFirst == '\0') {  // a single full path
    position = nullptr;
    return buffer;
  }
  if (current == buffer) current = afterFirst;  // the walk starts at the first name
  std::string folder = buffer;
  if (folder.back() != '/') folder += '/';
  const std::string name = current;
  const char* next = current + name.size() + 1;
  position = *next == '\0' ? nullptr : reinterpret_cast<POSITION>(const_cast<char*>(next));
  return folder + name;
}
