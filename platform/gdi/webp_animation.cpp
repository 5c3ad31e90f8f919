// WebP files as frames, animated or still: libwebp's demuxer reads the canvas and counts the frames
// when the file is opened, and its animation decoder composes each frame onto the canvas (disposal to
// transparent, alpha blending or none) in premultiplied BGRA, which in memory is the premultiplied
// ARGB8888 a surface holds; that decoder goes one frame after the other, so a frame's part holds no
// work and all of it is done in order. A file that is not whole (truncated, a chunk's size past its
// end) is refused when it is opened.
#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/gdi/internal/animation_decoder.h"

namespace platform::gdi {
namespace {

WebPData DataOf(const QByteArray& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size())};
}

class WebPDecoder final : public AnimationDecoder {
 public:
  WebPDecoder(QByteArray file, const AnimationHeaders& headers) : AnimationDecoder(headers), m_file(std::move(file)) {}
  ~WebPDecoder() override { WebPAnimDecoderDelete(m_decoder); }

  std::unique_ptr<FramePart> NextPart(std::string&) override { return std::make_unique<FramePart>(); }

  std::optional<AnimationFrame> Compose(FramePart&, std::string& reason) override {
    if (m_decoder == nullptr) {
      // Made only now: it sets aside its canvas, twice over, when it is made.
      WebPAnimDecoderOptions options;
      if (!WebPAnimDecoderOptionsInit(&options)) return Refuse(reason, "cannot be decoded by this libwebp");
      options.color_mode = MODE_bgrA;
      options.use_threads = 0;
      const WebPData data = DataOf(m_file);
      m_decoder = WebPAnimDecoderNew(&data, &options);
      if (m_decoder == nullptr) return Refuse(reason, "cannot be decoded: the file is damaged or no memory");
    }
    if (!WebPAnimDecoderHasMoreFrames(m_decoder)) return std::nullopt;
    std::uint8_t* canvas = nullptr;
    int endsAt = 0;  // milliseconds from the start of the animation
    if (!WebPAnimDecoderGetNext(m_decoder, &canvas, &endsAt)) return Refuse(reason, "cannot be decoded");
    AnimationFrame frame{AllocateSurfaceForm(Headers().width, Headers().height),
                         static_cast<unsigned>(std::max(endsAt - m_endOfLast, 0))};
    if (!frame.picture.memory) return Refuse(reason, "finds no memory");
    m_endOfLast = endsAt;
    std::memcpy(frame.picture.memory.WritableBits(), canvas, frame.picture.memory.Bytes());
    auto* pixels = reinterpret_cast<std::uint32_t*>(frame.picture.memory.WritableBits());
    const std::size_t count = frame.picture.memory.Bytes() / 4;
    std::uint32_t alphas = 0xFFu;
    for (std::size_t i = 0; i < count; ++i) alphas &= pixels[i] >> 24;
    frame.picture.alpha = alphas != 0xFFu;
    if (!frame.picture.alpha) {
      for (std::size_t i = 0; i < count; ++i) pixels[i] &= 0x00FFFFFFu;
    }
    ++m_frames;
    return frame;
  }

 private:
  std::nullopt_t Refuse(std::string& reason, const char* why) const {
    reason = "frame " + std::to_string(m_frames + 1) + " of the WebP " + why;
    return std::nullopt;
  }

  QByteArray m_file;  // the decoder reads it in place
  WebPAnimDecoder* m_decoder = nullptr;
  int m_endOfLast = 0;
  unsigned m_frames = 0;
};

}  // namespace

std::unique_ptr<AnimationDecoder> OpenWebP(QByteArray file, std::string& reason) {
  const WebPData data = DataOf(file);
  WebPDemuxer* demuxer = WebPDemux(&data);
  if (demuxer == nullptr) {
    reason = "the WebP is not whole or its chunks are damaged";
    return nullptr;
  }
  AnimationHeaders headers;
  headers.width = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH));
  headers.height = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT));
  headers.frames = WebPDemuxGetI(demuxer, WEBP_FF_FRAME_COUNT);
  WebPDemuxDelete(demuxer);
  if (headers.width <= 0 || headers.height <= 0 || headers.frames == 0) {
    reason = "the WebP holds no frame";
    return nullptr;
  }
  return std::make_unique<WebPDecoder>(std::move(file), headers);
}

}  // namespace platform::gdi
