// libFuzzer target over the frame writers (animation_export.h): GIF, WebP, animated PNG, a sprite sheet
// and its atlas, and frame files, from hostile sets of frames (1 x 1 canvases, frames of mixed content,
// wholly transparent ones). The input's first bytes choose the format, the canvas (1 to 64 a side), the
// frames (1 to 8), their durations (in 4 ms, or in 400 ms past what an animated PNG keeps exactly), a
// sheet's tag over every frame named by the pixels' first bytes, the options, and whether the export
// finishes, is cancelled or is spoiled by a frame of 0 ms; the rest are the frames' RGBA bytes, repeated when short. Besides the sanitizers it checks that every
// frame is taken, that a finished export counts the frames given and leaves exactly its named files,
// and that a cancelled or spoiled one leaves nothing at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz/decoder_fuzzing.h"
#include "platform/gdi/animation_export.h"

using decoder_fuzzing::Expect;

namespace {

constexpr LONG kLargestSide = 64;
constexpr UINT kMostFrames = 8;
constexpr UINT kLargestWebPQuality = 100;
constexpr UINT kMostSheetColumns = 8;

// What the input's first bytes choose.
enum Header : std::size_t {
  kFormatAndFlags,  // bits 0-2 the format, bit 3 cancel, bit 4 trim a sheet's frames, bit 5 long
                    // durations, bit 6 a tag, bit 7 spoil
  kWidth,
  kHeight,
  kFrames,
  kWebPQuality,
  kSheetColumns,
  kDurations,  // one byte a frame
  kPixels = kDurations + kMostFrames,
};

std::filesystem::path MakeFolder() {
  std::string name = (std::filesystem::temp_directory_path() / "vanto-export-fuzz-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) std::abort();
  return name;
}

// The folder every export writes in, made once and removed when the fuzzer exits (registered after
// the path is made, so that it runs while the path still stands).
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = MakeFolder();
  [[maybe_unused]] static const int removedAtExit = std::atexit([] { std::filesystem::remove_all(Folder()); });
  return folder;
}

std::set<std::string> FolderContents() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) names.insert(entry.path().string());
  return names;
}

const char* NameFor(UINT format) {
  switch (format) {
    case AEF_GIF: return "out.gif";
    case AEF_WEBP: return "out.webp";
    case AEF_SHEET: return "out.json";
    default: return "out.png";  // an animated PNG, or the stem of frame files
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kPixels) return 0;
  ANIMATIONEXPORTOPTIONS options;
  options.format = AEF_GIF + (data[kFormatAndFlags] & 0x07) % 5;
  const bool cancel = (data[kFormatAndFlags] & 0x08) != 0;
  options.sheetTrim = (data[kFormatAndFlags] & 0x10) != 0 ? TRUE : FALSE;
  options.width = 1 + data[kWidth] % kLargestSide;
  options.height = 1 + data[kHeight] % kLargestSide;
  options.webpQuality = data[kWebPQuality] % (kLargestWebPQuality + 1);
  options.sheetColumns = data[kSheetColumns] % (kMostSheetColumns + 1);
  const UINT durationUnit = (data[kFormatAndFlags] & 0x20) != 0 ? 400 : 4;
  const UINT frames = 1 + data[kFrames] % kMostFrames;
  if ((data[kFormatAndFlags] & 0x40) != 0) {
    const std::size_t nameBytes = std::min<std::size_t>(size - kPixels, 8);
    options.frameTags.push_back({std::string(reinterpret_cast<const char*>(data) + kPixels, nameBytes), 0,
                                 frames - 1, "pingpong"});
  }

  // The frames' bytes, the input's rest over and over; none at all leaves them wholly transparent.
  const std::size_t frameBytes = std::size_t(options.width) * std::size_t(options.height) * 4;
  std::vector<std::uint8_t> pixels(frameBytes * frames, 0);
  const std::size_t rest = size - kPixels;
  for (std::size_t i = 0; rest > 0 && i < pixels.size(); ++i) pixels[i] = data[kPixels + i % rest];

  const std::string path = (Folder() / NameFor(options.format)).string();
  std::string reason;
  HANIMATIONEXPORT exporter = BeginAnimationExport(path.c_str(), &options, &reason);
  Expect("the export begins", 1, exporter != nullptr);
  for (UINT frame = 0; frame < frames; ++frame) {
    const UINT milliseconds = 1 + UINT(data[kDurations + frame]) * durationUnit;
    const BOOL added = AddAnimationExportFrame(exporter, pixels.data() + frame * frameBytes,
                                               options.width * 4, milliseconds, &reason);
    Expect("every frame is taken", TRUE, added);
  }

  const std::vector<std::string> names = AnimationExportFileNames(path.c_str(), options.format, frames);
  if ((data[kFormatAndFlags] & 0x80) != 0 && !cancel) {
    // A frame refused spoils the export: the frames after it are refused too, and finishing writes nothing.
    Expect("a frame of 0 ms is refused", FALSE, AddAnimationExportFrame(exporter, pixels.data(), options.width * 4, 0, &reason));
    Expect("a frame after a refused one is refused", FALSE,
           AddAnimationExportFrame(exporter, pixels.data(), options.width * 4, 100, &reason));
    Expect("a spoiled export does not finish", FALSE, FinishAnimationExport(exporter, nullptr, &reason));
    Expect("a spoiled export leaves nothing", 0, static_cast<long long>(FolderContents().size()));
    Expect("no export takes no frame", FALSE, AddAnimationExportFrame(nullptr, pixels.data(), 4, 100, &reason));
    Expect("no export finishes nothing", FALSE, FinishAnimationExport(nullptr, nullptr, &reason));
    return 0;
  }
  if (cancel) {
    CancelAnimationExport(exporter);
    for (const std::string& name : names) {
      Expect("a cancelled export's file is gone", 0, std::filesystem::exists(name));
    }
    Expect("a cancelled export leaves nothing", 0, static_cast<long long>(FolderContents().size()));
    return 0;
  }
  ANIMATIONEXPORTRESULT result;
  Expect("the export finishes", TRUE, FinishAnimationExport(exporter, &result, &reason));
  Expect("the frames finished are those added", frames, result.frames);
  Expect("the files finished are those named", static_cast<long long>(names.size()), result.files);
  const std::set<std::string> contents = FolderContents();
  Expect("a finished export leaves exactly its files", 1,
         contents == std::set<std::string>(names.begin(), names.end()));
  for (const std::string& name : contents) std::filesystem::remove(name);
  return 0;
}
