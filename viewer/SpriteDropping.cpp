// Files and folders dropped on the view or named by --open: opened as if chosen in the open dialog. A
// dropped file stands for itself, a folder for the regular files in it that the dialog lists as
// frames: names that end in a frame file's extension in any case and that are not hidden (not those
// of its sub-folders). Several of either give their union, each file once by what it is on disk
// (device and inode), under the path it was first reached by. A drop with no such file changes
// nothing. The set then shows at once: the window asks to be the active one, and while it is not,
// the new set's first frame is composed anyway.
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/MainFrame.h"
#include "platform/win32/user.h"
#include "viewer/VantoView.h"

namespace {

// What the dialog's first entry lists, lower case.
constexpr const char* kFrameExtensions[] = {".bmp"};

bool EndsInFrameExtension(const std::string& name) {
  for (const std::string_view extension : kFrameExtensions) {
    if (name.size() < extension.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < extension.size(); ++i) {
      char c = name[name.size() - extension.size() + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == extension[i];
    }
    if (same) return true;
  }
  return false;
}

bool ListedAsFrame(const std::string& name) { return !name.starts_with('.') && EndsInFrameExtension(name); }

// The dropped files so far, each once by identity, in the order they were reached.
class DroppedFiles {
 public:
  void Add(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (m_seen.insert({info.st_dev, info.st_ino}).second) m_paths.push_back(path);
  }
  std::vector<std::string>& Paths() { return m_paths; }

 private:
  std::set<std::pair<dev_t, ino_t>> m_seen;
  std::vector<std::string> m_paths;
};

// Adds what the dropped path stands for. Anything else (a device, a socket, a path that is gone)
// stands for nothing.
void AddDropped(const std::string& path, DroppedFiles& files) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_regular_file(status)) {
    files.Add(path);
    return;
  }
  if (!fs::is_directory(status)) return;
  std::set<std::string> listed;  // in name order, so that which spelling of a file wins never depends on the disk
  for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
    if (ListedAsFrame(entry->path().filename().string())) listed.insert(entry->path().string());
  }
  for (const std::string& name : listed) files.Add(name);
}

std::string DroppedPath(HDROP drop, UINT index) {
  std::string path(DragQueryFileA(drop, index, nullptr, 0), '\0');
  DragQueryFileA(drop, index, path.data(), static_cast<UINT>(path.size() + 1));
  return path;
}

}  // namespace

void CVantoView::OnDropFiles(HDROP drop) {
  std::vector<std::string> paths;
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
  for (UINT i = 0; i < count; ++i) paths.push_back(DroppedPath(drop, i));
  OpenFilesAndFolders(paths);
}

void CVantoView::OpenFilesAndFolders(const std::vector<std::string>& paths) {
  DroppedFiles files;
  for (const std::string& path : paths) AddDropped(path, files);
  if (files.Paths().empty()) return;
  if (TakeSpriteNames(files.Paths()) == 0) return;
  LoadSprites();
  CMainFrame* frame = MainFrame();
  SetForegroundWindow(frame->m_hWnd);
  if (frame->m_appActive == 0) ComposeFrame();
}
