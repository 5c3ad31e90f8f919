// The file names a folder contributes to a set of sprite frames, and the union of several paths.
#include "viewer/SpriteFileNames.h"

#include <filesystem>
#include <set>

namespace {

bool EndsIn(const std::string& name, const std::string& extension) {
  if (name.size() < extension.size()) return false;
  for (std::size_t i = 0; i < extension.size(); ++i) {
    char c = name[name.size() - extension.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != extension[i]) return false;
  }
  return true;
}

bool IsFrameFileName(const std::string& name) { return EndsIn(name, ".bmp") || EndsIn(name, ".png"); }

void AddNamedBy(const std::string& path, std::set<std::string>& names) {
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
    if (entry->is_regular_file(entryError) && IsFrameFileName(entry->path().filename().string())) {
      names.insert(entry->path().string());
    }
  }
}

}  // namespace

std::vector<std::string> SpriteFilesNamedBy(const std::vector<std::string>& paths) {
  std::set<std::string> names;
  for (const std::string& path : paths) AddNamedBy(path, names);
  return {names.begin(), names.end()};
}
