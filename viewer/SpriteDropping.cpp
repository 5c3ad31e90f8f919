// Files and folders dropped on the view or named by --open: opened as if chosen in the open dialog. A
// dropped file stands for itself, a folder for its regular files whose names end in ".bmp" in any
// case (not those of its sub-folders); several of either give their union, each path once. A drop
// with no such file changes nothing.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "viewer/VantoView.h"

namespace {

bool EndsInBmp(const std::string& name) {
  constexpr char kExtension[] = ".bmp";
  constexpr std::size_t kLength = sizeof(kExtension) - 1;
  if (name.size() < kLength) return false;
  for (std::size_t i = 0; i < kLength; ++i) {
    char c = name[name.size() - kLength + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}

// Adds what the dropped path stands for. Anything else (a device, a socket, a path that is gone)
// stands for nothing.
void AddDropped(const std::string& path, std::set<std::string>& names) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_regular_file(status)) {
    names.insert(path);
    return;
  }
  if (!fs::is_directory(status)) return;
  for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code entryError;
    if (entry->is_regular_file(entryError) && EndsInBmp(entry->path().filename().string())) {
      names.insert(entry->path().string());
    }
  }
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
  std::set<std::string> names;
  for (const std::string& path : paths) AddDropped(path, names);
  if (names.empty()) return;
  OpenSpriteFiles(std::vector<std::string>(names.begin(), names.end()));
}
