// Inside the drawing services only: the chunks of an animated PNG file read and checked before any
// frame is decoded: the animation control (acTL) before the picture data, one frame control (fcTL) per
// frame with its rectangle inside the canvas, and the frames' data (the default picture's IDAT chunks
// for a frame whose control comes before them, fdAT chunks for the others), with every sequence
// number in order from 0 and every chunk's length and checksum checked (checksums are not checked in
// fuzzing builds, FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION). Plain C++; it decodes nothing.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/internal/frame_canvas.h"
#include "platform/gdi/internal/png_header.h"

namespace platform::gdi {

// A frame control's disposal and blending.
enum class ApngDispose { None, Background, Previous };
enum class ApngBlend { Source, Over };

struct ApngFrame {
  CanvasRect rect;
  unsigned milliseconds = 0;  // a delay with denominator 0 counts hundredths, as the format says
  ApngDispose dispose = ApngDispose::None;
  ApngBlend blend = ApngBlend::Source;
  std::vector<std::span<const std::uint8_t>> data;  // the pieces of the frame's zlib stream, in order
};

// A chunk that every frame's picture needs besides its data: the palette, the transparency.
struct ApngSharedChunk {
  char type[4];
  std::span<const std::uint8_t> data;
};

struct ApngChunks {
  PngLayout layout;  // the default picture's, whose size is the canvas
  std::vector<ApngSharedChunk> shared;
  std::vector<ApngFrame> frames;  // at least one
};

// The file's frames, spans into `file`. Nothing with an empty `reason` for a PNG without an animation
// control; nothing with `reason` saying what is wrong for one whose chunks break the rules above.
std::optional<ApngChunks> ReadApngChunks(std::span<const std::uint8_t> file, std::string& reason);

}  // namespace platform::gdi
