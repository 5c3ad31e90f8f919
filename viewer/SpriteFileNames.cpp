// The files a folder contributes to a set of sprite frames, with or without its sub-folders', the union
// of several paths, each folder entry once, and the numbered sequence one frame belongs to.
#include "viewer/SpriteFileNames.h"

#include <sys/stat.h>

#include <algorithm>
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A name as its sequence sees it: "walk_07.png" is the stem "walk_", the number "07" and the extension
// ".png". No number: an empty one.
struct NumberedName {
  std::string stem;
  std::string number;
  std::string extension;
};

NumberedName SplitNumbered(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t end = dot == std::string::npos ? name.size() : dot;
  std::size_t begin = end;
  while (begin > 0 && IsDigit(name[begin - 1])) --begin;
  return {name.substr(0, begin), name.substr(begin, end - begin), name.substr(end)};
}

// The files named so far, each folder entry once, in the order they were reached. An entry is its
// folder's real path and its own name: a folder reached through a symlink, or a name given twice, is the
// same entry, while two names that are links to one picture are two (a renderer's held frames). A folder
// is walked once: reached again (named twice, or once itself and once as a sub-folder), it has nothing new.
class NamedFiles {
 public:
  void Add(const std::filesystem::path& realFolder, const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (m_seen.insert({realFolder, std::filesystem::path(path).filename()}).second) m_paths.push_back(path);
  }
  bool FirstWalkOf(const std::filesystem::path& realFolder) { return m_walked.insert(realFolder).second; }
  std::vector<std::string> Paths() && { return std::move(m_paths); }

 private:
  std::set<std::pair<std::filesystem::path, std::filesystem::path>> m_seen;
  std::set<std::filesystem::path> m_walked;
  std::vector<std::string> m_paths;
};

void AddFolder(const std::string& path, SubFolders subFolders, NamedFiles& files) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path realFolder = fs::canonical(path, error);
  if (error || !files.FirstWalkOf(realFolder)) return;
  // In name order, so that the set's order never depends on the disk.
  std::set<std::string> listed;
  std::set<std::string> subFolderPaths;
  for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (ListedAsFrame(name)) listed.insert(entry->path().string());
    // As find walks without -L: a link to a folder is not followed, so that no link leads in a loop.
    if (subFolders == SubFolders::Included && !name.starts_with('.') && !entry->is_symlink(error) &&
        entry->is_directory(error)) {
      subFolderPaths.insert(entry->path().string());
    }
  }
  for (const std::string& name : listed) files.Add(realFolder, name);
  for (const std::string& folder : subFolderPaths) AddFolder(folder, subFolders, files);
}

void AddNamedBy(const std::string& path, SubFolders subFolders, NamedFiles& files) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_regular_file(status)) {
    const fs::path folder = fs::path(path).parent_path();
    const fs::path realFolder = fs::canonical(folder.empty() ? fs::path(".") : folder, error);
    if (!error) files.Add(realFolder, path);
    return;
  }
  if (fs::is_directory(status)) AddFolder(path, subFolders, files);
}

}  // namespace

std::vector<std::string> SpriteSequenceOf(const std::string& frame) {
  namespace fs = std::filesystem;
  const fs::path path(frame);
  const std::string name = path.filename().string();
  const NumberedName numbered = SplitNumbered(name);
  std::error_code error;
  if (numbered.number.empty() || !ListedAsFrame(name) || !fs::is_regular_file(path, error)) return {};
  const fs::path folder = path.parent_path();
  std::set<std::string> members;  // in name order, as a folder's files come
  for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string member = entry->path().filename().string();
    const NumberedName other = SplitNumbered(member);
    if (other.stem != numbered.stem || other.extension != numbered.extension || other.number.empty()) continue;
    if (member != name && entry->is_regular_file(error)) members.insert(member);
  }
  std::vector<std::string> paths;
  for (const std::string& member : members) paths.push_back((folder / member).string());
  paths.insert(std::lower_bound(paths.begin(), paths.end(), frame), frame);
  return paths;
}

std::vector<std::string> SpriteFilesNamedBy(const std::vector<std::string>& paths, SubFolders subFolders) {
  NamedFiles files;
  for (const std::string& path : paths) AddNamedBy(path, subFolders, files);
  return std::move(files).Paths();
}
