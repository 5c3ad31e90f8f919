// The rows of a set loaded into surfaces without a window: each row's part of its file (a frame
// file's picture, an animated file's frame with its duration, a sheet's cell, an atlas's frame) into
// a surface of the DirectDraw object given, then what the loaded rows become: an animated file whose
// frames could not all be read keeps the frames before the damage, or becomes one row of its default
// picture (an animated PNG); a sheet's trailing cells that are fully transparent are left out; the
// rows after those that go move up. The view and the export from the command line both load so.
#pragma once

#include <functional>

#include "display/SurfaceLoader.h"
#include "platform/gdi/frames_cut_ahead.h"
#include "viewer/AnimationState.h"
#include "viewer/AtlasReading.h"
#include "viewer/FrameSetRows.h"
#include "viewer/FrameSourceReader.h"

// Where the rows' surfaces come from; the pointers are borrowed.
struct RowSources {
  LPDIRECTDRAW directDraw = nullptr;
  CSurfaceLoader* loader = nullptr;
  CFrameSourceReader* reader = nullptr;
  const AtlasDescription* atlas = nullptr;  // the set's atlas, when it comes from one
  HBITMAP* atlasPicture = nullptr;          // its decoded picture (owned by the caller), decoded when null
  CFramesCutAhead* atlasFrames = nullptr;   // its frames being cut, when the whole set loads, else null
};

// The set's table emptied and these rows put in it, names and sources, nothing loaded yet.
void PutSetRows(CAnimationState& set, const FrameSetRows& rows);
// The row's part of its file loaded: 1 when its new surface, width and height replaced the row's (the
// old surface released, an animated frame's duration taken); 0, the row untouched, when it can't be.
LONG LoadFrameRow(SpriteEntry& row, const RowSources& from);
// Every row of the set loaded in order, each loaded row told to `loaded` (its count so far), the
// reader closed, and the rows that can't play left out or made the default picture. True when rows
// went, so that whatever follows the rows follows them again.
bool LoadSetRows(CAnimationState& set, const RowSources& from, const std::function<void(LONG)>& loaded);
