// Animated WebP files: each frame coded by libwebp's encoder as the rectangle where it differs from the
// frame before (from an even corner, as the format places frames), and the frames put together by
// libwebp's muxer, so that every frame given is a frame of the file, also one that repeats the frame
// before (libwebp's animation encoder would merge those). A rectangle whose changed pixels are all
// opaque is laid over the frame before with the unchanged ones transparent, which codes smaller;
// any other replaces what was there. Lossless by default, or lossy at a quality with the alpha kept
// lossless; the colours under transparent pixels are kept too (`exact`), as authored, except in the
// holes of a rectangle laid over, where no colour shows.
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/internal/animation_encoder.h"
#include "platform/gdi/internal/output_file.h"

namespace platform::gdi {
namespace {

constexpr float kLosslessEffort = 75;  // img2webp's own settings for lossless
constexpr int kMethod = 4;

struct MuxDeleter {
  void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};

struct Rectangle {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

std::uint32_t PixelAt(const std::uint8_t* row, std::uint32_t x) {
  std::uint32_t pixel;
  std::memcpy(&pixel, row + std::size_t{x} * 4, 4);
  return pixel;
}

class WebPEncoder final : public AnimationEncoder {
 public:
  WebPEncoder(std::unique_ptr<OutputFile> file, WebPMux* mux, const WebPConfig& config)
      : m_file(std::move(file)), m_mux(mux), m_config(config) {}

  bool Add(const RgbaPixels& frame, unsigned milliseconds, std::string& reason) override {
    const bool first = m_before.empty();
    Rectangle part = first ? Rectangle{0, 0, frame.width, frame.height} : Difference(frame);
    // What the frame shows there: all of it, or only what changed, laid over the frame before.
    const bool over = !first && ChangedAreOpaque(frame, part);
    std::vector<std::uint8_t> pixels(std::size_t{part.width} * 4 * part.height);
    for (std::uint32_t y = 0; y < part.height; ++y) {
      const std::uint8_t* row = frame.Row(part.y + y);
      std::uint8_t* to = pixels.data() + std::size_t{part.width} * 4 * y;
      for (std::uint32_t x = 0; x < part.width; ++x) {
        const std::size_t at = std::size_t{part.x + x} * 4;
        const bool unchanged = over && std::memcmp(row + at, BeforeRow(part.y + y, frame.width) + at, 4) == 0;
        if (!unchanged) std::memcpy(to + std::size_t{x} * 4, row + at, 4);
      }
    }
    WebPMemoryWriter coded;
    WebPMemoryWriterInit(&coded);
    if (!Code(pixels, part, over, coded, reason)) {
      WebPMemoryWriterClear(&coded);
      return false;
    }
    WebPMuxFrameInfo info{};
    info.bitstream = {coded.mem, coded.size};
    info.x_offset = static_cast<int>(part.x);
    info.y_offset = static_cast<int>(part.y);
    info.duration = static_cast<int>(milliseconds);
    info.id = WEBP_CHUNK_ANMF;
    info.dispose_method = WEBP_MUX_DISPOSE_NONE;
    info.blend_method = over ? WEBP_MUX_BLEND : WEBP_MUX_NO_BLEND;
    const WebPMuxError pushed = WebPMuxPushFrame(m_mux.get(), &info, 1);
    WebPMemoryWriterClear(&coded);
    if (pushed != WEBP_MUX_OK) return Refuse(reason, "the frame cannot be added");
    const std::size_t rowBytes = std::size_t{frame.width} * 4;
    m_before.resize(rowBytes * frame.height);
    for (std::uint32_t y = 0; y < frame.height; ++y) std::memcpy(m_before.data() + rowBytes * y, frame.Row(y), rowBytes);
    return true;
  }

  bool Finish(ANIMATIONEXPORTRESULT& result, std::string& reason) override {
    WebPData data;
    WebPDataInit(&data);
    if (WebPMuxAssemble(m_mux.get(), &data) != WEBP_MUX_OK) return Refuse(reason, "the frames cannot be put together");
    const bool written = m_file->Write(data.bytes, data.size, reason) && m_file->Complete(reason) &&
                         m_file->PutInPlace(reason);
    WebPDataClear(&data);
    if (!written) return false;
    result.files = 1;
    result.bytes = m_file->Size();
    return true;
  }

 private:
  bool Refuse(std::string& reason, const char* why) const {
    reason = m_file->Target() + " cannot be written as WebP: " + why;
    return false;
  }

  const std::uint8_t* BeforeRow(std::uint32_t y, std::uint32_t width) const {
    return m_before.data() + std::size_t{width} * 4 * y;
  }

  // Where the frame differs from the one before, from an even corner; 1 x 1 when nowhere.
  Rectangle Difference(const RgbaPixels& frame) const {
    std::uint32_t left = frame.width, right = 0, top = frame.height, bottom = 0;
    for (std::uint32_t y = 0; y < frame.height; ++y) {
      const std::uint8_t* row = frame.Row(y);
      const std::uint8_t* old = BeforeRow(y, frame.width);
      for (std::uint32_t x = 0; x < frame.width; ++x) {
        if (PixelAt(row, x) == PixelAt(old, x)) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = y;
      }
    }
    if (top > bottom) return {0, 0, 1, 1};
    left &= ~1u;
    top &= ~1u;
    return {left, top, right - left + 1, bottom - top + 1};
  }

  bool ChangedAreOpaque(const RgbaPixels& frame, const Rectangle& part) const {
    for (std::uint32_t y = part.y; y < part.y + part.height; ++y) {
      const std::uint8_t* row = frame.Row(y);
      const std::uint8_t* old = BeforeRow(y, frame.width);
      for (std::uint32_t x = part.x; x < part.x + part.width; ++x) {
        if (PixelAt(row, x) != PixelAt(old, x) && row[std::size_t{x} * 4 + 3] != 255) return false;
      }
    }
    return true;
  }

  bool Code(const std::vector<std::uint8_t>& pixels, const Rectangle& part, bool over, WebPMemoryWriter& coded,
            std::string& reason) {
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return Refuse(reason, "the encoder cannot start");
    picture.width = static_cast<int>(part.width);
    picture.height = static_cast<int>(part.height);
    picture.use_argb = 1;
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &coded;
    WebPConfig config = m_config;
    config.exact = over ? 0 : 1;  // laid over, a transparent pixel is a hole: its colour never shows
    const bool done = WebPPictureImportRGBA(&picture, pixels.data(), static_cast<int>(part.width * 4)) != 0 &&
                      WebPEncode(&config, &picture) != 0;
    WebPPictureFree(&picture);
    return done || Refuse(reason, "a frame cannot be coded");
  }

  std::unique_ptr<OutputFile> m_file;
  std::unique_ptr<WebPMux, MuxDeleter> m_mux;
  WebPConfig m_config;
  std::vector<std::uint8_t> m_before;  // the frame before, rows packed
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakeWebPEncoder(const std::string& path, const ANIMATIONEXPORTOPTIONS& options,
                                                  std::string& reason) {
  WebPConfig config;
  const bool lossless = options.webpQuality == 0;
  if (!WebPConfigInit(&config)) {
    reason = "the WebP encoder cannot start";
    return nullptr;
  }
  config.lossless = lossless ? 1 : 0;
  config.quality = lossless ? kLosslessEffort : static_cast<float>(options.webpQuality);
  config.method = kMethod;
  config.exact = 1;
  if (!WebPValidateConfig(&config)) {
    reason = "the WebP settings are refused";
    return nullptr;
  }
  std::unique_ptr<OutputFile> file = OutputFile::Create(path, reason);
  if (!file) return nullptr;
  std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxNew());
  WebPMuxAnimParams animation{0x00000000u, 0};  // a transparent background, playing forever
  if (!mux || WebPMuxSetCanvasSize(mux.get(), options.width, options.height) != WEBP_MUX_OK ||
      WebPMuxSetAnimationParams(mux.get(), &animation) != WEBP_MUX_OK) {
    reason = "no memory for the WebP muxer";
    return nullptr;
  }
  return std::make_unique<WebPEncoder>(std::move(file), mux.release(), config);
}

}  // namespace platform::gdi
