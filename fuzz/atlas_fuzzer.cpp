// libFuzzer target over an atlas's reading, as opening a .json file takes it: the input is the JSON
// text, read into a description, its frames kept to a 64 x 48 picture and each cut out of that picture
// as the view cuts it. Besides the sanitizers it checks what loading relies on: a kept frame lies inside
// the picture and fits its canvas at its place, every cut of a kept frame gives a bitmap of the canvas's
// size, no tag runs outside the file's frames, and no duration leaves 1 to 10,000 ms.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/frame_cut.h"
#include "platform/gdi/gdi.h"
#include "viewer/AtlasReading.h"

namespace {

constexpr LONG kPictureWidth = 64;
constexpr LONG kPictureHeight = 48;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "atlas_fuzzer: %s\n", what);
  std::abort();
}

// A 64 x 48 picture of 24-bit BMP, written once and loaded as every cut's source.
HBITMAP Picture() {
  static HBITMAP picture = [] {
    const std::string path = (std::filesystem::temp_directory_path() / "atlas_fuzzer_picture.bmp").string();
    const std::uint32_t rowBytes = kPictureWidth * 3;
    const std::uint32_t pixelBytes = rowBytes * kPictureHeight;
    std::vector<std::uint8_t> file(54 + pixelBytes, 0);
    auto put = [&file](std::size_t at, std::uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kPictureWidth, 4);
    put(22, kPictureHeight, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, pixelBytes, 4);
    for (std::uint32_t i = 0; i < pixelBytes; ++i) file[54 + i] = static_cast<std::uint8_t>(i * 37 + 1);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                 static_cast<std::streamsize>(file.size()));
    return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  }();
  return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const HBITMAP picture = Picture();
  Check(picture != nullptr, "the picture did not load");
  AtlasDescription atlas;
  AtlasReadError error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!ReadAtlas(text, "/atlas/a.json", &atlas, &error)) {
    Check(!error.what.empty(), "a refusal without its reason");
    return 0;
  }
  for (const AtlasTag& tag : atlas.tags) {
    Check(tag.from >= 0 && tag.from <= tag.to && tag.to < atlas.framesInFile, "a tag outside the file's frames");
  }
  KeepFramesInPicture(&atlas, kPictureWidth, kPictureHeight, 100);
  Check(atlas.frames.size() <= 100, "more frames than the table holds");
  for (const AtlasFrame& frame : atlas.frames) {
    Check(frame.milliseconds == 0 ||
              (frame.milliseconds >= kMinFrameMilliseconds && frame.milliseconds <= kMaxFrameMilliseconds),
          "a duration outside 1 to 10,000 ms");
    Check(frame.packed.x >= 0 && frame.packed.y >= 0 && frame.packed.x + frame.PackedWidth() <= kPictureWidth &&
              frame.packed.y + frame.PackedHeight() <= kPictureHeight,
          "a kept frame outside the picture");
    const FRAMECUT cut{frame.packed.x,       frame.packed.y,     frame.PackedWidth(), frame.PackedHeight(),
                       frame.rotated,        frame.canvasWidth,  frame.canvasHeight,  frame.placeX,
                       frame.placeY};
    const HBITMAP bitmap = CutFrameBitmap(picture, cut);
    // A canvas past the loader's sides is refused as a picture of that size would be.
    if (frame.canvasWidth > 16384 || frame.canvasHeight > 16384) {
      Check(bitmap == nullptr, "a canvas beyond the loader's limits");
      continue;
    }
    Check(bitmap != nullptr, "a kept frame that cannot be cut");
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    Check(info.bmWidth == frame.canvasWidth && info.bmHeight == frame.canvasHeight, "a cut not of its canvas's size");
    DeleteObject(bitmap);
  }
  return 0;
}
