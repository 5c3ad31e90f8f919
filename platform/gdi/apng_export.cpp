// Animated PNG files written frame by frame: the first frame is the default picture (IDAT), so a
// reader without animation shows it; each later frame is the rectangle where it differs from the one
// before, replacing those pixels (no disposal, no blending), in fdAT chunks. The count of frames in
// acTL is written when it is known, at the end, over the place kept for it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/internal/animation_encoder.h"
#include "platform/gdi/internal/output_file.h"

namespace platform::gdi {
namespace {

// Writes an animated PNG as a stream: the signature, header and a provisional acTL first, then an
// fcTL and its pixel chunks for each added frame, and finally IEND and the real frame count.
// MakeApngEncoder opens the output and writes that start, so Add may follow at once, and Finish
// comes last. Add keeps a copy of the frame it wrote, against which the next one is compared. The
// frame count also decides the chunk type, and one sequence counter runs through the fcTL and fdAT
// chunks of the whole file.
constexpr std::uint32_t kLongestChunkData = 0x7FFFFFFFu;
// 33: the header chunk is 4 bytes of length, 4 of type, 13 of data and 4 of checksum. Finish
// overwrites at this offset, so nothing may be written between header and acTL.
constexpr std::uint64_t kAnimationControlAt = 8 + 25;  // after the signature and the header chunk
constexpr unsigned kLongestMillisecondDelay = 65535;

struct Rectangle {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

// Where `frame` differs from `before` (rows of packed pixels of the canvas), 1 x 1 when nowhere.
Rectangle Difference(const RgbaPixels& frame, const std::vector<std::uint8_t>& before) {
  std::uint32_t left = frame.width, right = 0, top = frame.height, bottom = 0;
  const std::size_t rowBytes = std::size_t{frame.width} * 4;
  for (std::uint32_t y = 0; y < frame.height; ++y) {
    const std::uint8_t* row = frame.Row(y);
    const std::uint8_t* old = before.data() + rowBytes * y;
    if (std::memcmp(row, old, rowBytes) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    // The row is known to differ, so both scans stop at a differing pixel without a bounds check.
    std::uint32_t first = 0;
    while (std::memcmp(row + first * 4, old + first * 4, 4) == 0) ++first;
    std::uint32_t last = frame.width - 1;
    while (std::memcmp(row + last * 4, old + last * 4, 4) == 0) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  // No row differed, so top still has its starting value. A frame needs at least one pixel, and
  // rewriting an unchanged one shows nothing.
  if (top > bottom) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

class ApngEncoder final : public AnimationEncoder {
 public:
  explicit ApngEncoder(std::unique_ptr<OutputFile> file) : m_file(std::move(file)) {}

  bool Start(const ANIMATIONEXPORTOPTIONS& options, std::string& reason) {
    ByteString head = PngSignature();
    const ByteString header = PngHeaderChunk(static_cast<std::uint32_t>(options.width),
                                             static_cast<std::uint32_t>(options.height));
    head.insert(head.end(), header.begin(), header.end());
    const ByteString control = AnimationControl(0);
    head.insert(head.end(), control.begin(), control.end());
    return m_file->Write(head, reason);
  }

  bool Add(const RgbaPixels& frame, unsigned milliseconds, std::string& reason) override {
    const Rectangle part = m_frames == 0 ? Rectangle{0, 0, frame.width, frame.height} : Difference(frame, m_before);
    if (!m_file->Write(FrameControl(part, milliseconds), reason)) return false;
    const ByteString deflated = DeflatePixels(frame.Part(part.x, part.y, part.width, part.height));
    if (deflated.empty()) {
      reason = "no memory to compress a frame of " + m_file->Target();
      return false;
    }
    // Four bytes of each chunk are left for the sequence number that fdAT puts before its data;
    // IDAT is cut at the same length though it has none.
    for (std::size_t at = 0; at < deflated.size(); at += kLongestChunkData - 4) {
      const std::size_t length = std::min<std::size_t>(kLongestChunkData - 4, deflated.size() - at);
      ByteString data;
      if (m_frames == 0) {
        data.assign(deflated.begin() + at, deflated.begin() + at + length);
      } else {
        data.reserve(length + 4);
        // With one chunk per frame, the first fcTL takes 0, the second frame's fcTL 1 and its fdAT
        // 2.
        PutBigEndian32(data, m_sequence++);
        data.insert(data.end(), deflated.begin() + at, deflated.begin() + at + length);
      }
      if (!m_file->Write(PngChunk(m_frames == 0 ? "IDAT" : "fdAT", data), reason)) return false;
    }
    const std::size_t rowBytes = std::size_t{frame.width} * 4;
    m_before.resize(rowBytes * frame.height);
    for (std::uint32_t y = 0; y < frame.height; ++y) std::memcpy(m_before.data() + rowBytes * y, frame.Row(y), rowBytes);
    ++m_frames;
    return true;
  }

  bool Finish(ANIMATIONEXPORTRESULT& result, std::string& reason) override {
    // Each step runs only if the one before succeeded, so a failed write never reaches PutInPlace.
    // The new acTL has the same length as the provisional one and covers it exactly.
    if (!m_file->Write(PngChunk("IEND", {}), reason) ||
        !m_file->WriteAt(kAnimationControlAt, AnimationControl(m_frames), reason) || !m_file->Complete(reason) ||
        !m_file->PutInPlace(reason)) {
      return false;
    }
    result.files = 1;
    result.bytes = m_file->Size();
    if (m_slowFrames > 0) {
      result.timingChanged = TRUE;
      result.notice = "an animated PNG keeps durations over 65.5 s in hundredths of a second: " +
                      std::to_string(m_slowFrames) + " were rounded";
    }
    return true;
  }

 private:
  static ByteString AnimationControl(std::uint32_t frames) {
    ByteString data;
    PutBigEndian32(data, frames);
    PutBigEndian32(data, 0);  // plays forever
    return PngChunk("acTL", data);
  }

  ByteString FrameControl(const Rectangle& part, unsigned milliseconds) {
    ByteString data;
    // fcTL wants the size before the position, the reverse of Rectangle's order.
    for (std::uint32_t value : {m_sequence++, part.width, part.height, part.x, part.y}) PutBigEndian32(data, value);
    // The delay is a fraction of two 16-bit numbers: 40 ms is 40/1000.
    if (milliseconds <= kLongestMillisecondDelay) {
      PutBigEndian16(data, static_cast<std::uint16_t>(milliseconds));
      PutBigEndian16(data, 1000);
    } else {
      // Rounds to the nearest hundredth, in 64 bits so that adding 5 cannot wrap, and caps at
      // 655.35 s. 70004 ms becomes 7000/100 and is counted as changed; 70000 ms is exact and is
      // not.
      const auto hundredths = static_cast<unsigned>(std::min<std::uint64_t>(65535, (std::uint64_t{milliseconds} + 5) / 10));
      if (hundredths * 10 != milliseconds) ++m_slowFrames;
      PutBigEndian16(data, static_cast<std::uint16_t>(hundredths));
      PutBigEndian16(data, 100);
    }
    data.push_back(0);  // dispose: none
    data.push_back(0);  // blend: source
    return PngChunk("fcTL", data);
  }

  std::unique_ptr<OutputFile> m_file;
  std::vector<std::uint8_t> m_before;  // the frame before, rows packed
  std::uint32_t m_frames = 0;
  std::uint32_t m_sequence = 0;
  unsigned m_slowFrames = 0;
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakeApngEncoder(const std::string& path, const ANIMATIONEXPORTOPTIONS& options,
                                                  std::string& reason) {
  std::unique_ptr<OutputFile> file = OutputFile::Create(path, reason);
  if (!file) return nullptr;
  auto encoder = std::make_unique<ApngEncoder>(std::move(file));
  if (!encoder->Start(options, reason)) return nullptr;
  return encoder;
}

}  // namespace platform::gdi
