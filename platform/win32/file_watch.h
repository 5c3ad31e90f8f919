// File-change notifications: a watch over a fixed list of file names, told by the kernel's
// notifications (inotify). Names are followed, not the files that happened to hold them: a file
// replaced by a rename, removed and made again, a symlink re-pointed or replaced by a file, all count
// as the name's file; a symlinked folder on the way that is re-pointed leads to the files of its new
// target; and a folder on the way that is removed, moved aside or made again is followed through the
// nearest folder above it that exists until it is back.
// A file is reported once it has been quiet for the settle time, and only while it exists: a burst of
// writes is one report, a removal is none and the file's return is one. Reports are calls on the GUI
// thread from whatever event loop runs (the message loop or a modal one), never from inside
// CreateFileWatch or CloseFileWatch; a watch that resumes reports from inside HoldFileWatch what
// changed and has been quiet since. No thread: nothing runs while nothing changes, and nothing at all
// while the watch is held (the kernel keeps what it notices until the watch resumes).
// A name the kernel cannot watch (the user's watches are used up) is checked by its change time
// instead: when the watch resumes and at most once a second while it runs.
// Paths are bytes, as the system's calls take them; they need not be valid UTF-8.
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

// TRUE: nothing of the watch runs until it is resumed with FALSE, which reads what the kernel kept and
// checks the names watched by change time: before it returns, each name that changed and whose file has
// been left alone for the settle time is reported; the others are once they are quiet. Null does
// nothing.
void HoldFileWatch(HFILEWATCH watch, BOOL hold);

// How many of the watch's names are checked by change time, not told by the kernel. 0 for null.
int FileWatchSlowNames(HFILEWATCH watch);
