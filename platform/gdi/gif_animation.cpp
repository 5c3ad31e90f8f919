// GIF files as frames: the block structure walked by hand to count the frames without decoding them;
// then, frame by frame, giflib walks the blocks in order, reading each graphic control and image
// descriptor and passing over the picture data. That data, an LZW stream that needs no other frame, is
// the frame's part: giflib decodes it on any thread, over the file's header followed by that frame's
// bytes alone, into the frame's indexes. In frame order the indexes are then drawn onto the canvas after
// the frame before was disposed of as its graphic control said: left, cleared to transparent (as
// browsers clear it, not to the background colour) or put back as it was. Pixels of the transparent
// index, and of an index past the colour table, leave the canvas as it is; parts of a frame outside
// the canvas are cut off. Every step of the composing goes row by row, so a large frame is composed in
// bands of rows by the workers that help (animation_decoder.h), each band on its own.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "platform/gdi/internal/animation_decoder.h"
#include "platform/gdi/internal/frame_canvas.h"

namespace platform::gdi {
namespace {

constexpr std::size_t kScreenHeaderBytes = 13;  // signature, version and logical screen descriptor
constexpr std::size_t kImageDescriptorBytes = 10;
constexpr unsigned kDefaultDelayMilliseconds = 100;
// A frame is composed in bands of rows of at least this many pixels, and at most this many bands.
constexpr std::size_t kBandPixels = 64 * 1024;
constexpr int kMostBands = 4;

using Palette = std::array<std::uint32_t, 256>;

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

// Bytes for giflib from one place after another: the file's header, then one frame's.
struct GifSource {
  const std::uint8_t* header = nullptr;
  std::size_t headerBytes = 0;
  const std::uint8_t* frame = nullptr;
  std::size_t frameBytes = 0;
  std::size_t read = 0;  // of both together

  static int Read(GifFileType* gif, GifByteType* to, int count) {
    auto* self = static_cast<GifSource*>(gif->UserData);
    std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
    std::size_t given = 0;
    const auto take = [&](const std::uint8_t* bytes, std::size_t start, std::size_t size) {
      if (self->read < start || self->read >= start + size) return;
      const std::size_t n = std::min(wanted, start + size - self->read);
      std::memcpy(to + given, bytes + (self->read - start), n);
      self->read += n;
      given += n;
      wanted -= n;
    };
    take(self->header, 0, self->headerBytes);
    take(self->frame, self->headerBytes, self->frameBytes);
    return static_cast<int>(given);
  }
};

// Why a frame's indexes are not whole when no giflib error says it: decoding stopped early.
constexpr int kStopped = -1;

// A frame as the walk found it, and its indexes once decoded: the part of the frame on the canvas only.
struct GifFramePart final : FramePart {
  GifSource source;  // the file's header and the frame's bytes, from its image descriptor
  GraphicsControlBlock control;
  GifImageDesc image;
  std::vector<GifColorType> colours;
  int canvasWidth = 0;
  int canvasHeight = 0;
  int onCanvasWidth = 0;   // columns and rows of the frame inside the canvas
  int onCanvasHeight = 0;
  std::vector<GifPixelType> indexes;  // onCanvasWidth x onCanvasHeight
  int error = kStopped;               // a giflib error, 0 once the indexes are whole
  SurfaceForm frame;                  // memory for the frame composed, set aside beside the decoding

  void Decode(const std::atomic<bool>& stopping) override {
    frame = SnapshotMemory(canvasWidth, canvasHeight);
    int opened = 0;
    GifFileType* gif = DGifOpen(&source, GifSource::Read, &opened);
    if (gif == nullptr) {
      error = opened;
      return;
    }
    error = ReadIndexes(*gif, stopping);
    DGifCloseFile(gif, nullptr);
  }

 private:
  int ReadIndexes(GifFileType& gif, const std::atomic<bool>& stopping) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(&gif, &record) == GIF_ERROR || DGifGetImageDesc(&gif) == GIF_ERROR) return gif.Error;
    const auto width = static_cast<std::size_t>(onCanvasWidth);
    // Rows wholly on the canvas are decoded in place; any other into a line of its own, and what of it
    // is on the canvas kept.
    const bool wholeRows = onCanvasWidth == image.Width;
    std::vector<GifPixelType> line;
    try {
      indexes.resize(width * static_cast<std::size_t>(onCanvasHeight));
      if (!wholeRows || onCanvasHeight < image.Height) line.resize(static_cast<std::size_t>(image.Width));
    } catch (const std::bad_alloc&) {
      return D_GIF_ERR_NOT_ENOUGH_MEM;
    }
    // An interlaced frame's rows come in four passes: every 8th from 0, every 8th from 4, every 4th
    // from 2, every 2nd from 1.
    constexpr int kFirstRow[] = {0, 4, 2, 1};
    constexpr int kRowStep[] = {8, 8, 4, 2};
    for (int pass = image.Interlace ? 0 : 3; pass < 4; ++pass) {
      const int first = image.Interlace ? kFirstRow[pass] : 0;
      const int step = image.Interlace ? kRowStep[pass] : 1;
      for (int row = first; row < image.Height; row += step) {
        if (stopping.load(std::memory_order_relaxed)) return kStopped;
        GifPixelType* onCanvas = row < onCanvasHeight ? indexes.data() + static_cast<std::size_t>(row) * width : nullptr;
        GifPixelType* into = onCanvas != nullptr && wholeRows ? onCanvas : line.data();
        if (DGifGetLine(&gif, into, image.Width) == GIF_ERROR) return gif.Error;
        if (onCanvas != nullptr && into != onCanvas) std::copy_n(line.begin(), width, onCanvas);
      }
    }
    return 0;
  }
};

class GifDecoder final : public AnimationDecoder {
 public:
  GifDecoder(QByteArray file, const AnimationHeaders& headers) : AnimationDecoder(headers), m_file(std::move(file)) {}
  ~GifDecoder() override {
    if (m_gif != nullptr) DGifCloseFile(m_gif, nullptr);
  }

  bool PartsDecodeApart() const override { return true; }

  std::unique_ptr<FramePart> NextPart(std::string& reason) override {
    if (m_gif == nullptr && !Start(reason)) return nullptr;
    GraphicsControlBlock control = NoControl();
    for (;;) {
      const std::size_t at = m_source.read;
      GifRecordType record = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(m_gif, &record) == GIF_ERROR) return Fail(reason);
      if (record == TERMINATE_RECORD_TYPE) return nullptr;
      if (record == EXTENSION_RECORD_TYPE) {
        if (!ReadExtension(control)) return Fail(reason);
      } else if (record == IMAGE_DESC_RECORD_TYPE) {
        return FindFrame(control, at, reason);
      } else {
        return Fail(reason);
      }
    }
  }

  std::optional<AnimationFrame> Compose(FramePart& found, std::string& reason) override {
    auto& part = static_cast<GifFramePart&>(found);
    if (m_canvas.Width() == 0 && !m_canvas.Allocate(Headers().width, Headers().height)) {
      reason = "no memory for the canvas";
      return std::nullopt;
    }
    const bool keep = part.control.DisposalMode == DISPOSE_PREVIOUS;
    if (keep && !m_canvas.MakeRoomToKeep()) return Refuse(m_composed, reason, "finds no memory");
    if (part.error != 0) return Refuse(m_composed, reason, std::string("cannot be read: ") + GifErrorText(part.error));
    if (!part.frame.memory) return Refuse(m_composed, reason, "finds no memory");
    // Every step goes row by row, so the frame is composed in bands of rows at once.
    const int bands = Bands();
    const auto rowsOf = [&](int band) {
      const int height = m_canvas.Height();
      return CanvasRows{height * band / bands, height * (band + 1) / bands};
    };
    const Palette colours = PaletteOf(part);
    std::uint32_t alphas[kMostBands];
    ForEachBand(bands, [&](int band) {
      const CanvasRows rows = rowsOf(band);
      DisposeOfLastFrame(rows);
      if (keep) m_canvas.Keep(rows);
      Draw(part, colours, rows);
      alphas[band] = m_canvas.CopyRows(part.frame, rows);
    });
    std::uint32_t allAlphas = alphas[0];
    for (int band = 1; band < bands; ++band) allAlphas &= alphas[band];
    if (m_canvas.SettleForm(part.frame, allAlphas)) {
      ForEachBand(bands, [&](int band) { m_canvas.RecopyRows(part.frame, rowsOf(band)); });
    }
    m_lastDisposal = part.control.DisposalMode;
    m_lastRect = {std::min(part.image.Left, m_canvas.Width()), std::min(part.image.Top, m_canvas.Height()),
                  part.onCanvasWidth, part.onCanvasHeight};
    const int delay = part.control.DelayTime;
    AnimationFrame frame{std::move(part.frame), delay <= 1 ? kDefaultDelayMilliseconds : 10u * unsigned(delay)};
    ++m_composed;
    return frame;
  }

 private:
  static GraphicsControlBlock NoControl() { return {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR}; }

  bool Start(std::string& reason) {
    m_source = {reinterpret_cast<const std::uint8_t*>(m_file.constData()), static_cast<std::size_t>(m_file.size())};
    int error = 0;
    m_gif = DGifOpen(&m_source, GifSource::Read, &error);
    if (m_gif == nullptr) {
      reason = std::string("the GIF cannot be read: ") + GifErrorText(error);
      return false;
    }
    m_headerBytes = m_source.read;
    return true;
  }

  // Why frame `index` (counted from 0) cannot be read: when composed, or when found.
  static std::nullopt_t Refuse(unsigned index, std::string& reason, const std::string& why) {
    reason = "frame " + std::to_string(index + 1) + " of the GIF " + why;
    return std::nullopt;
  }
  static std::nullptr_t NotFound(unsigned index, std::string& reason, const std::string& why) {
    Refuse(index, reason, why);
    return nullptr;
  }
  std::nullptr_t Fail(std::string& reason) const {
    return NotFound(m_walked, reason, std::string("cannot be read: ") + GifErrorText(m_gif->Error));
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

  // The frame whose image descriptor starts at `at`: its descriptor and colours read, its picture data
  // passed over. A frame whose data the file cuts off keeps the rest of the file, and its decoding
  // fails as reading it in place would.
  std::unique_ptr<FramePart> FindFrame(const GraphicsControlBlock& control, std::size_t at, std::string& reason) {
    if (DGifGetImageDesc(m_gif) == GIF_ERROR) return Fail(reason);
    const GifImageDesc& image = m_gif->Image;
    const ColorMapObject* colours = image.ColorMap != nullptr ? image.ColorMap : m_gif->SColorMap;
    if (colours == nullptr) return NotFound(m_walked, reason, "has no colour table");
    if (image.Width <= 0 || image.Height <= 0) return NotFound(m_walked, reason, "is empty");
    auto part = std::make_unique<GifFramePart>();
    part->control = control;
    part->image = image;
    part->image.ColorMap = nullptr;  // giflib's, freed with the walk
    part->colours.assign(colours->Colors, colours->Colors + colours->ColorCount);
    part->canvasWidth = Headers().width;
    part->canvasHeight = Headers().height;
    part->onCanvasWidth = std::clamp(Headers().width - image.Left, 0, image.Width);
    part->onCanvasHeight = std::clamp(Headers().height - image.Top, 0, image.Height);
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(m_gif, &codeSize, &block) != GIF_ERROR) {
      while (block != nullptr) {
        if (DGifGetCodeNext(m_gif, &block) == GIF_ERROR) break;
      }
    }
    part->source = {m_source.header, m_headerBytes, m_source.header + at, m_source.read - at};
    ++m_walked;
    return part;
  }

  // How many bands of rows a frame is composed in: one a helper, each of at least kBandPixels, since
  // handing a smaller band over costs more than composing it.
  int Bands() const {
    const ComposeHelpers* helpers = Helpers();
    if (helpers == nullptr) return 1;
    const auto pixels = static_cast<std::size_t>(m_canvas.Width()) * static_cast<std::size_t>(m_canvas.Height());
    const std::size_t most = std::min({pixels / kBandPixels, static_cast<std::size_t>(helpers->Threads()),
                                       static_cast<std::size_t>(kMostBands), static_cast<std::size_t>(m_canvas.Height())});
    return static_cast<int>(std::max<std::size_t>(most, 1));
  }

  void ForEachBand(int bands, const std::function<void(int)>& work) {
    if (bands == 1) {
      work(0);
    } else {
      Helpers()->ForEach(bands, work);
    }
  }

  // What the frame before asked to be done with its part of the canvas once it had been shown.
  void DisposeOfLastFrame(CanvasRows rows) {
    if (m_lastDisposal == DISPOSE_BACKGROUND) m_canvas.Clear(m_lastRect, rows);
    if (m_lastDisposal == DISPOSE_PREVIOUS) m_canvas.PutBack(rows);
  }

  // Each index's colour, and 0 for one that leaves the canvas as it is: the transparent index and
  // those past the colour table.
  static Palette PaletteOf(const GifFramePart& part) {
    Palette colours = {};
    for (std::size_t i = 0; i < part.colours.size() && i < colours.size(); ++i) {
      const GifColorType& c = part.colours[i];
      colours[i] = 0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
    }
    if (part.control.TransparentColor >= 0 && part.control.TransparentColor < 256) {
      colours[static_cast<std::size_t>(part.control.TransparentColor)] = 0;
    }
    return colours;
  }

  void Draw(const GifFramePart& part, const Palette& colours, CanvasRows rows) {
    const int first = std::max(rows.first - part.image.Top, 0);
    const int end = std::min(rows.end - part.image.Top, part.onCanvasHeight);
    for (int row = first; row < end; ++row) {
      const GifPixelType* from = part.indexes.data() + static_cast<std::size_t>(row) * part.onCanvasWidth;
      std::uint32_t* to = m_canvas.Row(part.image.Top + row) + part.image.Left;
      for (int x = 0; x < part.onCanvasWidth; ++x) {
        const std::uint32_t colour = colours[from[x]];
        if (colour != 0) to[x] = colour;
      }
    }
  }

  QByteArray m_file;
  // The walk, in order.
  GifSource m_source;  // the whole file, as the header of nothing
  std::size_t m_headerBytes = 0;
  GifFileType* m_gif = nullptr;
  unsigned m_walked = 0;  // frames found
  // The composing, in order.
  FrameCanvas m_canvas;
  unsigned m_composed = 0;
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
