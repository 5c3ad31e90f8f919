// Inside the drawing services only: what the decoders of GIF, WebP and animated PNG files have in
// common. Each holds the whole file and reads its headers when made. A frame is read in three steps,
// so that the work that needs no other frame can go to several workers at once (animation_ahead.h):
// its part found in frame order (cheap), the part decoded on any thread, and the frame composed from
// it in frame order onto a canvas of the decoder's own (frame_canvas.h). Plain C++ over a byte buffer;
// nothing here makes a handle.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QByteArray>
#include <atomic>
#include <functional>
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

// A frame's share of the decoding that needs no other frame (a GIF frame's LZW stream, an animated
// PNG frame's picture data). A frame decoded wholly in order, as libwebp decodes, has none.
class FramePart {
 public:
  virtual ~FramePart() = default;
  // On any thread, several parts at once. Once `stopping` is set it may give up, and the part is
  // then never composed.
  virtual void Decode(const std::atomic<bool>& stopping) { static_cast<void>(stopping); }
};

// Threads that may share the composing of one frame: the one composing it and any worker that is idle.
class ComposeHelpers {
 public:
  // How many threads may work at once, the caller's among them.
  virtual int Threads() const = 0;
  // work(i) for each i in [0, count), on the caller and any idle helper at once; returns once each is
  // done, the caller doing any that no helper took.
  virtual void ForEach(int count, const std::function<void(int)>& work) = 0;

 protected:
  ~ComposeHelpers() = default;
};

// NextPart calls come one at a time in frame order, and so do Compose calls, each part composed after
// its Decode; but a NextPart may run while a Compose does, so each keeps to state of its own.
class AnimationDecoder {
 public:
  explicit AnimationDecoder(const AnimationHeaders& headers) : m_headers(headers) {}
  virtual ~AnimationDecoder() = default;
  AnimationDecoder(const AnimationDecoder&) = delete;
  AnimationDecoder& operator=(const AnimationDecoder&) = delete;

  const AnimationHeaders& Headers() const { return m_headers; }
  // Whether the parts hold enough of the work to be worth decoding on several workers.
  virtual bool PartsDecodeApart() const { return false; }
  // The next frame's part; null after the last frame, or when the frame cannot be found, which
  // `reason` then says.
  virtual std::unique_ptr<FramePart> NextPart(std::string& reason) = 0;
  // The part's frame composed onto the canvas; nothing after the last frame, or when it cannot be
  // read, which `reason` then says. After nothing the decoder is not asked again.
  virtual std::optional<AnimationFrame> Compose(FramePart& part, std::string& reason) = 0;
  // Threads that may help Compose from now on; before the first Compose, and for as long as the
  // decoder lives. Without them (the default) each frame is composed by the thread composing it alone.
  void ShareComposing(ComposeHelpers* helpers) { m_helpers = helpers; }

 protected:
  ComposeHelpers* Helpers() const { return m_helpers; }

 private:
  AnimationHeaders m_headers;
  ComposeHelpers* m_helpers = nullptr;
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
