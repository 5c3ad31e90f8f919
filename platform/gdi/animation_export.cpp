// The export handle: the options and the frames checked, then handed to the format's writer; see
// animation_export.h.
#include "platform/gdi/animation_export.h"

#include <algorithm>
#include <cctype>

#include "platform/gdi/internal/animation_encoder.h"

// One running export, owned by the caller from BeginAnimationExport until FinishAnimationExport or
// CancelAnimationExport deletes it. The canvas size is fixed at the start and applies to each
// frame added.
struct HANIMATIONEXPORT__ {
  std::unique_ptr<platform::gdi::AnimationEncoder> encoder;
  LONG width = 0;
  LONG height = 0;
  UINT frames = 0;
  // Empty while all is well. Once set, it is the reason given by each later add and by the finish.
  std::string spoiled;  // why the export can no longer finish
};

namespace platform::gdi {
namespace {

constexpr LONG kLargestGifSide = 65535;
constexpr LONG kLargestWebPSide = 16383;
constexpr LONG kLargestSide = 65535;  // of any other format's canvas, as the loader's pictures are
constexpr UINT kLargestWebPQuality = 100;

// The name without its extension, and the extension in lower case (empty for none).
std::pair<std::string, std::string> SplitExtension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot in a folder name, as in "run.1/cat", is no extension, nor is one that starts the file
  // name. Without a slash, npos + 1 wraps to 0, so the last test also catches a plain ".gif".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) {
    return {path, {}};
  }
  std::string extension = path.substr(dot + 1);
  // Taken as unsigned char because tolower is undefined for negative values, which bytes beyond
  // ASCII may have as plain char. The stem keeps its case.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return {path.substr(0, dot), extension};
}

// Returns an empty string when the options can be used. The range test relies on AEF_GIF being the
// lowest format and AEF_FRAMES the highest.
std::string CheckOptions(const ANIMATIONEXPORTOPTIONS& options) {
  if (options.format < AEF_GIF || options.format > AEF_FRAMES) return "the export format is unknown";
  const LONG largest = options.format == AEF_GIF    ? kLargestGifSide
                       : options.format == AEF_WEBP ? kLargestWebPSide
                                                    : kLargestSide;
  // The limits themselves are allowed. They also keep the row size of width * 4 in
  // AddAnimationExportFrame small: at most 65535 * 4 = 262140.
  if (options.width < 1 || options.height < 1 || options.width > largest || options.height > largest) {
    return "a canvas of " + std::to_string(options.width) + " x " + std::to_string(options.height) +
           " cannot be written in this format (1 to " + std::to_string(largest) + " pixels a side)";
  }
  if (options.webpQuality > kLargestWebPQuality) return "the WebP quality is 1 to 100, or 0 for lossless";
  return {};
}

}  // namespace
}  // namespace platform::gdi

// 0 means no known format. AEF_FRAMES is never the answer, since "png" stands for an animated PNG;
// a caller who wants single files must ask for them.
UINT AnimationExportFormatFromName(LPCSTR path) {
  if (path == nullptr) return 0;
  const std::string extension = platform::gdi::SplitExtension(path).second;
  if (extension == "gif") return AEF_GIF;
  if (extension == "webp") return AEF_WEBP;
  if (extension == "png" || extension == "apng") return AEF_APNG;
  if (extension == "json") return AEF_SHEET;
  return 0;
}

std::vector<std::string> AnimationExportFileNames(LPCSTR path, UINT format, UINT frames) {
  if (path == nullptr) return {};
  const auto [stem, extension] = platform::gdi::SplitExtension(path);
  if (format == AEF_SHEET) {
    // Only the sheet's own extensions are replaced: "cat.json" gives cat.png and cat.json, but
    // "cat.gif" gives cat.gif.png and cat.gif.json.
    const std::string base = extension == "png" || extension == "json" ? stem : std::string(path);
    return {base + ".png", base + ".json"};
  }
  if (format != AEF_FRAMES) return {path};
  const std::string base = extension == "png" ? stem : std::string(path);
  // Wide enough for the highest index, at least 3, so the names sort in play order: 1000 frames
  // end at 999 and need 3 digits, 1001 need 4. The test for 0 keeps the unsigned subtraction from
  // wrapping.
  const std::size_t digits = std::max<std::size_t>(3, std::to_string(frames > 0 ? frames - 1 : 0).size());
  std::vector<std::string> names;
  for (UINT i = 0; i < frames; ++i) {
    std::string number = std::to_string(i);
    // Frame 7 of "cat.png" becomes cat_007.png.
    names.push_back(base + "_" + std::string(digits - number.size(), '0') + number + ".png");
  }
  return names;
}

HANIMATIONEXPORT BeginAnimationExport(LPCSTR path, const ANIMATIONEXPORTOPTIONS* options, std::string* reason) {
  std::string why;
  std::unique_ptr<platform::gdi::AnimationEncoder> encoder;
  if (path == nullptr || options == nullptr) {
    why = "no file name or options to export with";
  } else {
    why = platform::gdi::CheckOptions(*options);
  }
  // The options are read only after the checks passed, which also rule out null pointers.
  if (why.empty()) {
    switch (options->format) {
      case AEF_GIF: encoder = platform::gdi::MakeGifEncoder(path, *options, why); break;
      case AEF_WEBP: encoder = platform::gdi::MakeWebPEncoder(path, *options, why); break;
      case AEF_APNG: encoder = platform::gdi::MakeApngEncoder(path, *options, why); break;
      case AEF_SHEET: encoder = platform::gdi::MakeSheetEncoder(path, *options, why); break;
      default: encoder = platform::gdi::MakeFrameFilesEncoder(path, *options, why); break;
    }
  }
  // Written on success too, so a text left from an earlier call is cleared.
  if (reason != nullptr) *reason = why;
  if (!encoder) return nullptr;
  return new HANIMATIONEXPORT__{std::move(encoder), options->width, options->height, 0, {}};
}

BOOL AddAnimationExportFrame(HANIMATIONEXPORT exporter, const void* pixels, LONG stride, UINT milliseconds,
                             std::string* reason) {
  std::string why;
  if (exporter == nullptr) {
    why = "no export to add to";
  } else if (!exporter->spoiled.empty()) {
    why = exporter->spoiled;
  } else if (pixels == nullptr || stride < exporter->width * 4) {
    // Rows may be longer than the canvas needs but not shorter: a width of 100 takes a stride of
    // 400 or more.
    why = "the frame's pixels are missing or their rows too short";
  } else if (milliseconds == 0) {
    why = "a frame shows for 1 ms at least";
  } else {
    const platform::gdi::RgbaPixels frame{static_cast<const std::uint8_t*>(pixels), stride,
                                          static_cast<std::uint32_t>(exporter->width),
                                          static_cast<std::uint32_t>(exporter->height)};
    if (exporter->encoder->Add(frame, milliseconds, why)) ++exporter->frames;
  }
  // A refused argument counts as well: after one frame of 0 ms the export can only be finished
  // with that error or cancelled.
  if (exporter != nullptr && !why.empty()) exporter->spoiled = why;  // a frame left out would spoil the play order
  if (reason != nullptr) *reason = why;
  return why.empty() ? TRUE : FALSE;
}

BOOL FinishAnimationExport(HANIMATIONEXPORT exporter, ANIMATIONEXPORTRESULT* result, std::string* reason) {
  std::string why;
  ANIMATIONEXPORTRESULT written;
  if (exporter == nullptr) {
    why = "no export to finish";
  } else if (!exporter->spoiled.empty()) {
    why = exporter->spoiled;
  } else if (exporter->frames == 0) {
    why = "there are no frames to export";
  } else if (exporter->encoder->Finish(written, why)) {
    written.frames = exporter->frames;
  } else if (why.empty()) {
    // Success is judged by an empty reason below, so a writer that fails without giving one needs
    // this text.
    why = "the export could not be finished";
  }
  // The handle is gone after this call whether or not it succeeded, so it must not be cancelled
  // afterwards. The reason was copied out before, and the caller's result is filled only on
  // success.
  delete exporter;
  if (why.empty() && result != nullptr) *result = written;
  if (reason != nullptr) *reason = why;
  return why.empty() ? TRUE : FALSE;
}

// Drops the writer without calling its Finish; a null handle does nothing.
void CancelAnimationExport(HANIMATIONEXPORT exporter) { delete exporter; }
