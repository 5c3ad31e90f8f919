// File-change notifications on inotify, read through a socket notifier on the GUI thread. Each name
// has marks on its file (whatever the name leads to now), on the nearest existing folder on the way to
// that file (the file's own folder while that exists) and on the folder of each symlink met on the way
// to it, the name's own or a folder's. Any notification that may concern a name (an event of its file,
// or of the entry of a marked folder that the way goes through) follows the name again: marks whose
// file or folder is no longer on its way are given back and new ones taken, and the name counts as
// changed when what stat tells of it (identity, size, times, existence) differs from what it told last.
#include "platform/win32/file_watch.h"
#include "platform/win32/internal/win32_testing.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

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

// Whether nothing has written to the file or changed it for this long (by its own times, which the
// kernel keeps on the real-time clock). A file whose times lie ahead of the clock never has.
bool LeftAloneFor(const FileState& state, int milliseconds) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return state.exists && Nanoseconds(now) - std::max(state.modified, state.changed) >=
                             static_cast<std::int64_t>(milliseconds) * 1000000;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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

// A folder on the way to a file and the entry of it that the way goes through.
struct Passage {
  std::string folder;  // spelled without symlinks
  std::string entry;
};

// Where a path leads, found as the kernel finds it: each symlink met on the way (one that holds the
// next symlink included) as the folder that holds it and the link's entry, and the path of the file
// it all leads to, spelled without symlinks. A relative path starts from the working folder.
struct Way {
  std::vector<Passage> links;
  std::string file;
};

Way WayTo(const std::string& path) {
  constexpr int kMostLinks = 40;  // as many as the kernel follows
  Way way;
  std::string done;  // the part walked, without symlinks; empty for the root
  if (!path.starts_with('/')) {
    if (char* working = ::getcwd(nullptr, 0)) {
      done = working;
      std::free(working);
    }
    if (done == "/") done.clear();
  }
  std::vector<std::string> ahead;  // the entries still to walk, the next one last
  auto prepend = [&ahead](const std::string& spelled) {
    std::vector<std::string> entries;
    for (std::size_t start = 0; start <= spelled.size();) {
      const std::size_t end = std::min(spelled.find('/', start), spelled.size());
      entries.push_back(spelled.substr(start, end - start));
      start = end + 1;
    }
    ahead.insert(ahead.end(), entries.rbegin(), entries.rend());
  };
  prepend(path);
  std::array<char, 4096> target;
  while (!ahead.empty()) {
    const std::string entry = std::move(ahead.back());
    ahead.pop_back();
    if (entry.empty() || entry == ".") continue;
    if (entry == "..") {
      done.resize(std::min(done.size(), done.rfind('/')));
      continue;
    }
    const std::string next = done + "/" + entry;
    const ssize_t length = static_cast<int>(way.links.size()) < kMostLinks
                               ? ::readlink(next.c_str(), target.data(), target.size())
                               : -1;
    if (length <= 0) {
      done = next;
      continue;
    }
    way.links.push_back({done.empty() ? "/" : done, entry});
    const std::string leadsTo(target.data(), static_cast<std::size_t>(length));
    if (leadsTo.starts_with('/')) done.clear();
    prepend(leadsTo);
  }
  way.file = done.empty() ? "/" : done;
  return way;
}

// A kernel mark on a file or folder, given back when nothing uses it any more.
struct Mark {
  int descriptor = -1;
  FileState on;  // what it was taken on
};

// A mark on a folder of a name's way, which concerns the name through one entry.
struct FolderMark {
  Mark mark;
  std::string entry;

  bool Concerns(const inotify_event& event, const std::string& name) const {
    return mark.descriptor == event.wd && (name.empty() || name == entry);
  }
};

// One name and the marks that follow it.
struct WatchedFile {
  std::string path;
  FileState last;
  Mark file;
  FolderMark folder;              // the nearest existing folder on the way to the file it leads to
  std::vector<FolderMark> links;  // the folder of each symlink on the way, through the link's entry
  bool slow = false;              // some mark could not be taken: checked by change time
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

  // The marks on what the name leads to now: folders first, then the file, so that nothing made in
  // between goes unseen.
  void Follow(WatchedFile& file) {
    file.slow = false;
    const Way way = WayTo(file.path);
    while (file.links.size() > way.links.size()) {
      GiveBack(file.links.back().mark);
      file.links.pop_back();
    }
    file.links.resize(way.links.size());
    for (std::size_t i = 0; i < way.links.size(); ++i) {
      Take(file.links[i].mark, way.links[i].folder, kFolderEvents, file);
      file.links[i].entry = way.links[i].entry;
    }
    std::string folder = FolderOf(way.file);
    while (!IsFolder(folder) && folder != "/" && folder != ".") folder = FolderOf(folder);
    Take(file.folder.mark, folder, kFolderEvents, file);
    file.folder.entry = EntryBelow(folder, way.file);
    Take(file.file, file.path, kFileEvents, file);
  }

  // Followed again; when it changed, quiet for the settle time from now. On resuming, a change that
  // has been left alone for the settle time already is reported at once.
  void Check(WatchedFile& file, bool touched, bool resuming) {
    Follow(file);
    const FileState now = StateOf(file.path);
    if (!touched && now == file.last) return;
    file.last = now;
    if (resuming && LeftAloneFor(now, file.settle->interval())) {
      file.settle->stop();
      onChange(file.path);
      return;
    }
    file.settle->start();
  }

  void Settled(WatchedFile& file) {
    Follow(file);
    file.last = StateOf(file.path);
    if (file.last.exists) onChange(file.path);
  }

  void ReadNotifications(bool resuming) {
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
      if (concerned[i] != 0) Check(files[i], concerned[i] == 2, resuming);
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
        std::vector<Mark*> marks{&file.file, &file.folder.mark};
        for (FolderMark& link : file.links) marks.push_back(&link.mark);
        for (Mark* mark : marks) {
          if (mark->descriptor == event.wd) {
            mark->descriptor = -1;
            lost = true;
          }
        }
      }
      const auto throughLink = [&](const FolderMark& link) { return link.Concerns(event, entry); };
      if (!overflow && file.file.descriptor == event.wd) {
        concerned[i] = 2;
      } else if (overflow || lost || file.folder.Concerns(event, entry) ||
                 std::any_of(file.links.begin(), file.links.end(), throughLink)) {
        concerned[i] = std::max<char>(concerned[i], 1);
      }
    }
  }

  void CheckSlowNames(bool resuming) {
    for (WatchedFile& file : files) {
      if (file.slow) Check(file, false, resuming);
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
    // What the kernel kept and what the slow names show, at once: the caller's next picture has it.
    ReadNotifications(true);
    CheckSlowNames(true);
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
    WatchedFile file{path, {}, {}, {}, {}, false, std::make_unique<QTimer>()};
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
                     [self] { self->ReadNotifications(false); });
  }
  watch->slowCheck.setInterval(kSlowCheckMilliseconds);
  QObject::connect(&watch->slowCheck, &QTimer::timeout, &watch->receiver, [self] { self->CheckSlowNames(false); });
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
