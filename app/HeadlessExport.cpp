// The export from the command line: the set's names as a drop or the start finds them, the view's
// sort and limits, its rows as the view takes and loads them into the surfaces of a DirectDraw object
// of its own, and the play list's export.
#include "app/HeadlessExport.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/NameListInput.h"
#include "app/StartPaths.h"
#include "display/SurfaceBudget.h"
#include "display/SurfaceLoader.h"
#include "viewer/AtlasOpening.h"
#include "viewer/FrameSetRows.h"
#include "viewer/NaturalOrder.h"
#include "viewer/PlayListExport.h"
#include "viewer/SetRowLoading.h"
#include "viewer/SpriteFileNames.h"

namespace {

constexpr DWORD kSurfaceBits = 32;  // off-screen surfaces without a display

int Fail(const std::string& text) {
  std::fprintf(stderr, "vanto: %s\n", text.c_str());
  return 1;
}

std::vector<std::string> SetNames(const CVantoCommandLineInfo& options) {
  const std::vector<std::string> input = options.m_namesFromInput
                                             ? ReadNameList(std::cin, options.m_namesEndWithNul ? '\0' : '\n')
                                             : std::vector<std::string>{};
  const StartPaths start = FindStartPaths(options, input);
  const SubFolders subFolders = options.m_subFolders ? SubFolders::Included : SubFolders::Left;
  std::vector<std::string> names;
  if (start.oneNamed) names = SpriteSequenceOf(start.paths.front());
  if (names.empty()) names = SpriteFilesNamedBy(start.paths, subFolders);
  // The view's order: byte by byte, or by the numbers in the names.
  if (options.m_naturalOrder != FALSE) {
    std::stable_sort(names.begin(), names.end(), NaturallyBefore);
  } else {
    std::stable_sort(names.begin(), names.end());
  }
  return names;
}

}  // namespace

int ExportWithoutWindow(const CVantoCommandLineInfo& options) {
  const char* path = options.m_exportPath.c_str();
  PlayListExportOptions exporting;
  exporting.format = AnimationExportFormatFromName(path);
  if (exporting.format == 0) {
    return Fail(options.m_exportPath + ": no export format has this name's extension; use .gif, .webp, .png, "
                ".apng or .json");
  }
  exporting.zoom = options.m_exportZoom;
  if (options.m_exportFlattened != FALSE) {
    CViewSettings view;
    view.m_background = options.m_exportBackground;
    exporting.backdrop = BackdropOf(view);
  }

  const std::vector<std::string> names = SetNames(options);
  if (names.empty()) return Fail("there is nothing to export: no frame files were named");
  if (names.size() > static_cast<std::size_t>(kMaxSprites)) {
    return Fail("a set is at most 100 files; " + std::to_string(names.size()) + " were named");
  }
  CAnimationState state;
  state.InitAnimationState();
  // The rows as the window takes them: an atlas's frames, or the files' frames and cells.
  OpenedAtlas opened;
  std::uint64_t needed = 0;
  const bool atlas = names.size() == 1 && IsAtlasName(names.front());
  if (atlas) {
    opened = OpenAtlasFile(names.front());
    if (!opened.refusal.empty()) return Fail(opened.refusal);
    needed = AtlasSurfaceBytes(opened, kSurfaceBits);
    PutAtlasRows(state, opened.atlas, names.front());
  } else {
    const FrameSetRows set = RowsOfFiles(names, kSurfaceBits, options.m_sheet);
    if (!set.refusal.empty()) return Fail(set.refusal);
    needed = set.surfaceBytes;
    PutSetRows(state, set);
  }
  const std::uint64_t limit = SurfaceBudgetLimit();
  if (needed > limit) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "the set is too large to load at once: it needs %" PRIu64 " MB of memory, the limit is %" PRIu64
                  " MB",
                  MegabytesUp(needed), limit >> 20);
    return Fail(text);
  }

  LPDIRECTDRAW directDraw = nullptr;
  if (FAILED(DirectDrawCreate(nullptr, &directDraw, nullptr))) return Fail("no surfaces can be made to load the set");
  CSurfaceLoader loader;
  CFrameSourceReader reader;
  HBITMAP atlasPicture = nullptr;
  // A file that can't be loaded keeps its row and shows nothing, as in the window.
  LoadSetRows(state, RowSources{directDraw, &loader, &reader, atlas ? &opened.atlas : nullptr, &atlasPicture},
              [](LONG) {});
  if (atlasPicture != nullptr) DeleteObject(atlasPicture);
  state.m_playList.count = state.m_fileCount;
  state.m_loaded = 1;
  // A delay given plays every frame at it, the set's own durations aside.
  if (options.m_frameDelay != 0) state.ChooseFrameDelay(options.m_frameDelay);

  ANIMATIONEXPORTRESULT result;
  std::string reason;
  const BOOL written = ExportPlayList(state, exporting, path, &result, &reason);
  const ExportCanvas canvas = ExportCanvasSize(state);
  state.ResetAnimationState();
  directDraw->Release();
  if (written == FALSE) return Fail("cannot export to " + options.m_exportPath + ": " + reason);
  std::printf("vanto: wrote %s: %u frames, %d x %d, %" PRIu64 " KB\n", path, result.frames,
              static_cast<int>(canvas.width * exporting.zoom), static_cast<int>(canvas.height * exporting.zoom),
              (result.bytes + 1023) / 1024);
  if (result.timingChanged != FALSE) std::fprintf(stderr, "vanto: %s\n", result.notice.c_str());
  return 0;
}
