// The loaded set's files followed on disk, and the reloads of the rows whose files changed: a file
// that changed and has been quiet for the settle time marks its row; just before a frame is composed
// the marked rows that fit the memory budget go to the decode-ahead workers together, and each decoded
// one is put in its row, one a frame and in row order, so that keys and menus never wait for a decode.
// While the application is inactive the watch is held (the kernel keeps its notifications); the first
// frame after that shows all that changed meanwhile, waiting a few tens of milliseconds at most for
// those decodes. A row whose file can't be loaded now, or whose new picture would take the set over its
// budget, keeps its picture until a later change loads; the first refusal for memory of a set says so.
// A file of frame files is one row; a file that gives several rows (an animated file) changing loads
// the whole set again instead, as does a change to any file of a set followed as one (an atlas's JSON
// and picture). Like everything the view owns, the watch is
// given back explicitly (Stop), never in the destructor.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/file_watch.h"
#include "viewer/AnimationState.h"

class CWnd;

class CFrameReloads {
 public:
  // Loads a row again as the open command loads its file; the row untouched when it can't be.
  using RowLoader = std::function<void(SpriteEntry& row)>;
  // The bits per pixel of the rows' surfaces, by which their pictures count against the budget.
  using BitsPerPixel = std::function<DWORD()>;
  // Loads the whole set again from its files, following it anew.
  using SetLoader = std::function<void()>;

  // `owner` says a refusal for memory; `loadRow` puts a decoded file in its row; `loadSet`, when
  // given, takes over when a file of more than one row or of a set followed as one changed.
  CFrameReloads(CWnd& owner, RowLoader loadRow, BitsPerPixel bitsPerPixel, SetLoader loadSet = nullptr);
  CFrameReloads(const CFrameReloads&) = delete;
  CFrameReloads& operator=(const CFrameReloads&) = delete;

  // Follows the files named by the first `count` rows from now on, a new set: an earlier watch ends
  // with its reloads, and the set's first refusal for memory will be said.
  void Follow(SpriteEntry* rows, LONG count);
  // Follows these files as one set from now on: once one of them changed and has been quiet for the
  // settle time, `loadSet` loads the whole set again (the next Reload calls it, and nothing else).
  void FollowSet(const std::vector<std::string>& files);
  // Follows nothing any more; also drops the reloads under way. A second run does nothing.
  void Stop();
  // Nothing followed until the next Reload.
  void Hold();
  // Before a frame is composed: the next decoded reload put in its row, or the changed rows handed to
  // the workers; after a hold, all of them.
  void Reload();
  // How many of the set's files are checked by change time, not told by the kernel.
  int SlowFiles() const;

  LONG m_changedRows[kMaxSprites] = {};  // 1 where the row's file changed and its reload has not begun
  std::vector<LONG> m_reloadRows;        // the rows being decoded again, in the order they are put back
  std::size_t m_reloadsDone = 0;         // of m_reloadRows
  LONG m_saidTooLarge = 0;               // 1 once the set's reloads were refused for memory
  LONG m_setChanged = 0;                 // 1 where a file of a set followed as one changed

 private:
  BOOL HasChangedRows() const;
  // The changed rows handed to the workers, those that fit the memory budget; or the whole set loaded
  // again when one of them is not a whole file.
  void BeginReloads();
  // The next one put in its row: TRUE, or FALSE while it is not decoded yet.
  BOOL PutBackNextReload();
  // Every reload put in its row as soon as it is decoded, for a few tens of milliseconds at most.
  void CatchUp();

  CWnd& m_owner;
  RowLoader m_loadRow;
  BitsPerPixel m_bitsPerPixel;
  SetLoader m_loadSet;
  SpriteEntry* m_rows = nullptr;
  LONG m_count = 0;
  HFILEWATCH m_watch = nullptr;  // owned; null while no set is followed
  LONG m_held = 0;               // 1 while the watch is held
};
