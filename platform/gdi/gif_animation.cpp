// GIF files as frames: the block structure walked by hand to count the frames without decoding them,
// then giflib's decoder, frame by frame, over the file's bytes, each frame drawn onto the canvas after
// the one before was disposed of as its graphic control said: left, cleared to transparent (as
// browsers clear it, not to the background colour) or put back as it was. Pixels of the transparent
// index, and of an index past the colour table, leave the canvas as it is; parts of a frame outside
// the canvas are cut off.
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/internal/animation_decoder.h"
#include "platform/gdi/internal/frame_canvas.h"

namespace platform::gdi {
namespace {

constexpr std::size_t kScreenHeaderBytes = 13;  // signature, version and logical screen descriptor
constexpr std::size_t kImageDescriptorBytes = 10;
constexpr unsigned kDefaultDelayMilliseconds = 100;

unsigned ReadLittleEndian16(const std::uint8_t* bytes) { return bytes[0] | (unsigned{bytes[1]} << 8); }

// The bytes of a colour table that `flags` announces (its top bit), of 2^(n + 1) colours.
std::size_t ColourTableBytes(std::uint8_t flags) { return (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0; }

// The number of image descriptors whole in the file, up to its trailer or the first byte that is no
// block: skipping every block by its lengths, decoding nothing.
unsigned CountFrames(const std::uint8_t* bytes, std::size_t size) {
  std::size_t at = kScreenHeaderBytes + ColourTableBytes(bytes[10]);
  const auto skipSubBlocks = [&] {
    while (at < size) {
      const std::size_t length = bytes[at++];
      if (length == 0) return true;
      at += length;
    }
    return false;
  };
  unsigned frames = 0;
  while (at < size) {
    const std::uint8_t introducer = bytes[at];
    if (introducer == 0x21) {
      at += 2;
      if (!skipSubBlocks()) break;
    } else if (introducer == 0x2C) {
      if (size - at < kImageDescriptorBytes) break;
      at += kImageDescriptorBytes + ColourTableBytes(bytes[at + 9]) + 1;  // and the LZW code size
      ++frames;
      if (!skipSubBlocks()) break;
    } else {
      break;  // the trailer, or bytes that are no block
    }
  }
  return frames;
}

const char* GifErrorText(int error) {
  switch (error) {
    case D_GIF_ERR_NOT_ENOUGH_MEM:
      return "no memory";
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
      return "the file ends early";
    default:
      return "the data is damaged";
  }
}

class GifDecoder final : public AnimationDecoder {
 public:
  GifDecoder(QByteArray file, const AnimationHeaders& headers) : AnimationDecoder(headers), m_file(std::move(file)) {}
  ~GifDecoder() override {
    if (m_gif != nullptr) DGifCloseFile(m_gif, nullptr);
  }

  std::optional<AnimationFrame> Next(std::string& reason) override {
    if (m_gif == nullptr && !Start(reason)) return std::nullopt;
    GraphicsControlBlock control = NoControl();
    for (;;) {
      GifRecordType record = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(m_gif, &record) == GIF_ERROR) return Fail(reason);
      if (record == TERMINATE_RECORD_TYPE) return std::nullopt;
      if (record == EXTENSION_RECORD_TYPE) {
        if (!ReadExtension(control)) return Fail(reason);
      } else if (record == IMAGE_DESC_RECORD_TYPE) {
        return ReadFrame(control, reason);
      } else {
        return Fail(reason);
      }
    }
  }

 private:
  static GraphicsControlBlock NoControl() { return {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR}; }

  static int ReadBytes(GifFileType* gif, GifByteType* to, int count) {
    auto* self = static_cast<GifDecoder*>(gif->UserData);
    const auto left = static_cast<std::size_t>(self->m_file.size()) - self->m_read;
    const std::size_t n = std::min(left, static_cast<std::size_t>(std::max(count, 0)));
    std::memcpy(to, self->m_file.constData() + self->m_read, n);
    self->m_read += n;
    return static_cast<int>(n);
  }

  bool Start(std::string& reason) {
    int error = 0;
    m_gif = DGifOpen(this, ReadBytes, &error);
    if (m_gif == nullptr) {
      reason = std::string("the GIF cannot be read: ") + GifErrorText(error);
      return false;
    }
    if (!m_canvas.Allocate(Headers().width, Headers().height)) {
      reason = "no memory for the canvas";
      return false;
    }
    return true;
  }

  // Why this frame (counted from 1) cannot be read.
  std::nullopt_t Refuse(std::string& reason, const std::string& why) const {
    reason = "frame " + std::to_string(m_frames + 1) + " of the GIF " + why;
    return std::nullopt;
  }
  std::nullopt_t Fail(std::string& reason) const {
    return Refuse(reason, std::string("cannot be read: ") + GifErrorText(m_gif->Error));
  }

  // An extension's sub-blocks, of which a graphic control's go into `control`.
  bool ReadExtension(GraphicsControlBlock& control) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(m_gif, &code, &block) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
      DGifExtensionToGCB(block[0], block + 1, &control);
    }
    while (block != nullptr) {
      if (DGifGetExtensionNext(m_gif, &block) == GIF_ERROR) return false;
    }
    return true;
  }

  // What the frame before asked to be done with its part of the canvas once it had been shown.
  void DisposeOfLastFrame() {
    if (m_lastDisposal == DISPOSE_BACKGROUND) m_canvas.Clear(m_lastRect);
    if (m_lastDisposal == DISPOSE_PREVIOUS) m_canvas.PutBack();
  }

  // Row `row` of the frame, its indexes in m_indexes, onto the canvas.
  void DrawRow(const GifImageDesc& image, const ColorMapObject& colours, int transparent, int row) {
    const int y = image.Top + row;
    if (y >= m_canvas.Height()) return;
    std::uint32_t* to = m_canvas.Row(y);
    const int end = std::min(image.Width, m_canvas.Width() - image.Left);
    for (int x = 0; x < end; ++x) {
      const int index = m_indexes[static_cast<std::size_t>(x)];
      if (index == transparent || index >= colours.ColorCount) continue;
      const GifColorType& c = colours.Colors[index];
      to[image.Left + x] = 0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
    }
  }

  std::optional<AnimationFrame> ReadFrame(const GraphicsControlBlock& control, std::string& reason) {
    if (DGifGetImageDesc(m_gif) == GIF_ERROR) return Fail(reason);
    const GifImageDesc& image = m_gif->Image;
    const ColorMapObject* colours = image.ColorMap != nullptr ? image.ColorMap : m_gif->SColorMap;
    if (colours == nullptr) return Refuse(reason, "has no colour table");
    if (image.Width <= 0 || image.Height <= 0) return Refuse(reason, "is empty");
    DisposeOfLastFrame();
    if (control.DisposalMode == DISPOSE_PREVIOUS && !m_canvas.Keep()) return Refuse(reason, "finds no memory");
    m_indexes.resize(static_cast<std::size_t>(image.Width));
    // An interlaced frame's rows come in four passes: every 8th from 0, every 8th from 4, every 4th
    // from 2, every 2nd from 1.
    constexpr int kFirstRow[] = {0, 4, 2, 1};
    constexpr int kRowStep[] = {8, 8, 4, 2};
    for (int pass = image.Interlace ? 0 : 3; pass < 4; ++pass) {
      const int first = image.Interlace ? kFirstRow[pass] : 0;
      const int step = image.Interlace ? kRowStep[pass] : 1;
      for (int row = first; row < image.Height; row += step) {
        if (DGifGetLine(m_gif, m_indexes.data(), image.Width) == GIF_ERROR) return Fail(reason);
        DrawRow(image, *colours, control.TransparentColor, row);
      }
    }
    m_lastDisposal = control.DisposalMode;
    m_lastRect = {std::min(image.Left, m_canvas.Width()), std::min(image.Top, m_canvas.Height()), 0, 0};
    m_lastRect.width = std::min(image.Width, m_canvas.Width() - m_lastRect.x);
    m_lastRect.height = std::min(image.Height, m_canvas.Height() - m_lastRect.y);
    AnimationFrame frame{m_canvas.Snapshot(),
                         control.DelayTime <= 1 ? kDefaultDelayMilliseconds : 10u * unsigned(control.DelayTime)};
    if (!frame.picture.memory) return Refuse(reason, "finds no memory");
    ++m_frames;
    return frame;
  }

  QByteArray m_file;
  std::size_t m_read = 0;
  GifFileType* m_gif = nullptr;
  FrameCanvas m_canvas;
  std::vector<GifPixelType> m_indexes;  // a row of the frame being read
  unsigned m_frames = 0;                // frames read
  int m_lastDisposal = DISPOSAL_UNSPECIFIED;
  CanvasRect m_lastRect;
};

}  // namespace

std::unique_ptr<AnimationDecoder> OpenGif(QByteArray file, std::string& reason) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.constData());
  const auto size = static_cast<std::size_t>(file.size());
  if (size < kScreenHeaderBytes) {
    reason = "the GIF ends within its header";
    return nullptr;
  }
  AnimationHeaders headers;
  headers.width = static_cast<int>(ReadLittleEndian16(bytes + 6));
  headers.height = static_cast<int>(ReadLittleEndian16(bytes + 8));
  headers.frames = CountFrames(bytes, size);
  if (headers.width == 0 || headers.height == 0) {
    reason = "the GIF's canvas is empty";
    return nullptr;
  }
  if (headers.frames == 0) {
    reason = "the GIF holds no frame";
    return nullptr;
  }
  return std::make_unique<GifDecoder>(std::move(file), headers);
}

}  // namespace platform::gdi
