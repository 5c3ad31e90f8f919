// Files of frames by their signature, GIF, WebP or PNG, and the handles that read their frames as
// bitmaps; see animation_file.h.
#include "platform/gdi/animation_file.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstring>
#include <span>

#include "platform/gdi/internal/animation_ahead.h"
#include "platform/gdi/internal/animation_decoder.h"
#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/gdi_internal.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "platform/gdi/internal/png_header.h"
#include "platform/gdi/internal/regular_file.h"

// Turns the bytes of a GIF, WebP or PNG file into a handle that gives its frames one by one as
// bitmaps. Opening from a path or from memory ends in Open, which lets OpenAnimation choose a
// decoder by the leading bytes, copies the headers out and wraps the decoder in an
// AnimationDecodeAhead. ReadAnimationFrame takes frames from that until the limit, the end or a
// failure. The last two drop `frames`, so an open handle may hold null there and its users check
// for it.
struct HANIMATION__ {
  std::unique_ptr<platform::gdi::AnimationDecodeAhead> frames;
  UINT framesLeft = 0;  // within the frame limit
};

namespace platform::gdi {
namespace {

// The length is tested before the bytes are compared, so a short file is simply no match: "WEBP"
// at 8 needs 12 bytes.
bool StartsWith(const QByteArray& file, const char* signature, qsizetype at = 0) {
  const auto length = static_cast<qsizetype>(std::strlen(signature));
  return file.size() >= at + length && std::memcmp(file.constData() + at, signature, length) == 0;
}

// The whole file, or nothing for one that is no regular file, cannot be read or is longer than the
// loader's largest picture.
std::optional<QByteArray> ReadWholeFile(const char* path) {
  const std::unique_ptr<QFile> file = OpenRegularFile(path);
  // The size is checked before reading, so an oversized file never gets into memory.
  if (!file || static_cast<std::uint64_t>(file->size()) > kMaxBmpBytes) return std::nullopt;
  QByteArray bytes = file->readAll();
  // A read that fails part-way gives fewer bytes than the file's size; such a piece is refused
  // rather than decoded.
  if (bytes.size() != file->size()) return std::nullopt;
  return bytes;
}

// `still` and `reason` are written whatever the outcome, `info` only when there is a decoder. An
// absent `file` counts as unreadable, not as a still picture.
HANIMATION Open(std::optional<QByteArray> file, UINT frameLimit, ANIMATIONINFO* info, BOOL* still,
                std::string* reason) {
  OpenedAnimation opened;
  if (file) {
    opened = OpenAnimation(std::move(*file));
  } else {
    opened.reason = "the file cannot be read";
  }
  if (still != nullptr) *still = opened.still ? TRUE : FALSE;
  if (reason != nullptr) *reason = opened.reason;
  if (!opened.decoder) return nullptr;
  // Read before the decoder is moved into the handle below, which leaves `opened.decoder` null.
  const AnimationHeaders& headers = opened.decoder->Headers();
  if (info != nullptr) {
    *info = {headers.width, headers.height, headers.frames, headers.defaultPicture ? TRUE : FALSE};
  }
  return new HANIMATION__{std::make_unique<AnimationDecodeAhead>(std::move(opened.decoder), frameLimit), frameLimit};
}

}  // namespace

OpenedAnimation OpenAnimation(QByteArray file) {
  OpenedAnimation opened;
  if (StartsWith(file, "GIF87a") || StartsWith(file, "GIF89a")) {
    opened.decoder = OpenGif(std::move(file), opened.reason);
  } else if (StartsWith(file, "RIFF") && StartsWith(file, "WEBP", 8)) {
    opened.decoder = OpenWebP(std::move(file), opened.reason);
  } else if (HasPngSignature(std::span(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                       static_cast<std::size_t>(file.size())))) {
    opened.decoder = OpenApng(std::move(file), opened.reason);
    // A PNG that gives no decoder can still be loaded as one picture, so `still` is set even when
    // `reason` names damage. A failed GIF or WebP leaves it false.
    opened.still = opened.decoder == nullptr;
  } else {
    opened.still = true;
  }
  return opened;
}

}  // namespace platform::gdi

HANIMATION OpenAnimationFile(LPCSTR path, UINT frameLimit, ANIMATIONINFO* info, BOOL* still, std::string* reason) {
  if (path == nullptr) return nullptr;
  return platform::gdi::Open(platform::gdi::ReadWholeFile(path), frameLimit, info, still, reason);
}

HANIMATION OpenAnimationMemory(const void* bytes, std::size_t size, UINT frameLimit, ANIMATIONINFO* info, BOOL* still,
                               std::string* reason) {
  if (bytes == nullptr && size != 0) return nullptr;
  std::optional<QByteArray> file;
  // Too large a size leaves `file` empty, which Open reports as a file that cannot be read.
  if (size <= platform::gdi::kMaxBmpBytes) file = QByteArray(static_cast<const char*>(bytes), static_cast<qsizetype>(size));
  return platform::gdi::Open(std::move(file), frameLimit, info, still, reason);
}

HBITMAP ReadAnimationFrame(HANIMATION animation, UINT* milliseconds, std::string* reason) {
  std::string why;
  HBITMAP bitmap = nullptr;
  if (animation != nullptr && animation->frames && animation->framesLeft > 0) {
    const platform::gdi::AnimationHeaders& headers = animation->frames->Headers();
    std::optional<platform::gdi::AnimationFrame> frame;
    // Checked here and not on opening, so the dimensions of an oversized canvas can still be asked
    // for.
    if (headers.width > platform::gdi::kMaxBmpSide || headers.height > platform::gdi::kMaxBmpSide) {
      why = "the canvas of " + std::to_string(headers.width) + " x " + std::to_string(headers.height) +
            " is larger than a picture may be";
    } else {
      frame = animation->frames->Take(why);
    }
    if (frame) {
      --animation->framesLeft;
      if (milliseconds != nullptr) *milliseconds = frame->milliseconds;
      bitmap = static_cast<HBITMAP>(
          platform::gdi::Handles().Add(std::make_unique<platform::gdi::Bitmap>(std::move(frame->picture))));
    } else {
      // Later reads skip the block above and leave `reason` empty, so only the read that failed
      // says why.
      animation->frames.reset();  // at the end, or after a failure, nothing more is read
    }
  }
  if (reason != nullptr) *reason = why;
  return bitmap;
}

void CloseAnimationFile(HANIMATION animation) { delete animation; }

std::uint64_t AnimationFileDecodingBytes(LONG width, LONG height, UINT frames) {
  if (width <= 0 || height <= 0) return 0;
  // Widened before multiplying, since 40000 x 40000 x 4 exceeds 32 bits. A 100 x 50 canvas takes
  // 20000 bytes; with 3 frames ahead the result is 20000 x (2 + 6) = 160000.
  const std::uint64_t picture = std::uint64_t(width) * std::uint64_t(height) * 4;
  return picture * (2 + 2 * std::uint64_t{platform::gdi::AnimationFramesAhead(frames)});
}

BOOL GetAnimationFileDimensions(LPCSTR path, LONG* width, LONG* height, UINT* frames) {
  if (width == nullptr || height == nullptr || frames == nullptr) return FALSE;
  ANIMATIONINFO info;
  // A limit of 0 still gives a handle with the full headers, but no frame can be read from it.
  HANIMATION animation = OpenAnimationFile(path, 0, &info, nullptr, nullptr);
  if (animation == nullptr) return FALSE;
  CloseAnimationFile(animation);
  *width = info.width;
  *height = info.height;
  *frames = info.frames;
  return TRUE;
}

void platform::testing::WaitForAnimationDecodeAhead(HANIMATION animation) {
  if (animation != nullptr && animation->frames) animation->frames->WaitForWorkers();
}
