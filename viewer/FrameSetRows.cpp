// The rows of a set from its files' headers: animated files counted by canvas and frames, the others
// as the budget of frame files counts them.
#include "viewer/FrameSetRows.h"

#include "display/SurfaceBudget.h"
#include "platform/gdi/animation_file.h"
#include "viewer/AnimationState.h"

FrameSetRows RowsOfFiles(const std::vector<std::string>& names, DWORD bitsPerPixel) {
  FrameSetRows set;
  std::vector<std::string> wholeFiles;
  for (const std::string& name : names) {
    const auto room = static_cast<UINT>(kMaxSprites - static_cast<LONG>(set.rows.size()));
    LONG width = 0;
    LONG height = 0;
    UINT frames = 0;
    if (!GetAnimationFileDimensions(name.c_str(), &width, &height, &frames) || frames == 0) {
      if (room == 0) {
        ++set.framesLeftOut;
        continue;
      }
      wholeFiles.push_back(name);
      set.rows.push_back({name, FrameSource{}});
      continue;
    }
    const UINT taken = frames < room ? frames : room;
    set.framesLeftOut += frames - taken;
    for (UINT frame = 0; frame < taken; ++frame) {
      set.rows.push_back({name, FrameSource{FrameSourceKind::AnimationFrame, static_cast<LONG>(frame), {}}});
    }
    if (taken > 0) set.surfaceBytes += (taken + 2) * SurfaceBytes(width, height, bitsPerPixel);
  }
  set.surfaceBytes += SurfaceBytesOfFiles(wholeFiles, bitsPerPixel);
  return set;
}
