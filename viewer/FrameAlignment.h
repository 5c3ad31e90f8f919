// Alignment of a set's frames as the picture places them (each centred on the same point): each
// frame's box of shown pixels, the set's anchor (the bottom centre of all the boxes together), the
// shown frame's offset from it, and the largest jump of a box's bottom centre from one frame to the
// next in the play order, which is what makes a walk cycle slide. Points are in half pixels from the
// picture's centre, so that a centre between two pixels is exact; a box's bottom centre is the middle
// of its bottom row.
#pragma once

#include <cstddef>

#include "viewer/FrameDifference.h"
#include "viewer/PlayOrder.h"

// The box of the frame's shown pixels; empty when it shows none.
PixelBox ShownBox(const FrameImage& frame);

// A frame's box where the picture places it: in pixels from the centre.
PixelBox PlacedBox(const PixelBox& box, LONG width, LONG height);

// The bottom centre of a box, in half pixels.
POINT BottomCentre(const PixelBox& box);

struct FrameAlignment {
  LONG anyBox = 0;          // 0 when no frame shows a pixel
  POINT anchor{};           // half pixels from the picture's centre
  LONG hasOffset = 0;       // 1 when the shown frame has a box
  POINT offset{};           // the shown frame's bottom centre from the anchor, in half pixels
  LONG hasJump = 0;         // 1 when two frames that follow each other both have boxes
  POINT jump{};             // the largest jump, in half pixels
  LONG jumpFrom = 0;        // its play-list positions
  LONG jumpTo = 0;
};

// The alignment of `count` placed boxes in play-list order, the frame at `cursor` shown, the frames
// following each other as `mode` plays them (forward and backward around the end, ping-pong not).
FrameAlignment AlignFrames(const PixelBox* placed, LONG count, LONG cursor, PlayMode mode);

// The free area's two lines: "Box         2, 5 - 20, 31, from the anchor -1.5, 0" for the shown frame
// (its box in its own pixels) and "Jump        largest 3, 0 from entry 4 to 5".
void DescribeBox(const FrameAlignment& alignment, const PixelBox& box, char* text, std::size_t size);
void DescribeJump(const FrameAlignment& alignment, char* text, std::size_t size);

// A length in half pixels as the lines write it: "3", "-1.5".
void WriteHalfPixels(LONG halves, char* text, std::size_t size);
