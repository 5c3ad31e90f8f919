// The information overlay's texts, in drawing order: each at its place, showing a fixed label or one
// of the view's values. The view draws them every frame (RenderFrame.cpp); whatever lays out a frame
// as the view does (the benchmarks, the tests' expected frames) reads the same table and fills in its
// own values.
#pragma once

#include "platform/win32/win32_types.h"

// What a line shows.
enum class OverlayValue {
  Label,           // the line's own text
  FileName,        // the current row's name
  SpriteWidth,     // the current row's width
  SpriteHeight,    // the current row's height
  FileCount,       // the files loaded
  FrameNumber,     // the current row's index
  SpriteCount,     // the play list's length
  SpriteNumber,    // the play list's cursor
  FrameDelay,      // the current frame's delay: its own duration or the frame delay
  Fps,             // the FPS text
  AnimationHint,   // kAnimationOnHint or kAnimationOffHint
  NothingLoaded,   // the line's own text, only while nothing is loaded
  View,            // the artist's view's settings, only while they differ from their defaults
  OrderHint,       // the line's own text, once, for a set whose numbers order it otherwise than its bytes
};

struct OverlayLine {
  LONG x;
  LONG y;
  OverlayValue value;
  const char* text;  // for Label, NothingLoaded and OrderHint
};

inline constexpr char kAnimationOffHint[] = "'Space' Key : Animation Off - Use to 'Left' or 'Right' Key";
inline constexpr char kAnimationOnHint[] = "'Space' Key : Animation On";

inline constexpr OverlayLine kOverlayLines[] = {
    {0, 0, OverlayValue::Label, "File Name"},
    {110, 0, OverlayValue::FileName, nullptr},
    {0, 20, OverlayValue::Label, "Sprite Size                 x"},
    {110, 20, OverlayValue::SpriteWidth, nullptr},
    {160, 20, OverlayValue::SpriteHeight, nullptr},
    {0, 40, OverlayValue::Label, "File Count"},
    {110, 40, OverlayValue::FileCount, nullptr},
    {0, 60, OverlayValue::Label, "Frame Number"},
    {110, 60, OverlayValue::FrameNumber, nullptr},
    {0, 80, OverlayValue::Label, "Sprite Count"},
    {110, 80, OverlayValue::SpriteCount, nullptr},
    {0, 100, OverlayValue::Label, "Sprite Number"},
    {110, 100, OverlayValue::SpriteNumber, nullptr},
    {0, 120, OverlayValue::Label, "Frame Delay"},
    {110, 120, OverlayValue::FrameDelay, nullptr},
    {0, 140, OverlayValue::Label, "FPS"},
    {110, 140, OverlayValue::Fps, nullptr},
    {0, 460, OverlayValue::AnimationHint, nullptr},
    {260, 220, OverlayValue::NothingLoaded, "No Sprite Load..."},
    {0, 160, OverlayValue::View, nullptr},
    {0, 440, OverlayValue::OrderHint, "'N' Key : Names in Numeric Order"},
};
