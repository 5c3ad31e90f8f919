// File-change notifications on inotify, read through a socket notifier on the GUI thread. Each name
// has up to three marks: its file (whatever the name leads to now), the nearest existing folder on the
// way to it (its own folder while that exists) and, for a symlink, the folder of the file it leads to.
// Any notification that may concern a name (an event of its file, or of an entry of a marked folder
// on the way to it) follows the name again: marks whose file or folder is no longer what the name
// leads to are given back and new ones taken, and the name counts as changed when what stat tells of
// it (identity, size, times, existence) differs from what it told last.
#include "platform/win32/file_watch.h"
#include "platform/win32/internal/win32_testing.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

int g_liveWatches = 0;
std::optional<int> g_markLimit;

constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                        IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr int kSlowCheckMilliseconds = 1000;

// What stat tells of a file (through symlinks); all zero while it does not exist.
struct FileState {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified = 0;  // nanoseconds
  std::int64_t changed = 0;
  bool exists = false;

  bool operator==(const FileState&) const = default;
  bool SameFile(const FileState& other) const { return device == other.device && inode == other.inode; }
};

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileState StateOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim), true};
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The folder part of a path, spelled as in it ("/" for the root's entries, "." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The entry of `folder` that the path goes through.
std::string EntryBelow(const std::string& folder, const std::string& path) {
  const std::size_t start = path.starts_with(folder + "/") ? folder.size() + 1 : (folder == "/" ? 1 : 0);
  return path.substr(start, path.find('/', start) - start);
}

// A kernel mark on a file or folder, given back when nothing uses it any more.
struct Mark {
  int descriptor = -1;
  FileState on;  // what it was taken on
};

// One name and the marks that follow it.
struct WatchedFile {
  std::string path;
  FileState last;
  Mark file;
  Mark folder;  // the nearest existing folder on the way to the name's own
  std::string folderEntry;
  Mark target;  // a symlink's: the folder of the file it leads to
  std::string targetEntry;
  bool slow = false;  // some mark could not be taken: checked by change time
  std::unique_ptr<QTimer> settle;
};

// Closing a kernel notification instance waits until the kernel has let go of its marks, which takes
// milliseconds; a closed watch leaves its emptied instance here for the next one.
int g_spareInstance = -1;

int TakeInstance() {
  const int instance = std::exchange(g_spareInstance, -1);
  if (instance < 0) return ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // What the earlier watch's marks said before they went is nobody's now.
  std::array<char, 4096> discard;
  while (::read(instance, discard.data(), discard.size()) > 0) {
  }
  return instance;
}

void GiveBackInstance(int instance) {
  if (instance < 0) return;
  if (g_spareInstance < 0) {
    g_spareInstance = instance;
  } else {
    ::close(instance);
  }
}

}  // namespace

struct HFILEWATCH__ {
  int instance = TakeInstance();
  std::unique_ptr<QSocketNotifier> notifier;
  QTimer slowCheck;
  QObject receiver;  // ends every connection of this watch with it
  std::unordered_map<int, int> markUsers;
  int marksTaken = 0;
  bool held = false;
  std::vector<WatchedFile> files;
  FileChangeProc onChange;

  ~HFILEWATCH__() {
    files.clear();
    notifier.reset();
    for (const auto& [descriptor, users] : markUsers) ::inotify_rm_watch(instance, descriptor);
    GiveBackInstance(instance);
  }

  // A mark on what the path leads to now: the one already held when that is the same file.
  void Take(Mark& mark, const std::string& path, std::uint32_t events, WatchedFile& file) {
    const FileState now = StateOf(path);
    if (mark.descriptor >= 0 && now.exists && now.SameFile(mark.on)) return;
    GiveBack(mark);
    if (!now.exists) return;
    const bool allowed = !g_markLimit || marksTaken < *g_markLimit;
    const int descriptor =
        instance >= 0 && allowed ? ::inotify_add_watch(instance, path.c_str(), events | IN_MASK_ADD) : -1;
    if (descriptor < 0) {
      file.slow = true;
      return;
    }
    if (markUsers[descriptor]++ == 0) ++marksTaken;
    mark = {descriptor, now};
  }

  void GiveBack(Mark& mark) {
    const int descriptor = std::exchange(mark.descriptor, -1);
    const auto found = markUsers.find(descriptor);
    if (found == markUsers.end() || --found->second > 0) return;
    markUsers.erase(found);
    --marksTaken;
    ::inotify_rm_watch(instance, descriptor);
  }

  // The marks on what the name leads to now: folder first, then the file, so that nothing made in
  // between goes unseen.
  void Follow(WatchedFile& file) {
    file.slow = false;
    std::string folder = FolderOf(file.path);
    while (!IsFolder(folder) && folder != "/" && folder != ".") folder = FolderOf(folder);
    Take(file.folder, folder, kFolderEvents, file);
    file.folderEntry = EntryBelow(folder, file.path);
    std::string target;
    if (IsLink(file.path)) {
      if (char* resolved = ::realpath(file.path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
      }
    }
    if (target.empty()) {
      GiveBack(file.target);
      file.targetEntry.clear();
    } else {
      Take(file.target, FolderOf(target), kFolderEvents, file);
      file.targetEntry = EntryBelow(FolderOf(target), target);
    }
    Take(file.file, file.path, kFileEvents, file);
  }

  // Followed again; when it changed, quiet for the settle time from now.
  void Check(WatchedFile& file, bool touched) {
    Follow(file);
    const FileState now = StateOf(file.path);
    if (!touched && now == file.last) return;
    file.last = now;
    file.settle->start();
  }

  void Settled(WatchedFile& file) {
    Follow(file);
    file.last = StateOf(file.path);
    if (file.last.exists) onChange(file.path);
  }

  void ReadNotifications() {
    // Each name once, however many notifications concern it.
    std::vector<char> concerned(files.size(), 0);  // 2: an event of its own file
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    for (;;) {
      const ssize_t length = ::read(instance, buffer.data(), buffer.size());
      if (length <= 0) break;
      for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        Concern(*event, concerned);
      }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (concerned[i] != 0) Check(files[i], concerned[i] == 2);
    }
  }

  void Concern(const inotify_event& event, std::vector<char>& concerned) {
    const bool overflow = (event.mask & IN_Q_OVERFLOW) != 0;  // some were lost: every name may have changed
    const bool gone = (event.mask & IN_IGNORED) != 0;         // the kernel let go of the mark itself
    if (gone && markUsers.erase(event.wd) > 0) --marksTaken;
    const std::string entry = event.len > 0 ? std::string(event.name) : std::string();
    for (std::size_t i = 0; i < files.size(); ++i) {
      WatchedFile& file = files[i];
      bool lost = false;
      if (gone) {
        for (Mark* mark : {&file.file, &file.folder, &file.target}) {
          if (mark->descriptor == event.wd) {
            mark->descriptor = -1;
            lost = true;
          }
        }
      }
      if (!overflow && file.file.descriptor == event.wd) {
        concerned[i] = 2;
      } else if (overflow || lost ||
                 (file.folder.descriptor == event.wd && (entry.empty() || entry == file.folderEntry)) ||
                 (file.target.descriptor == event.wd && (entry.empty() || entry == file.targetEntry))) {
        concerned[i] = std::max<char>(concerned[i], 1);
      }
    }
  }

  void CheckSlowNames() {
    for (WatchedFile& file : files) {
      if (file.slow) Check(file, false);
    }
  }

  int SlowNames() const {
    int slow = 0;
    for (const WatchedFile& file : files) slow += file.slow ? 1 : 0;
    return slow;
  }

  void Hold(bool hold) {
    held = hold;
    if (notifier) notifier->setEnabled(!hold);
    if (hold) {
      slowCheck.stop();
      return;
    }
    CheckSlowNames();
    if (SlowNames() > 0) slowCheck.start();
  }
};

HFILEWATCH CreateFileWatch(const std::vector<std::string>& paths, DWORD settleMilliseconds, FileChangeProc onChange) {
  auto watch = std::make_unique<HFILEWATCH__>();
  watch->onChange = std::move(onChange);
  watch->files.reserve(paths.size());
  std::unordered_set<std::string> seen;
  for (const std::string& path : paths) {
    if (!seen.insert(path).second) continue;
    WatchedFile file{path, {}, {}, {}, {}, {}, {}, false, std::make_unique<QTimer>()};
    file.settle->setSingleShot(true);
    file.settle->setInterval(static_cast<int>(settleMilliseconds));
    watch->files.push_back(std::move(file));
  }
  // The list is complete: the files stay where they are from here on.
  HFILEWATCH__* self = watch.get();
  for (WatchedFile& file : watch->files) {
    self->Follow(file);
    file.last = StateOf(file.path);
    QObject::connect(file.settle.get(), &QTimer::timeout, &watch->receiver, [self, &file] { self->Settled(file); });
  }
  if (watch->instance >= 0) {
    watch->notifier = std::make_unique<QSocketNotifier>(watch->instance, QSocketNotifier::Read);
    QObject::connect(watch->notifier.get(), &QSocketNotifier::activated, &watch->receiver,
                     [self] { self->ReadNotifications(); });
  }
  watch->slowCheck.setInterval(kSlowCheckMilliseconds);
  QObject::connect(&watch->slowCheck, &QTimer::timeout, &watch->receiver, [self] { self->CheckSlowNames(); });
  if (watch->SlowNames() > 0) watch->slowCheck.start();
  ++g_liveWatches;
  return watch.release();
}

void CloseFileWatch(HFILEWATCH watch) {
  if (watch == nullptr) return;
  --g_liveWatches;
  delete watch;
}

void HoldFileWatch(HFILEWATCH watch, BOOL hold) {
  if (watch != nullptr && watch->held != (hold != FALSE)) watch->Hold(hold != FALSE);
}

int FileWatchSlowNames(HFILEWATCH watch) { return watch != nullptr ? watch->SlowNames() : 0; }

namespace platform::testing {

int LiveFileWatches() { return g_liveWatches; }

void SetKernelWatchLimit(std::optional<int> marks) { g_markLimit = marks; }

}  // namespace platform::testing
