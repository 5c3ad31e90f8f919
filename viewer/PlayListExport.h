// What an export writes of the animation: the play list once round in its play order (ping-pong back
// without showing either end twice), each entry for its frame's time, every frame on one canvas of the
// largest frame's size, centred as the picture centres it, zoomed by a whole factor (nearest pixel),
// with its transparency (the colour key, alpha) and its colours straight; the background transparent
// or the view's backdrop flattened in. The overlay is never part of it. Frames are read through their
// frame images and handed to the platform's writers one canvas at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/animation_export.h"
#include "viewer/AnimationState.h"
#include "viewer/FrameImage.h"
#include "viewer/ViewSettings.h"

constexpr LONG kMaxExportZoom = 8;

// Behind the exported pixels: nothing (transparent), or one colour with squares of a second colour
// `square` pixels wide from the canvas's top-left corner (0: no squares), as the view's backdrop.
struct ExportBackdrop {
  LONG flattened = 0;
  COLORREF first = 0;
  COLORREF second = 0;
  LONG square = 0;
};
// The backdrop of the view's current background.
ExportBackdrop BackdropOf(const CViewSettings& view);

struct PlayListExportOptions {
  UINT format = 0;  // AEF_*
  LONG zoom = 1;    // 1 to kMaxExportZoom
  ExportBackdrop backdrop;
};

// The play-list positions one round writes, from the first entry as `mode` plays: forward 0 .. n-1,
// backward n-1 .. 0, ping-pong 0 .. n-1 .. 1.
std::vector<LONG> ExportedPositions(LONG count, PlayMode mode);

// How long the frame of this sprite-table row shows, in milliseconds: as it plays in the view.
UINT ExportedFrameMilliseconds(const CAnimationState& view, LONG row);

// The canvas: the largest width and the largest height of the play list's frames (0 x 0 for none).
struct ExportCanvas {
  LONG width = 0;
  LONG height = 0;
};
ExportCanvas ExportCanvasSize(const CAnimationState& view);

// The bytes an export holds at once: the canvas being composed, and what the writer keeps (every frame
// for WebP and a sheet, else one).
std::uint64_t ExportBytesHeld(ExportCanvas canvas, LONG zoom, UINT frames, UINT format);

// One frame onto the zoomed canvas (width x height already zoomed, straight RGBA, 4 bytes a pixel),
// centred, over the backdrop: keyed pixels transparent, premultiplied colours divided back.
void ComposeExportCanvas(const FrameImage* frame, LONG zoom, const ExportBackdrop& backdrop, LONG width, LONG height,
                         std::vector<BYTE>& canvas);

// An export begun: the sprite-table row of each frame it writes, in order, and the writer's canvas.
struct PlayListExportPlan {
  std::vector<LONG> rows;
  ANIMATIONEXPORTOPTIONS writing;
};
// The checks (zoom, something to export, the budget) and the writer started: null with the reason.
HANIMATIONEXPORT BeginPlayListExport(const CAnimationState& view, const PlayListExportOptions& options, LPCSTR path,
                                     PlayListExportPlan* plan, std::string* reason);
// The canvas of this row's frame as the plan writes it, read from its surface.
void ComposeExportedFrame(const CAnimationState& view, const PlayListExportOptions& options,
                          const PlayListExportPlan& plan, LONG row, std::vector<BYTE>& pixels);

// What one export did: TRUE with the result, or FALSE with the reason (nothing to export, the budget,
// the writer's); FALSE with an empty reason when `progress` asked to stop (it hears the frames written
// and the total, and returns false to cancel).
using ExportProgress = std::function<bool(UINT written, UINT total)>;
BOOL ExportPlayList(const CAnimationState& view, const PlayListExportOptions& options, LPCSTR path,
                    ANIMATIONEXPORTRESULT* result, std::string* reason, const ExportProgress& progress = {});
