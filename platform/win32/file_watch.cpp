// File-change notifications on QFileSystemWatcher. The watcher drops a file from its list when the
// file is removed or renamed away, so every event puts a file that exists again back on the list. A
// folder event names no file: a file of that folder counts as changed when what stat tells of it
// (identity, size, times, existence) differs from what it told last.
#include "platform/win32/file_watch.h"
#include "platform/win32/internal/win32_testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <unordered_set>

namespace {

int g_liveWatches = 0;

// What stat tells of a file; all zero while it does not exist.
struct FileState {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified = 0;  // nanoseconds
  std::int64_t changed = 0;
  bool exists = false;

  bool operator==(const FileState&) const = default;
};

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileState StateOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return {info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim), true};
}

struct WatchedFile {
  std::string path;
  QString name;    // the path for Qt
  QString folder;  // absolute, as the watcher reports it
  FileState last;
  std::unique_ptr<QTimer> settle;
};

}  // namespace

namespace {

// Closing a kernel notification instance waits until the kernel has let go of its marks, which takes
// milliseconds; a closed watch leaves its emptied watcher here for the next one, owned by the
// application object meanwhile so that it goes with it.
QPointer<QFileSystemWatcher> g_spareWatcher;

std::unique_ptr<QFileSystemWatcher> TakeWatcher() {
  std::unique_ptr<QFileSystemWatcher> watcher(g_spareWatcher.data());
  g_spareWatcher = nullptr;
  if (!watcher) return std::make_unique<QFileSystemWatcher>();
  watcher->setParent(nullptr);
  return watcher;
}

void GiveBackWatcher(std::unique_ptr<QFileSystemWatcher> watcher) {
  const QStringList paths = watcher->files() + watcher->directories();
  if (!paths.isEmpty()) watcher->removePaths(paths);
  if (g_spareWatcher || QCoreApplication::instance() == nullptr) return;
  watcher->setParent(QCoreApplication::instance());
  g_spareWatcher = watcher.release();
}

}  // namespace

struct HFILEWATCH__ {
  std::unique_ptr<QFileSystemWatcher> watcher = TakeWatcher();
  QObject receiver;  // ends every connection of this watch with it
  std::vector<WatchedFile> files;
  FileChangeProc onChange;

  ~HFILEWATCH__() {
    files.clear();
    QObject::disconnect(watcher.get(), nullptr, &receiver, nullptr);
    GiveBackWatcher(std::move(watcher));
  }

  // Back on the watcher's list while it exists, and quiet for the settle time from now.
  void Touch(WatchedFile& file) {
    file.last = StateOf(file.name);
    Follow(file);
    file.settle->start();
  }

  void Follow(WatchedFile& file) {
    if (file.last.exists && !watcher->files().contains(file.name)) watcher->addPath(file.name);
  }

  void FileChanged(const QString& name) {
    for (WatchedFile& file : files) {
      if (file.name == name) Touch(file);
    }
  }

  void FolderChanged(const QString& folder) {
    for (WatchedFile& file : files) {
      if (file.folder == folder && StateOf(file.name) != file.last) Touch(file);
    }
  }

  void Settled(WatchedFile& file) {
    file.last = StateOf(file.name);
    if (!file.last.exists) return;
    Follow(file);
    onChange(file.path);
  }
};

HFILEWATCH CreateFileWatch(const std::vector<std::string>& paths, DWORD settleMilliseconds, FileChangeProc onChange) {
  auto watch = std::make_unique<HFILEWATCH__>();
  watch->onChange = std::move(onChange);
  watch->files.reserve(paths.size());
  std::unordered_set<std::string> seen;
  QStringList folders;
  QStringList followed;  // one call for all: the watcher's work per call is not per path
  for (const std::string& path : paths) {
    if (!seen.insert(path).second) continue;
    const QString name = QString::fromStdString(path);
    WatchedFile file{path, name, QFileInfo(name).absolutePath(), StateOf(name), std::make_unique<QTimer>()};
    file.settle->setSingleShot(true);
    file.settle->setInterval(static_cast<int>(settleMilliseconds));
    if (!folders.contains(file.folder)) folders.append(file.folder);
    if (file.last.exists) followed.append(name);
    watch->files.push_back(std::move(file));
  }
  // The list is complete: the files stay where they are from here on.
  HFILEWATCH__* self = watch.get();
  for (WatchedFile& file : watch->files) {
    QObject::connect(file.settle.get(), &QTimer::timeout, &watch->receiver, [self, &file] { self->Settled(file); });
  }
  for (const QString& folder : folders) {
    if (QFileInfo(folder).isDir()) followed.append(folder);
  }
  if (!followed.isEmpty()) watch->watcher->addPaths(followed);
  QObject::connect(watch->watcher.get(), &QFileSystemWatcher::fileChanged, &watch->receiver,
                   [self](const QString& name) { self->FileChanged(name); });
  QObject::connect(watch->watcher.get(), &QFileSystemWatcher::directoryChanged, &watch->receiver,
                   [self](const QString& folder) { self->FolderChanged(folder); });
  ++g_liveWatches;
  return watch.release();
}

void CloseFileWatch(HFILEWATCH watch) {
  if (watch == nullptr) return;
  --g_liveWatches;
  delete watch;
}

namespace platform::testing {

int LiveFileWatches() { return g_liveWatches; }

}  // namespace platform::testing
