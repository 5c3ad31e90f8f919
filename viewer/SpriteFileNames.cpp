// The files a folder contributes to a set of sprite frames, and the union of several paths, each file
// once by identity.
#include "viewer/SpriteFileNames.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string_view>
#include <utility>

namespace {

// What the open dialog's BMP and PNG entries list, lower case.
constexpr const char* kFrameExtensions[] = {".bmp", ".png"};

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

// The files named so far, each once by identity, in the order they were reached.
class NamedFiles {
 public:
  void Add(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (m_seen.insert({info.st_dev, info.st_ino}).second) m_paths.push_back(path);
  }
  std::vector<std::string> Paths() && { return std::move(m_paths); }

 private:
  std::set<std::pair<dev_t, ino_t>> m_seen;
  std::vector<std::string> m_paths;
};

void AddNamedBy(const std::string& path, NamedFiles& files) {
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

}  // namespace

std::vector<std::string> SpriteFilesNamedBy(const std::vector<std::string>& paths) {
  NamedFiles files;
  for (const std::string& path : paths) AddNamedBy(path, files);
  return std::move(files).Paths();
}
