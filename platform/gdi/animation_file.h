// Files of several frames: GIF, WebP (animated or still) and animated PNG, read one frame after the
// other. Every frame is the whole canvas as the format composes it (disposal, blending, the GIF's
// transparent colour), a bitmap as LoadImageA gives one: XRGB8888, or premultiplied ARGB when the
// frame has transparency, in surface form, so that a whole copy into a 32-bit surface shares it.
// Opening reads the file and its headers but decodes nothing and sets aside no picture memory, so that
// the canvas and the number of frames can be reckoned against a memory budget first. From the first
// read on, worker threads decode the frames ahead (a GIF's frames several at once), at most one per
// worker and one more waiting to be read; a small file's frames are decoded as they are read. A GIF or WebP file damaged part-way keeps the frames read before it; an
// animated PNG shows its default picture instead (ANIMATIONINFO::defaultPicture).
// Frames are bitmap handles: GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win32/win32_types.h"

struct HANIMATION__;
using HANIMATION = HANIMATION__*;

// What a file of frames announces, read before any frame is decoded.
struct ANIMATIONINFO {
  LONG width = 0;  // the canvas every frame covers, as the file states it, also beyond what is loaded
  LONG height = 0;
  UINT frames = 0;  // as many as the file holds, also beyond the frame limit
  // An animated PNG: when one of its frames cannot be read, the file shows its default picture (as
  // LoadImageA loads it) instead of the frames read before.
  BOOL defaultPicture = FALSE;
};

// Opens a GIF, WebP or animated PNG file to read at most `frameLimit` of its frames. Null when the
// file gives no frames: `*still` is then TRUE for a file that LoadImageA takes as one picture (one
// that is no GIF or WebP: a BMP, a PNG without animation, an animated PNG whose frames cannot be
// read) and FALSE for a GIF or WebP file that cannot be read; `reason` says why, empty for a file that
// is plainly no file of frames. Only a regular file is opened.
HANIMATION OpenAnimationFile(LPCSTR path, UINT frameLimit, ANIMATIONINFO* info, BOOL* still, std::string* reason);

// The same over a file's bytes, which are copied.
HANIMATION OpenAnimationMemory(const void* bytes, std::size_t size, UINT frameLimit, ANIMATIONINFO* info, BOOL* still,
                               std::string* reason);

// The next frame as a new bitmap of the canvas's size, and how long it shows in milliseconds (a GIF's
// delay of 0 or 1 hundredth is 100 ms, as browsers play it). Null after the last frame or the frame
// limit, `reason` then empty; null with `reason` saying why when the frame cannot be read (damaged
// data, a canvas beyond the loader's limits, no memory), and every read after it is null too.
HBITMAP ReadAnimationFrame(HANIMATION animation, UINT* milliseconds, std::string* reason);

// Frees what the handle holds; the bitmaps read stay. Null does nothing.
void CloseAnimationFile(HANIMATION animation);

// What reading `frames` frames of a canvas of this size holds beside the bitmaps read, in bytes: the
// canvas twice (a disposal may put it back as it was), and the frames decoded ahead and not yet read,
// each with at most as much again while it is decoded.
std::uint64_t AnimationFileDecodingBytes(LONG width, LONG height, UINT frames);

// The canvas and the number of frames of a GIF, WebP or animated PNG file, as OpenAnimationFile gives
// them; FALSE when it would give no handle.
BOOL GetAnimationFileDimensions(LPCSTR path, LONG* width, LONG* height, UINT* frames);
