// File-change notifications: a watch over a fixed list of files, told by the kernel's notifications
// (inotify, through Qt's file system watcher). Each file's folder is watched too, so that a file
// replaced by a rename, or removed and made again, is still followed under its name.
// A file is reported once it has been quiet for the settle time, and only while it exists: a burst of
// writes is one report, a removal is none and the file's return is one. Reports are calls on the GUI
// thread from whatever event loop runs (the message loop or a modal one), never from inside
// CreateFileWatch or CloseFileWatch. No thread, no polling: nothing runs while nothing changes.
// (Where the kernel has no notifications at all, Qt falls back to polling the files.)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

struct HFILEWATCH__;
using HFILEWATCH = HFILEWATCH__*;

// Called with the path of a file that changed and settled, spelled as it was given.
using FileChangeProc = std::function<void(const std::string& path)>;

// Starts watching the files (full paths; a repeated path counts once; a file that does not exist yet
// is reported when it comes). Never null; the caller closes it.
HFILEWATCH CreateFileWatch(const std::vector<std::string>& paths, DWORD settleMilliseconds, FileChangeProc onChange);

// Ends the watch at once: no report arrives after it. Null does nothing.
void CloseFileWatch(HFILEWATCH watch);
