// Frames cut out of a picture that holds many (a texture atlas): a rectangle of the picture, turned
// back when it was packed turned, placed on a transparent canvas of the frame's untrimmed size.
// GUI thread only, as every bitmap handle.
#pragma once

#include "platform/win32/win32_types.h"

struct FRAMECUT {
  LONG x = 0;  // the rectangle in the picture
  LONG y = 0;
  LONG width = 0;
  LONG height = 0;
  BOOL turnedClockwise = FALSE;  // the rectangle holds the frame turned 90 degrees clockwise
  LONG canvasWidth = 0;
  LONG canvasHeight = 0;
  LONG placeX = 0;  // where the frame, turned back, goes on the canvas
  LONG placeY = 0;
};

// A new bitmap of the canvas's size, as LoadImageA gives one in surface form: premultiplied ARGB with
// its alpha when any pixel is not opaque, else XRGB8888. Null when the picture is no bitmap, the
// rectangle is empty or not inside it, the frame does not fit the canvas at its place, the canvas is
// beyond the loader's limits (as LoadImageA refuses a picture) or there is no memory.
HBITMAP CutFrameBitmap(HBITMAP picture, const FRAMECUT& cut);
