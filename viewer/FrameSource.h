// Where a frame row's picture comes from: the kinds of source a set's rows have, in one place. A row
// names its file; its source says which part of that file is the frame, and its duration how long the
// frame shows when the set carries its own timing (plain frame files carry none).
#pragma once

#include "platform/win32/win32_types.h"

enum class FrameSourceKind {
  WholeFile,       // the file is one picture, the frame (a BMP or PNG frame file)
  AnimationFrame,  // frame `frame` of a GIF, WebP or animated PNG file, the whole canvas
  SheetCell,       // the rectangle `cell` of a sprite sheet's picture
  AtlasFrame,      // frame `frame` of the view's atlas (its JSON file the row's name), cut from its picture
};

struct FrameSource {
  FrameSourceKind kind = FrameSourceKind::WholeFile;
  LONG frame = 0;  // AnimationFrame: from 0, in the file's order
  RECT cell{};     // SheetCell: in the picture's pixels
};
