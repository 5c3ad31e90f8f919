// WebP files as frames, animated or still: libwebp's demuxer reads the canvas and each frame's duration
// when the file is opened, and its animation decoder composes each frame onto the canvas (disposal to
// transparent, alpha blending or none) in premultiplied BGRA, which in memory is the premultiplied
// ARGB8888 a surface holds; that decoder goes one frame after the other, so a frame's part holds no
// work and all of it is done in order. A file that is not whole (truncated, a chunk's size past its
// end) keeps the frames before the cut, as a damaged GIF does: the demuxer reads what there is,
// libwebpmux puts the whole frames together again as a WebP of their own, which the animation decoder
// takes, and the frame after them reads as cut short.
#include <webp/demux.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/internal/animation_decoder.h"
#include "platform/gdi/internal/frame_canvas.h"

namespace platform::gdi {
namespace {

WebPData DataOf(const QByteArray& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size())};
}

struct DemuxerDelete {
  void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};
struct MuxDelete {
  void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};
using Demuxer = std::unique_ptr<WebPDemuxer, DemuxerDelete>;
using Mux = std::unique_ptr<WebPMux, MuxDelete>;

void PutLittleEndian(QByteArray& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// A frame as a still WebP of its own: an extended header of the frame's size, then the frame's chunks
// as the file holds them (its alpha, when it has one, and its image), which is the form libwebpmux
// takes a frame's picture in.
QByteArray StillOf(const WebPIterator& frame) {
  QByteArray still("RIFF\0\0\0\0WEBPVP8X", 16);
  PutLittleEndian(still, 10, 4);
  PutLittleEndian(still, frame.has_alpha ? 0x10u : 0u, 4);
  PutLittleEndian(still, static_cast<std::uint32_t>(frame.width - 1), 3);
  PutLittleEndian(still, static_cast<std::uint32_t>(frame.height - 1), 3);
  still.append(reinterpret_cast<const char*>(frame.fragment.bytes), static_cast<qsizetype>(frame.fragment.size));
  if (still.size() % 2 != 0) still.append('\0');
  QByteArray riffSize;
  PutLittleEndian(riffSize, static_cast<std::uint32_t>(still.size() - 8), 4);
  still.replace(4, 4, riffSize);
  return still;
}

// The file's first `frames` frames, which the demuxer read whole, as an animated WebP of the same
// canvas, background and loop count; nothing when libwebpmux refuses one of them.
std::optional<QByteArray> WholeFramesOf(WebPDemuxer* demuxer, unsigned frames) {
  const Mux mux(WebPMuxNew());
  if (!mux) return std::nullopt;
  const WebPMuxAnimParams animation{WebPDemuxGetI(demuxer, WEBP_FF_BACKGROUND_COLOR),
                                    static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_LOOP_COUNT))};
  if (WebPMuxSetCanvasSize(mux.get(), static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH)),
                           static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT))) != WEBP_MUX_OK ||
      WebPMuxSetAnimationParams(mux.get(), &animation) != WEBP_MUX_OK) {
    return std::nullopt;
  }
  WebPIterator frame;
  for (unsigned number = 1; number <= frames; ++number) {
    if (!WebPDemuxGetFrame(demuxer, static_cast<int>(number), &frame)) return std::nullopt;
    const QByteArray still = StillOf(frame);
    WebPMuxFrameInfo info{};
    info.bitstream = DataOf(still);
    info.x_offset = frame.x_offset;
    info.y_offset = frame.y_offset;
    info.duration = frame.duration;
    info.id = WEBP_CHUNK_ANMF;
    info.dispose_method = frame.dispose_method;
    info.blend_method = frame.blend_method;
    WebPDemuxReleaseIterator(&frame);
    if (WebPMuxPushFrame(mux.get(), &info, 1) != WEBP_MUX_OK) return std::nullopt;
  }
  WebPData assembled;
  WebPDataInit(&assembled);
  if (WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK) return std::nullopt;
  QByteArray file(reinterpret_cast<const char*>(assembled.bytes), static_cast<qsizetype>(assembled.size));
  WebPDataClear(&assembled);
  return file;
}

class WebPDecoder final : public AnimationDecoder {
 public:
  WebPDecoder(QByteArray file, const AnimationHeaders& headers, std::vector<unsigned> durations)
      : AnimationDecoder(headers), m_file(std::move(file)), m_durations(std::move(durations)) {}
  ~WebPDecoder() override { WebPAnimDecoderDelete(m_decoder); }

  std::unique_ptr<FramePart> NextPart(std::string&) override { return std::make_unique<FramePart>(); }

  std::optional<AnimationFrame> Compose(FramePart&, std::string& reason) override {
    if (m_frames == m_durations.size()) {
      if (m_frames < Headers().frames) return Refuse(reason, "is cut short: the file ends before it");
      return std::nullopt;
    }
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
    std::uint8_t* canvas = nullptr;
    int endsAt = 0;  // milliseconds from the start of the animation
    if (!WebPAnimDecoderGetNext(m_decoder, &canvas, &endsAt)) return Refuse(reason, "cannot be decoded");
    AnimationFrame frame{AllocateSurfaceForm(Headers().width, Headers().height), m_durations[m_frames]};
    if (!frame.picture.memory) return Refuse(reason, "finds no memory");
    SnapshotPixels(reinterpret_cast<const std::uint32_t*>(canvas), frame.picture, m_lastAlpha);
    ++m_frames;
    return frame;
  }

 private:
  std::nullopt_t Refuse(std::string& reason, const char* why) const {
    reason = "frame " + std::to_string(m_frames + 1) + " of the WebP " + why;
    return std::nullopt;
  }

  QByteArray m_file;  // the decoder reads it in place
  std::vector<unsigned> m_durations;  // of the frames it holds, in milliseconds, as the demuxer read them
  WebPAnimDecoder* m_decoder = nullptr;
  std::size_t m_frames = 0;
  bool m_lastAlpha = false;  // the last frame had transparency
};

}  // namespace

std::unique_ptr<AnimationDecoder> OpenWebP(QByteArray file, std::string& reason) {
  const WebPData data = DataOf(file);
  WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
  const Demuxer demuxer(WebPDemuxPartial(&data, &state));
  if (!demuxer || state == WEBP_DEMUX_PARSING_HEADER) {
    reason = "the WebP is not whole or its chunks are damaged";
    return nullptr;
  }
  AnimationHeaders headers;
  headers.width = static_cast<int>(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH));
  headers.height = static_cast<int>(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT));
  // The demuxer of a file that is not whole gives the frames it read whole, and none after a cut one.
  std::vector<unsigned> durations;
  bool whole = state == WEBP_DEMUX_DONE;
  WebPIterator frame;
  if (WebPDemuxGetFrame(demuxer.get(), 1, &frame)) {
    do {
      whole = whole && frame.complete != 0;
      if (frame.complete == 0) break;
      durations.push_back(static_cast<unsigned>(std::max(frame.duration, 0)));
    } while (WebPDemuxNextFrame(&frame));
    WebPDemuxReleaseIterator(&frame);
  }
  if (headers.width <= 0 || headers.height <= 0 || durations.empty()) {
    reason = whole ? "the WebP holds no frame" : "the WebP is not whole or its chunks are damaged";
    return nullptr;
  }
  // What is cut off is taken as one frame more, which cannot be read.
  headers.frames = static_cast<unsigned>(durations.size()) + (whole ? 0u : 1u);
  if (!whole) {
    std::optional<QByteArray> wholeFrames = WholeFramesOf(demuxer.get(), static_cast<unsigned>(durations.size()));
    if (!wholeFrames) {
      reason = "the WebP is not whole and its whole frames cannot be put together again";
      return nullptr;
    }
    file = std::move(*wholeFrames);
  }
  return std::make_unique<WebPDecoder>(std::move(file), headers, std::move(durations));
}

}  // namespace platform::gdi
