// What a texture atlas's JSON file says, as a plain description: the picture it names, each frame's
// rectangle in that picture and how it is restored (turned back when the packer turned it, placed on
// its untrimmed canvas), its duration, and the tags that name ranges of frames. Both layouts are read:
// `frames` as an array (each with its `filename`) and as an object keyed by frame name. A sprite
// editor's export (durations or tags) plays in the file's order; a packer's export, written in packing
// order, plays by frame name, numbers in names compared as numbers. Unknown fields are ignored.
// Plain logic: nothing is opened but what the caller hands in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/win32_types.h"

constexpr LONG kMinFrameMilliseconds = 1;
constexpr LONG kMaxFrameMilliseconds = 10000;

struct AtlasRect {
  LONG x = 0;
  LONG y = 0;
  LONG width = 0;
  LONG height = 0;
};

struct AtlasFrame {
  std::string name;
  LONG filePosition = 0;  // its place among the file's frames, which tags count in
  // Where it is packed in the picture: for a rotated frame the packed rectangle, turned 90 degrees
  // clockwise, is `height` wide and `width` high.
  AtlasRect packed;
  bool rotated = false;
  LONG canvasWidth = 0;  // the untrimmed frame, transparent around what was packed
  LONG canvasHeight = 0;
  LONG placeX = 0;  // where the restored rectangle goes on it
  LONG placeY = 0;
  LONG milliseconds = 0;  // 0: the file gives none

  // The packed rectangle's sides in the picture.
  LONG PackedWidth() const { return rotated ? packed.height : packed.width; }
  LONG PackedHeight() const { return rotated ? packed.width : packed.height; }
};

enum class TagDirection { Forward, Reverse, PingPong, PingPongReverse };

struct AtlasTag {
  std::string name;
  LONG from = 0;  // file positions, both inside the file's frames
  LONG to = 0;
  TagDirection direction = TagDirection::Forward;
};

struct AtlasDescription {
  std::string picture;              // the picture's path, the JSON's folder before a relative name
  std::vector<AtlasFrame> frames;   // in play order
  std::vector<AtlasTag> tags;       // in the file's order
  LONG framesInFile = 0;            // before any was left out or cut off
  std::vector<std::string> leftOutFrames;  // named frames whose rectangle is empty or outside the picture
  std::vector<std::string> leftOutTags;    // tags whose range is not inside the file's frames
  bool clampedDurations = false;           // a duration was below or above the playable range
  bool cutToLimit = false;                 // more frames than the table holds: the first ones kept
};

// Where the JSON text stops making sense, or what an atlas lacks: its picture's name, its frames.
struct AtlasReadError {
  int line = 0;  // 0 when the text is JSON but no atlas
  int column = 0;
  std::string what;
};

// The atlas that the text of the file at `jsonPath` describes; false with `error` when the text is
// not JSON or names no picture or frames. Frames with an empty rectangle are left out, named.
bool ReadAtlas(std::string_view text, const std::string& jsonPath, AtlasDescription* atlas, AtlasReadError* error);

// With the picture's sides known: frames whose packed rectangle is not inside it are left out, named,
// then at most `maxFrames` kept.
void KeepFramesInPicture(AtlasDescription* atlas, LONG pictureWidth, LONG pictureHeight, std::size_t maxFrames);
