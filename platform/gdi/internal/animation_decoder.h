// Inside the drawing services only: what the decoders of GIF, WebP and animated PNG files have in
// common. Each holds the whole file, reads its headers when made and decodes one frame per call, onto
// a canvas of its own (frame_canvas.h). Plain C++ over a byte buffer, on any thread; nothing here
// makes a handle.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QByteArray>
#include <memory>
#include <optional>
#include <string>

#include "platform/gdi/internal/pixel_memory.h"

namespace platform::gdi {

// What a file announces before any frame is decoded.
struct AnimationHeaders {
  int width = 0;  // the canvas as the file states it, at least 1 by 1; it may be beyond the loader's limits
  int height = 0;
  unsigned frames = 0;  // at least 1
  bool defaultPicture = false;  // an animated PNG, whose unreadable frames leave its default picture
};

struct AnimationFrame {
  SurfaceForm picture;  // the whole canvas
  unsigned milliseconds = 0;
};

class AnimationDecoder {
 public:
  explicit AnimationDecoder(const AnimationHeaders& headers) : m_headers(headers) {}
  virtual ~AnimationDecoder() = default;
  AnimationDecoder(const AnimationDecoder&) = delete;
  AnimationDecoder& operator=(const AnimationDecoder&) = delete;

  const AnimationHeaders& Headers() const { return m_headers; }
  // The next frame; nothing after the last one, or when it cannot be read, which `reason` then says.
  // After a failure the decoder is not asked again.
  virtual std::optional<AnimationFrame> Next(std::string& reason) = 0;

 private:
  AnimationHeaders m_headers;
};

// What opening a file's bytes as a file of frames gave.
struct OpenedAnimation {
  std::unique_ptr<AnimationDecoder> decoder;  // null when the file gives no frames
  bool still = false;                         // no decoder: LoadImageA takes the file as one picture
  std::string reason;                         // no decoder: why, empty for a file that is plainly none
};

// By the file's signature: a GIF, WebP or animated PNG decoder, or why there is none.
OpenedAnimation OpenAnimation(QByteArray file);

// The decoders of each kind, given a file whose signature is theirs; null with `reason` when its
// headers are not sound.
std::unique_ptr<AnimationDecoder> OpenGif(QByteArray file, std::string& reason);
std::unique_ptr<AnimationDecoder> OpenWebP(QByteArray file, std::string& reason);
// A PNG without animation gives null with an empty `reason`.
std::unique_ptr<AnimationDecoder> OpenApng(QByteArray file, std::string& reason);

}  // namespace platform::gdi
