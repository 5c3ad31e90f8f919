// Animated GIF files by giflib, one palette a frame. Each pixel is either transparent (alpha under
// 128) or its own colour, opaque. A frame is written as the rectangle where it differs from what is
// showing, the pixels in it that did not change left transparent, which packs well; where a pixel
// turns transparent, the frame before is cleared after it shows (disposal to the background, which
// browsers clear to transparent) over the whole of what shows, and the next frame is drawn afresh.
// So each frame waits for the next before it is written: two canvases are held. A rectangle of at most 256 colours is
// written exactly; a fuller one is quantised and dithered by libimagequant. Delays are hundredths of
// a second, rounded, and 2 at least: browsers play 0 or 1 as 100 ms.
#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/gdi/internal/animation_encoder.h"
#include "platform/gdi/internal/output_file.h"

namespace platform::gdi {
namespace {

constexpr std::uint32_t kTransparent = 0;  // a packed pixel: R, G, B, A from the lowest byte up
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr int kPaletteSize = 256;
constexpr unsigned kShortestDelay = 2;
constexpr unsigned kLongestDelay = 65535;
constexpr int kDisposeNone = DISPOSE_DO_NOT;
constexpr int kDisposeClear = DISPOSE_BACKGROUND;

struct Rectangle {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width == 0; }
  void Take(std::uint32_t px, std::uint32_t py) {
    if (Empty()) {
      *this = {px, py, 1, 1};
      return;
    }
    const std::uint32_t right = std::max(x + width, px + 1), bottom = std::max(y + height, py + 1);
    x = std::min(x, px);
    y = std::min(y, py);
    width = right - x;
    height = bottom - y;
  }
};

// A frame as the GIF can hold it, with what it is drawn over: the frame before, or a cleared canvas;
// and which of its pixels differ from that, so that the frame before need not be kept.
struct HeldFrame {
  std::vector<std::uint32_t> pixels;
  std::vector<bool> changed;
  unsigned hundredths = 0;
  bool overCleared = true;
  bool first = false;
};

// Up to 256 colours and the index of each, found by open addressing; stops counting past the limit.
class ColourTable {
 public:
  bool Add(std::uint32_t colour) {
    std::size_t at = Hash(colour);
    while (m_used[at]) {
      if (m_colours[at] == colour) return true;
      at = (at + 1) % kSlots;
    }
    if (m_list.size() == kPaletteSize) return false;
    m_used[at] = true;
    m_colours[at] = colour;
    m_indices[at] = static_cast<std::uint8_t>(m_list.size());
    m_list.push_back(colour);
    return true;
  }
  std::uint8_t IndexOf(std::uint32_t colour) const {
    std::size_t at = Hash(colour);
    while (m_colours[at] != colour) at = (at + 1) % kSlots;
    return m_indices[at];
  }
  const std::vector<std::uint32_t>& Colours() const { return m_list; }

 private:
  static constexpr std::size_t kSlots = 1024;
  static std::size_t Hash(std::uint32_t colour) { return (colour * 2654435761u) >> 22; }
  std::array<bool, kSlots> m_used{};
  std::array<std::uint32_t, kSlots> m_colours{};
  std::array<std::uint8_t, kSlots> m_indices{};
  std::vector<std::uint32_t> m_list;
};

// What one frame's rectangle is written as: indices into its palette.
struct CodedFrame {
  std::vector<std::uint8_t> indices;
  std::vector<std::uint32_t> palette;
  int transparentIndex = NO_TRANSPARENT_COLOR;
};

// The exact coding of `count` colours, `colourAt(i)` each, if they are at most 256 (the transparent
// one counted).
template <typename ColourAt>
std::optional<CodedFrame> ExactCoding(std::size_t count, const ColourAt& colourAt) {
  ColourTable table;
  for (std::size_t i = 0; i < count; ++i) {
    if (!table.Add(colourAt(i))) return std::nullopt;
  }
  CodedFrame coded;
  coded.palette = table.Colours();
  coded.indices.resize(count);
  for (std::size_t i = 0; i < count; ++i) coded.indices[i] = table.IndexOf(colourAt(i));
  const auto transparent = std::find(coded.palette.begin(), coded.palette.end(), kTransparent);
  if (transparent != coded.palette.end()) coded.transparentIndex = static_cast<int>(transparent - coded.palette.begin());
  return coded;
}

// The coding of `values` by libimagequant's palette of 256 colours, dithered.
std::optional<CodedFrame> QuantisedCoding(const std::vector<std::uint32_t>& values, std::uint32_t width,
                                          std::uint32_t height) {
  liq_attr* attributes = liq_attr_create();
  if (attributes == nullptr) return std::nullopt;
  liq_set_max_colors(attributes, kPaletteSize);
  liq_image* image = liq_image_create_rgba(attributes, values.data(), static_cast<int>(width),
                                           static_cast<int>(height), 0);
  liq_result* result = nullptr;
  std::optional<CodedFrame> coded;
  if (image != nullptr && liq_image_quantize(image, attributes, &result) == LIQ_OK) {
    liq_set_dithering_level(result, 1.0f);
    CodedFrame frame;
    frame.indices.resize(values.size());
    if (liq_write_remapped_image(result, image, frame.indices.data(), frame.indices.size()) == LIQ_OK) {
      const liq_palette* palette = liq_get_palette(result);
      for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color colour = palette->entries[i];
        if (colour.a < 128) {
          if (frame.transparentIndex == NO_TRANSPARENT_COLOR) frame.transparentIndex = static_cast<int>(i);
          frame.palette.push_back(kTransparent);
        } else {
          frame.palette.push_back(colour.r | (colour.g << 8) | (colour.b << 16) | kOpaque);
        }
      }
      // Every entry for transparency is the one transparent index.
      for (std::uint8_t& index : frame.indices) {
        if (frame.palette[index] == kTransparent) index = static_cast<std::uint8_t>(frame.transparentIndex);
      }
      coded = std::move(frame);
    }
    liq_result_destroy(result);
  }
  if (image != nullptr) liq_image_destroy(image);
  liq_attr_destroy(attributes);
  return coded;
}

class GifEncoder final : public AnimationEncoder {
 public:
  GifEncoder(std::unique_ptr<OutputFile> file, std::uint32_t width, std::uint32_t height)
      : m_file(std::move(file)), m_width(width), m_height(height) {}

  ~GifEncoder() override {
    if (m_gif != nullptr) EGifCloseFile(m_gif, nullptr);
  }

  bool Start(std::string& reason) {
    int error = 0;
    m_gif = EGifOpen(this, &GifEncoder::Output, &error);
    if (m_gif == nullptr) return Refuse(reason, error);
    EGifSetGifVersion(m_gif, true);
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    if (EGifPutScreenDesc(m_gif, static_cast<int>(m_width), static_cast<int>(m_height), 8, 0, nullptr) != GIF_OK ||
        EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(m_gif, sizeof kApplication, kApplication) != GIF_OK ||
        EGifPutExtensionBlock(m_gif, sizeof kLoopForever, kLoopForever) != GIF_OK ||
        EGifPutExtensionTrailer(m_gif) != GIF_OK) {
      return Refuse(reason, m_gif->Error);
    }
    return true;
  }

  bool Add(const RgbaPixels& frame, unsigned milliseconds, std::string& reason) override {
    HeldFrame next;
    next.pixels.resize(std::size_t{m_width} * m_height);
    for (std::uint32_t y = 0; y < m_height; ++y) {
      const std::uint8_t* row = frame.Row(y);
      std::uint32_t* to = next.pixels.data() + std::size_t{m_width} * y;
      for (std::uint32_t x = 0; x < m_width; ++x) {
        const std::uint8_t* p = row + std::size_t{x} * 4;
        to[x] = p[3] < 128 ? kTransparent : (p[0] | (p[1] << 8) | (p[2] << 16) | kOpaque);
      }
    }
    const auto nearest = static_cast<unsigned>(std::min<std::uint64_t>((std::uint64_t{milliseconds} + 5) / 10, kLongestDelay));
    const unsigned hundredths = std::max(nearest, kShortestDelay);
    if (hundredths * 10 != milliseconds) {
      if (m_roundedFrames++ == 0) m_firstRounded = {milliseconds, hundredths * 10};
    }
    next.hundredths = hundredths;
    next.first = !m_pending;
    next.changed.assign(next.pixels.size(), true);
    if (m_pending) {
      // A pixel that turns transparent cannot be drawn over what shows: clear after the frame before.
      bool clear = false;
      for (std::size_t i = 0; i < next.pixels.size() && !clear; ++i) {
        clear = next.pixels[i] == kTransparent && m_pending->pixels[i] != kTransparent;
      }
      next.overCleared = clear;
      for (std::size_t i = 0; i < next.pixels.size(); ++i) {
        next.changed[i] = clear ? next.pixels[i] != kTransparent : next.pixels[i] != m_pending->pixels[i];
      }
      if (!WritePending(clear ? kDisposeClear : kDisposeNone, reason)) return false;
    }
    m_pending = std::move(next);
    return true;
  }

  bool Finish(ANIMATIONEXPORTRESULT& result, std::string& reason) override {
    // The last frame clears what shows, so the first is drawn afresh when the file plays again.
    if (!WritePending(kDisposeClear, reason)) return false;
    int error = 0;
    const int closed = EGifCloseFile(m_gif, &error);
    m_gif = nullptr;
    if (closed != GIF_OK) return m_failure.empty() ? Refuse(reason, error) : (reason = m_failure, false);
    if (!m_file->Complete(reason) || !m_file->PutInPlace(reason)) return false;
    result.files = 1;
    result.bytes = m_file->Size();
    if (m_roundedFrames > 0) {
      result.timingChanged = TRUE;
      result.notice = "a GIF counts time in hundredths of a second, 2 at least: " + std::to_string(m_roundedFrames) +
                      " frame" + (m_roundedFrames == 1 ? "" : "s") + " changed duration (" +
                      std::to_string(m_firstRounded.first) + " ms is written as " +
                      std::to_string(m_firstRounded.second) + " ms)";
    }
    return true;
  }

 private:
  static int Output(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* self = static_cast<GifEncoder*>(gif->UserData);
    if (!self->m_failure.empty()) return 0;
    return self->m_file->Write(bytes, static_cast<std::size_t>(length), self->m_failure) ? length : 0;
  }

  bool Refuse(std::string& reason, int error) {
    if (!m_failure.empty()) {
      reason = m_failure;
    } else {
      const char* text = GifErrorString(error);
      reason = m_file->Target() + " cannot be written as GIF: " + (text != nullptr ? text : "giflib failed");
    }
    return false;
  }

  bool Changed(std::size_t i) const { return m_pending->changed[i]; }

  // The pending frame, to be disposed of as `disposal` says.
  bool WritePending(int disposal, std::string& reason) {
    const HeldFrame& frame = *m_pending;
    Rectangle part;
    if (frame.first) {
      part = {0, 0, m_width, m_height};
    } else {
      for (std::uint32_t y = 0; y < m_height; ++y) {
        for (std::uint32_t x = 0; x < m_width; ++x) {
          if (Changed(std::size_t{m_width} * y + x)) part.Take(x, y);
        }
      }
    }
    if (disposal == kDisposeClear) {  // the cleared rectangle has to take in all that shows
      for (std::uint32_t y = 0; y < m_height; ++y) {
        for (std::uint32_t x = 0; x < m_width; ++x) {
          if (frame.pixels[std::size_t{m_width} * y + x] != kTransparent) part.Take(x, y);
        }
      }
    }
    if (part.Empty()) part = {0, 0, 1, 1};

    // The rectangle with what did not change left transparent; failing an exact coding that way, the
    // same with every pixel in its own colour; failing that, quantised.
    const auto canvasIndex = [&](std::size_t i) {
      return std::size_t{m_width} * (part.y + i / part.width) + part.x + i % part.width;
    };
    const auto changedOnly = [&](std::size_t i) {
      const std::size_t at = canvasIndex(i);
      return frame.first || Changed(at) ? frame.pixels[at] : kTransparent;
    };
    const auto whole = [&](std::size_t i) { return frame.pixels[canvasIndex(i)]; };
    const std::size_t count = std::size_t{part.width} * part.height;
    std::optional<CodedFrame> coded = ExactCoding(count, changedOnly);
    if (!coded && !frame.overCleared) coded = ExactCoding(count, whole);
    if (!coded) {
      std::vector<std::uint32_t> values(count);
      for (std::size_t i = 0; i < count; ++i) values[i] = changedOnly(i);
      coded = QuantisedCoding(values, part.width, part.height);
    }
    if (!coded) {
      reason = "no memory to find the colours of a frame of " + m_file->Target();
      return false;
    }
    if (!WriteFrame(part, *coded, disposal, frame.hundredths)) return Refuse(reason, m_gif->Error);
    m_pending.reset();
    return true;
  }

  bool WriteFrame(const Rectangle& part, const CodedFrame& coded, int disposal, unsigned hundredths) {
    GraphicsControlBlock control{};
    control.DisposalMode = disposal;
    control.UserInputFlag = false;
    control.DelayTime = static_cast<int>(hundredths);
    control.TransparentColor = coded.transparentIndex;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    int size = 2;
    while (size < static_cast<int>(coded.palette.size())) size *= 2;
    std::vector<GifColorType> colours(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < coded.palette.size(); ++i) {
      const std::uint32_t c = coded.palette[i];
      colours[i] = {static_cast<GifByteType>(c), static_cast<GifByteType>(c >> 8), static_cast<GifByteType>(c >> 16)};
    }
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    if (map == nullptr) return false;
    bool written = EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
                   EGifPutImageDesc(m_gif, static_cast<int>(part.x), static_cast<int>(part.y),
                                    static_cast<int>(part.width), static_cast<int>(part.height), false,
                                    map) == GIF_OK;
    GifFreeMapObject(map);
    for (std::uint32_t y = 0; written && y < part.height; ++y) {
      auto* row = const_cast<GifPixelType*>(coded.indices.data() + std::size_t{part.width} * y);
      written = EGifPutLine(m_gif, row, static_cast<int>(part.width)) == GIF_OK;
    }
    return written;
  }

  std::unique_ptr<OutputFile> m_file;
  std::uint32_t m_width;
  std::uint32_t m_height;
  GifFileType* m_gif = nullptr;
  std::string m_failure;  // why the file could not take giflib's bytes
  std::optional<HeldFrame> m_pending;  // written when the frame after it shows what it must do
  unsigned m_roundedFrames = 0;
  std::pair<unsigned, unsigned> m_firstRounded;
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakeGifEncoder(const std::string& path, const ANIMATIONEXPORTOPTIONS& options,
                                                 std::string& reason) {
  std::unique_ptr<OutputFile> file = OutputFile::Create(path, reason);
  if (!file) return nullptr;
  auto encoder = std::make_unique<GifEncoder>(std::move(file), static_cast<std::uint32_t>(options.width),
                                              static_cast<std::uint32_t>(options.height));
  if (!encoder->Start(reason)) return nullptr;
  return encoder;
}

}  // namespace platform::gdi
