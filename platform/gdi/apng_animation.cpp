// Animated PNG files as frames, on the PNG decoding the platform already has: the chunks read and
// checked (apng_chunks.h), then each frame made into a PNG file of its own (its size in the header, the
// default picture's palette and transparency, its data as picture data) and decoded as any PNG file
// is (png_decode.h), which needs no other frame: that is the frame's part. In frame order it is then
// laid onto the canvas as its frame control says: replacing what is there or over it (premultiplied),
// after the frame before was left, cleared to transparent or put back.
#include <QBuffer>
#include <QImage>
#include <libdeflate.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/gdi/internal/animation_decoder.h"
#include "platform/gdi/internal/apng_chunks.h"
#include "platform/gdi/internal/frame_canvas.h"
#include "platform/gdi/internal/png_decode.h"

namespace platform::gdi {
namespace {

void PutBigEndian(QByteArray& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>(value >> shift));
}

void PutChunk(QByteArray& out, const char* type, std::span<const std::uint8_t> data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const qsizetype start = out.size();
  out.append(type, 4);
  out.append(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
  PutBigEndian(out, libdeflate_crc32(0, out.constData() + start, data.size() + 4));
}

// The frame as a PNG file of its own.
QByteArray FramePng(const ApngChunks& chunks, const ApngFrame& frame) {
  QByteArray png("\x89PNG\r\n\x1A\n", 8);
  QByteArray header;
  PutBigEndian(header, static_cast<std::uint32_t>(frame.rect.width));
  PutBigEndian(header, static_cast<std::uint32_t>(frame.rect.height));
  header.append(static_cast<char>(chunks.layout.bitDepth));
  header.append(static_cast<char>(chunks.layout.colorType));
  header.append(2, '\0');  // the one compression and filter method
  header.append(static_cast<char>(chunks.layout.interlaced ? 1 : 0));
  PutChunk(png, "IHDR", std::span(reinterpret_cast<const std::uint8_t*>(header.constData()), 13));
  for (const ApngSharedChunk& chunk : chunks.shared) PutChunk(png, chunk.type, chunk.data);
  for (const std::span<const std::uint8_t> piece : frame.data) PutChunk(png, "IDAT", piece);
  PutChunk(png, "IEND", {});
  return png;
}

// A premultiplied pixel over another: s + d * (255 - alpha of s) / 255, rounded, each channel.
std::uint32_t Over(std::uint32_t source, std::uint32_t destination) {
  const std::uint32_t keep = 255 - (source >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t d = (destination >> shift) & 0xFFu;
    const std::uint32_t mixed = ((source >> shift) & 0xFFu) + (d * keep + 127) / 255;
    out |= std::min<std::uint32_t>(mixed, 255) << shift;
  }
  return out;
}

// A frame's picture, decoded from the file's chunks, which nothing changes once read.
struct ApngFramePart final : FramePart {
  ApngFramePart(const ApngChunks& chunks, const ApngFrame& frame) : chunks(chunks), frame(frame) {}

  void Decode(const std::atomic<bool>& stopping) override {
    static_cast<void>(stopping);
    QByteArray png = FramePng(chunks, frame);
    QBuffer device(&png);
    if (device.open(QIODevice::ReadOnly)) picture = DecodePng(device).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }

  const ApngChunks& chunks;
  const ApngFrame& frame;
  QImage picture;  // null when it cannot be decoded
};

class ApngDecoder final : public AnimationDecoder {
 public:
  ApngDecoder(QByteArray file, ApngChunks chunks, const AnimationHeaders& headers)
      : AnimationDecoder(headers), m_file(std::move(file)), m_chunks(std::move(chunks)) {}

  bool PartsDecodeApart() const override { return true; }

  std::unique_ptr<FramePart> NextPart(std::string&) override {
    if (m_found == m_chunks.frames.size()) return nullptr;
    return std::make_unique<ApngFramePart>(m_chunks, m_chunks.frames[m_found++]);
  }

  std::optional<AnimationFrame> Compose(FramePart& decoded, std::string& reason) override {
    const auto& part = static_cast<const ApngFramePart&>(decoded);
    if (m_next == 0 && !m_canvas.Allocate(Headers().width, Headers().height)) return Refuse(reason, "finds no memory");
    const ApngFrame& frame = part.frame;
    if (part.picture.isNull()) return Refuse(reason, "cannot be decoded");
    if (m_next > 0) DisposeOf(m_chunks.frames[m_next - 1]);
    // The first frame's canvas before it is transparent, however it is to be put back.
    if (frame.dispose == ApngDispose::Previous && m_next > 0 && !m_canvas.Keep()) return Refuse(reason, "finds no memory");
    Draw(frame, part.picture);
    AnimationFrame composed{m_canvas.Snapshot(), frame.milliseconds};
    if (!composed.picture.memory) return Refuse(reason, "finds no memory");
    ++m_next;
    return composed;
  }

 private:
  std::nullopt_t Refuse(std::string& reason, const char* why) const {
    reason = "frame " + std::to_string(m_next + 1) + " of the animated PNG " + why;
    return std::nullopt;
  }

  void DisposeOf(const ApngFrame& shown) {
    const bool first = &shown == &m_chunks.frames.front();
    if (shown.dispose == ApngDispose::Background || (shown.dispose == ApngDispose::Previous && first)) {
      m_canvas.Clear(shown.rect);
    } else if (shown.dispose == ApngDispose::Previous) {
      m_canvas.PutBack();
    }
  }

  void Draw(const ApngFrame& frame, const QImage& picture) {
    for (int y = 0; y < frame.rect.height; ++y) {
      const auto* from = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
      std::uint32_t* to = m_canvas.Row(frame.rect.y + y) + frame.rect.x;
      for (int x = 0; x < frame.rect.width; ++x) {
        to[x] = frame.blend == ApngBlend::Source ? from[x] : Over(from[x], to[x]);
      }
    }
  }

  QByteArray m_file;  // what the chunks' spans point into
  ApngChunks m_chunks;
  std::size_t m_found = 0;  // the frame whose part is found next
  FrameCanvas m_canvas;
  std::size_t m_next = 0;  // the frame composed next
};

}  // namespace

std::unique_ptr<AnimationDecoder> OpenApng(QByteArray file, std::string& reason) {
  std::optional<ApngChunks> chunks = ReadApngChunks(
      std::span(reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size())), reason);
  if (!chunks) return nullptr;
  AnimationHeaders headers{static_cast<int>(chunks->layout.width), static_cast<int>(chunks->layout.height),
                           static_cast<unsigned>(chunks->frames.size()), true};
  return std::make_unique<ApngDecoder>(std::move(file), std::move(*chunks), headers);
}

}  // namespace platform::gdi
