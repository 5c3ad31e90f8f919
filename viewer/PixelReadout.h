// The pixel readout: which sprite pixel lies under the pointer, and its line in the overlay's free
// area. A window point becomes a picture point as the presentation scales the picture into the client
// area (filling it, or at a whole factor centred in it), the picture point a frame pixel as the view
// draws the frame (its top-left corner and zoom).
#pragma once

#include <cstddef>

#include "viewer/FrameImage.h"

// The picture pixel shown at client pixel `point` of a client area `clientWidth` x `clientHeight`
// with the picture `pictureWidth` x `pictureHeight` in it: filling it (wholeFactor 0), or at the
// largest whole factor that fits, centred (1). {-1, -1} on the black around a whole-factor picture.
POINT PicturePointAt(POINT point, LONG clientWidth, LONG clientHeight, LONG pictureWidth, LONG pictureHeight,
                     LONG wholeFactor);

// The frame pixel at picture point `point` for a frame `width` x `height` drawn `zoom` times enlarged
// with its top-left corner at `at`; FALSE when the point is off the frame.
BOOL FramePixelAt(POINT point, POINT at, LONG zoom, LONG width, LONG height, POINT& pixel);

// "Pixel       12, 7  #FF8000FF  255 128 0 255", with ", keyed" for a pixel that the colour key hides.
// The colour is given straight, as authored: a partly transparent pixel's stored (premultiplied)
// colour is divided by its alpha again, to within one level.
void DescribePixel(POINT pixel, PixelRgba stored, LONG keyed, char* text, std::size_t size);
