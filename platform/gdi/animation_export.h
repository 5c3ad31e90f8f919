// Writing frames out: an animated GIF, WebP or PNG, a sprite sheet PNG with its JSON atlas, or numbered
// PNG files, from whole canvases given one after the other in play order. Each frame is straight (not
// premultiplied) RGBA8888, bytes R, G, B, A in memory, the canvas's size, with how long it shows.
// Nothing is left half written: every file is written beside its name under a temporary one and put in
// place only when the export finishes; a failure or a cancel removes what was written, and an existing
// file of that name stays as it was until then. A name that is a folder, a FIFO or a device is
// refused; a symlink of that name is replaced by the new file (what it pointed to is left alone).
// A handle is used by one thread at a time, any thread: the writers touch no window or bitmap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

struct HANIMATIONEXPORT__;
using HANIMATIONEXPORT = HANIMATIONEXPORT__*;

// What is written.
constexpr UINT AEF_GIF = 1;     // animated GIF, one palette a frame, looping forever
constexpr UINT AEF_WEBP = 2;    // animated WebP, lossless unless a quality is given
constexpr UINT AEF_APNG = 3;    // animated PNG, 8-bit RGBA, looping forever
constexpr UINT AEF_SHEET = 4;   // the frames in a grid in one PNG, and its JSON atlas beside it
constexpr UINT AEF_FRAMES = 5;  // one PNG a frame: the name's stem, _000, _001, ... and .png

// A tag of a loaded atlas, handed on to a sheet's atlas as it is (frames counted from 0).
struct ANIMATIONEXPORTTAG {
  std::string name;
  UINT from = 0;
  UINT to = 0;
  std::string direction = "forward";
};

struct ANIMATIONEXPORTOPTIONS {
  UINT format = 0;  // AEF_*
  LONG width = 0;   // the canvas of every frame
  LONG height = 0;
  UINT webpQuality = 0;   // AEF_WEBP: 0 lossless, 1 to 100 lossy at that quality (alpha stays exact)
  UINT sheetColumns = 0;  // AEF_SHEET: 0 chooses the columns that make the sheet closest to square
  BOOL sheetTrim = FALSE;  // AEF_SHEET: each frame cut to its pixels that are not wholly transparent
  std::vector<ANIMATIONEXPORTTAG> frameTags;  // AEF_SHEET: the atlas's meta.frameTags
};

// What a finished export wrote.
struct ANIMATIONEXPORTRESULT {
  UINT frames = 0;
  UINT files = 0;           // 2 for a sheet, one a frame for frame files, else 1
  std::uint64_t bytes = 0;  // of all the files written
  // TRUE when the format could not keep every duration as given (a GIF counts hundredths of a
  // second, 2 at least); `notice` then says so in a line for the user.
  BOOL timingChanged = FALSE;
  std::string notice;
};

// The format a file name's extension asks for: .gif, .webp, .png or .apng (animated PNG), .json (a
// sheet: the atlas, with the sheet's PNG of the same stem); 0 for any other.
UINT AnimationExportFormatFromName(LPCSTR path);

// The names an export to `path` writes, as they will be when it finishes: the file itself; for a
// sheet the PNG then the atlas (.json); for frame files those of `frames` frames.
std::vector<std::string> AnimationExportFileNames(LPCSTR path, UINT format, UINT frames);

// Starts an export to `path` (for a sheet, the name of either of its two files; for frame files, a
// name whose stem they take, as in `AnimationExportFileNames`). Null with `reason` saying why when
// the options or the name are refused or nothing can be written there.
HANIMATIONEXPORT BeginAnimationExport(LPCSTR path, const ANIMATIONEXPORTOPTIONS* options, std::string* reason);

// The next frame in play order: rows from the top, `stride` bytes (width x 4 at least) from one to
// the next, shown for `milliseconds` (at least 1). FALSE with `reason` when it is refused or cannot be
// written; the play order has then lost a frame, so every later call fails for the same reason and
// only cancelling is left.
BOOL AddAnimationExportFrame(HANIMATIONEXPORT exporter, const void* pixels, LONG stride, UINT milliseconds,
                             std::string* reason);

// Completes the files and puts them in place, then frees the handle, whatever the outcome. FALSE with
// `reason` when nothing was put in place (no frames, a full disk, a spoiled export).
BOOL FinishAnimationExport(HANIMATIONEXPORT exporter, ANIMATIONEXPORTRESULT* result, std::string* reason);

// Drops the export and what it wrote, and frees the handle. Null does nothing.
void CancelAnimationExport(HANIMATIONEXPORT exporter);
