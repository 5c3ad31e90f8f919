// The export of the play list: its positions once round, the canvas and its budget, each frame
// composed straight onto the zoomed canvas, and the canvases streamed to the platform's writer.
#include "viewer/PlayListExport.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "display/SurfaceBudget.h"

namespace {

constexpr char kNothingText[] = "there is nothing to export: no frame of the play list has a picture";
// The range is spelled out here while the check uses kMaxExportZoom, so the two must change
// together.
constexpr char kZoomText[] = "the export's zoom is a whole factor from 1 to 8";
constexpr char kTooLargeFormat[] =
    "the export is too large to make at once: it needs %" PRIu64 " MB of memory, the limit is %" PRIu64 " MB";

// A colour not multiplied by its alpha. The defaults make a fully transparent pixel, which stands
// for everything outside a frame.
struct Straight {
  BYTE r = 0;
  BYTE g = 0;
  BYTE b = 0;
  BYTE a = 0;
};

// The frame's pixel as authored: 0 where it is keyed, its colour divided back by its alpha.
Straight StraightPixel(const FrameImage& frame, LONG x, LONG y) {
  if (frame.Keyed(x, y) == 1) return {};
  const PixelRgba stored = frame.Rgba(x, y);
  if (stored.a == 255) return {stored.r, stored.g, stored.b, 255};
  // Must come before the division below, which would otherwise divide by zero.
  if (stored.a == 0) return {};
  // Adding a / 2 rounds to the nearest: 64 stored at alpha 128 gives (16320 + 64) / 128 = 128. The
  // limit of 255 keeps a colour larger than its alpha from wrapping round in the BYTE.
  const auto divide = [a = stored.a](BYTE c) { return static_cast<BYTE>(std::min(255, (c * 255 + a / 2) / a)); };
  return {divide(stored.r), divide(stored.g), divide(stored.b), stored.a};
}

// Counts in pixels of the zoomed canvas, so the squares keep their size at every zoom. With
// squares of 8, (7, 0) takes the first colour, (8, 0) the second and (8, 8) the first again. A
// size of 0 or less gives one plain colour.
COLORREF BackdropAt(const ExportBackdrop& backdrop, LONG x, LONG y) {
  if (backdrop.square <= 0) return backdrop.first;
  return ((x / backdrop.square) + (y / backdrop.square)) % 2 == 0 ? backdrop.first : backdrop.second;
}

// Blends a straight colour over an opaque one, rounded to the nearest. Alpha 255 gives exactly
// `colour` and 0 exactly `below`; 255 at alpha 128 over 0 gives 128.
BYTE Over(BYTE colour, BYTE alpha, BYTE below) {
  return static_cast<BYTE>((colour * alpha + below * (255 - alpha) + 127) / 255);
}

}  // namespace

ExportBackdrop BackdropOf(const CViewSettings& view) {
  // The values are matched by position, so this line depends on the order in which ExportBackdrop
  // takes them.
  return {1, view.BackgroundColor(), view.SquareColor(), view.SquareSize()};
}

std::vector<LONG> ExportedPositions(LONG count, PlayMode mode) {
  std::vector<LONG> positions;
  for (LONG i = 0; i < count; ++i) positions.push_back(mode == PlayMode::Backward ? count - 1 - i : i);
  if (mode == PlayMode::PingPong) {
    // The way back leaves out both ends, which would otherwise show twice running when the export
    // loops: four frames give 0 1 2 3 2 1. One or two frames add nothing here.
    for (LONG i = count - 2; i > 0; --i) positions.push_back(i);
  }
  return positions;
}

UINT ExportedFrameMilliseconds(const CAnimationState& view, LONG row) {
  // The clamp keeps a row outside the table from reading beyond it.
  const SpriteEntry& entry = view.m_sprites[std::clamp<LONG>(row, 0, kMaxSprites - 1)];
  return static_cast<UINT>(std::max(view.FrameDelayOf(entry), CAnimationState::kMinFrameDelay));
}

// The largest width and the largest height are taken separately, so frames of 40 x 10 and 10 x 30
// need a canvas of 40 x 30. The size is unzoomed, and 0 x 0 when no row has a picture.
ExportCanvas ExportCanvasSize(const CAnimationState& view) {
  ExportCanvas canvas;
  for (LONG i = 0; i < view.m_playList.count; ++i) {
    const SpriteEntry& row = view.m_sprites[view.m_playList.entries[i]];
    if (row.surface == nullptr) continue;
    canvas.width = std::max(canvas.width, row.width);
    canvas.height = std::max(canvas.height, row.height);
  }
  return canvas;
}

std::uint64_t ExportBytesHeld(ExportCanvas canvas, LONG zoom, UINT frames, UINT format) {
  // Widened before multiplying, since the product can exceed 32 bits. The zoom counts twice, once
  // for each direction.
  const std::uint64_t one = std::uint64_t{4} * static_cast<std::uint64_t>(canvas.width) *
                            static_cast<std::uint64_t>(canvas.height) * static_cast<std::uint64_t>(zoom) *
                            static_cast<std::uint64_t>(zoom);
  const bool keepsAll = format == AEF_WEBP || format == AEF_SHEET;
  // The canvas being composed, plus what the writer holds: every frame for WebP and sheets, one
  // otherwise. At 100 x 50, zoom 2, a canvas takes 80,000 bytes, so ten frames need 880,000 as
  // WebP and 160,000 in a format written frame by frame.
  return one * (1 + (keepsAll ? frames : 1));
}

void ComposeExportCanvas(const FrameImage* frame, LONG zoom, const ExportBackdrop& backdrop, LONG width, LONG height,
                         std::vector<BYTE>& canvas) {
  canvas.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  // Where the picture puts the frame: its centre on the canvas's, in unzoomed pixels.
  const LONG left = frame != nullptr ? width / zoom / 2 - frame->width / 2 : 0;
  // The halves are rounded down separately, which is not the same as halving the difference: a
  // frame 3 high on a canvas 6 high starts at 3 - 1 = 2, not at 1.
  const LONG top = frame != nullptr ? height / zoom / 2 - frame->height / 2 : 0;
  BYTE* out = canvas.data();
  for (LONG y = 0; y < height; ++y) {
    for (LONG x = 0; x < width; ++x, out += 4) {
      Straight pixel;
      // Dividing by the zoom repeats each frame pixel over a block of zoom x zoom. Left of or
      // above the frame the result is negative, and Contains has to refuse it before the pixel is
      // read.
      const LONG fx = x / zoom - left;
      const LONG fy = y / zoom - top;
      if (frame != nullptr && frame->Contains(fx, fy) == 1) pixel = StraightPixel(*frame, fx, fy);
      // Applies to pixels off the frame and keyed ones as well: their alpha of 0 lets the backdrop
      // through whole, and the result is opaque throughout.
      if (backdrop.flattened == 1) {
        const COLORREF below = BackdropAt(backdrop, x, y);
        pixel = {Over(pixel.r, pixel.a, GetRValue(below)), Over(pixel.g, pixel.a, GetGValue(below)),
                 Over(pixel.b, pixel.a, GetBValue(below)), 255};
      }
      out[0] = pixel.r;
      out[1] = pixel.g;
      out[2] = pixel.b;
      out[3] = pixel.a;
    }
  }
}

HANIMATIONEXPORT BeginPlayListExport(const CAnimationState& view, const PlayListExportOptions& options, LPCSTR path,
                                     PlayListExportPlan* plan, std::string* reason) {
  reason->clear();
  // All checks come before BeginAnimationExport, so a refused export never reaches the writer.
  // Each refusal gives its reason and null.
  if (options.zoom < 1 || options.zoom > kMaxExportZoom) {
    *reason = kZoomText;
    return nullptr;
  }
  const ExportCanvas canvas = ExportCanvasSize(view);
  if (canvas.width == 0 || canvas.height == 0) {
    *reason = kNothingText;
    return nullptr;
  }
  plan->rows.clear();
  // Positions become rows of the sprite table here. A row played twice in a round is listed twice,
  // and so counts twice in the memory needed.
  for (const LONG position : ExportedPositions(view.m_playList.count, view.m_playOrder.Mode())) {
    plan->rows.push_back(view.m_playList.entries[position]);
  }
  const std::uint64_t needed =
      ExportBytesHeld(canvas, options.zoom, static_cast<UINT>(plan->rows.size()), options.format);
  const std::uint64_t limit = SurfaceBudgetLimit();
  if (needed > limit) {
    // The 64 spare bytes hold the two numbers, which have at most 20 digits each.
    char text[sizeof kTooLargeFormat + 64];
    std::snprintf(text, sizeof text, kTooLargeFormat, MegabytesUp(needed), limit >> 20);
    *reason = text;
    return nullptr;
  }
  plan->writing = {};
  plan->writing.format = options.format;
  plan->writing.width = canvas.width * options.zoom;
  plan->writing.height = canvas.height * options.zoom;
  return BeginAnimationExport(path, &plan->writing, reason);
}

void ComposeExportedFrame(const CAnimationState& view, const PlayListExportOptions& options,
                          const PlayListExportPlan& plan, LONG row, std::vector<BYTE>& pixels) {
  LPDIRECTDRAWSURFACE surface = view.m_sprites[row].surface;
  FrameImage frame;
  // A row without a picture shows nothing for its time, as the picture shows it.
  const bool opened = OpenFrameImage(surface, frame) == TRUE;
  ComposeExportCanvas(opened ? &frame : nullptr, options.zoom, options.backdrop, plan.writing.width,
                      plan.writing.height, pixels);
  if (opened) CloseFrameImage(surface);
}

// From here on the exporter must end in exactly one of CancelAnimationExport and
// FinishAnimationExport. One buffer serves all frames, as composing clears it each time.
BOOL ExportPlayList(const CAnimationState& view, const PlayListExportOptions& options, LPCSTR path,
                    ANIMATIONEXPORTRESULT* result, std::string* reason, const ExportProgress& progress) {
  PlayListExportPlan plan;
  HANIMATIONEXPORT exporter = BeginPlayListExport(view, options, path, &plan, reason);
  if (exporter == nullptr) return FALSE;
  const UINT total = static_cast<UINT>(plan.rows.size());
  std::vector<BYTE> pixels;
  UINT written = 0;
  for (const LONG row : plan.rows) {
    ComposeExportedFrame(view, options, plan, row, pixels);
    if (AddAnimationExportFrame(exporter, pixels.data(), plan.writing.width * 4, ExportedFrameMilliseconds(view, row),
                                reason) == FALSE) {
      CancelAnimationExport(exporter);
      return FALSE;
    }
    ++written;
    // Asked after every frame, the last included, so the export can still be called off before it
    // is finished. The reason is emptied so that the caller can tell this FALSE from a failure,
    // which the writer explains.
    if (progress && !progress(written, total)) {
      CancelAnimationExport(exporter);
      reason->clear();
      return FALSE;
    }
  }
  return FinishAnimationExport(exporter, result, reason);
}
