// The chunk walk of an animated PNG file and its checks; see apng_chunks.h.
#include "platform/gdi/internal/apng_chunks.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform::gdi {
namespace {

// Walks the chunks of a PNG file once, from the header to IEND, and gathers what is needed to
// decode each animation frame by itself. ReadApngChunks checks each chunk's bounds, type and
// checksum, then hands it to Walk, which enforces the order of chunks through its stage and the
// shared sequence counter. Frame controls open a frame, and the picture or frame data after them
// is added to it. Finish checks the totals and gives the result up. The data are spans into the
// caller's bytes, which must outlive the chunks returned.
constexpr std::size_t kChunkFrameBytes = 12;  // length, type and checksum around a chunk's data
constexpr std::uint32_t kLongestChunk = 0x7FFFFFFFu;
constexpr std::size_t kAnimationControlBytes = 8;
constexpr std::size_t kFrameControlBytes = 26;

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The checksum covers the type and the data but not the length, and is stored right after the
// data. The caller must have checked that `length` fits in the file, as this reads up to four
// bytes past the data.
bool ChecksumHolds(const std::uint8_t* type, std::uint32_t length) {
#if defined(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
  (void)type;
  (void)length;
  // A fuzzing build accepts any checksum, so that altered input reaches the checks behind this
  // one.
  return true;
#else
  return libdeflate_crc32(0, type, length + 4) == ReadBigEndian32(type + 4 + length);
#endif
}

std::uint16_t ReadBigEndian16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

// The walk's state: the chunks seen so far and what is due next.
class Walk {
 public:
  explicit Walk(const PngLayout& layout) { m_chunks.layout = layout; }

  // One chunk after the header; false with `reason` when it breaks the rules.
  bool Take(std::string_view type, std::span<const std::uint8_t> data, std::string& reason) {
    if (type == "acTL") return TakeAnimationControl(data, reason);
    if (type == "fcTL") return TakeFrameControl(data, reason);
    if (type == "fdAT") return TakeFrameData(data, reason);
    if (type == "IDAT") return TakePictureData(data, reason);
    // Any other chunk ends the run of picture data, so an IDAT after it is refused.
    if (m_stage == Stage::InPicture) m_stage = Stage::AfterPicture;
    // Only a palette or transparency ahead of the picture data is kept for the frames; later ones,
    // and other types, are passed over without an error.
    if ((type == "PLTE" || type == "tRNS") && m_stage == Stage::BeforePicture) {
      ApngSharedChunk chunk{{}, data};
      std::memcpy(chunk.type, type.data(), 4);
      m_chunks.shared.push_back(chunk);
    }
    return true;
  }

  // At the end chunk: the chunks read, or nothing with an empty `reason` when there is no animation.
  std::optional<ApngChunks> Finish(std::string& reason) {
    if (!m_animated) return std::nullopt;
    if (m_stage == Stage::BeforePicture) return Refuse(reason, "holds no picture data");
    // Compared only at the end, since the announced number comes from the file and nothing is
    // reserved by it.
    if (m_chunks.frames.size() != m_announcedFrames) {
      return Refuse(reason, "announces " + std::to_string(m_announcedFrames) + " frames and holds " +
                                std::to_string(m_chunks.frames.size()));
    }
    if (!LastFrameHasData(reason)) return std::nullopt;
    return std::move(m_chunks);
  }

 private:
  enum class Stage { BeforePicture, InPicture, AfterPicture };

  std::nullopt_t Refuse(std::string& reason, const std::string& why) const {
    reason = "the animated PNG " + why;
    return std::nullopt;
  }

  // Frame controls and frame data draw on one counter from 0, picture data on none: fcTL 0, IDAT,
  // fcTL 1, fdAT 2, fdAT 3. A gap, a repeat or a swap is refused.
  bool TakeSequence(const std::uint8_t* bytes, std::string& reason) {
    const std::uint32_t sequence = ReadBigEndian32(bytes);
    if (sequence != m_nextSequence) {
      Refuse(reason, "has sequence number " + std::to_string(sequence) + " where " + std::to_string(m_nextSequence) +
                         " is due");
      return false;
    }
    ++m_nextSequence;
    return true;
  }

  // Run when the next frame control arrives and again at the end, so no frame is left without
  // data. With no frame yet it passes.
  bool LastFrameHasData(std::string& reason) {
    if (!m_chunks.frames.empty() && m_chunks.frames.back().data.empty()) {
      Refuse(reason, "has no data for frame " + std::to_string(m_chunks.frames.size()));
      return false;
    }
    return true;
  }

  bool TakeAnimationControl(std::span<const std::uint8_t> data, std::string& reason) {
    // Only the first four bytes, the number of frames, are used; the number of plays after them is
    // not.
    if (m_animated || m_stage != Stage::BeforePicture || data.size() != kAnimationControlBytes) {
      Refuse(reason, "has an animation control that is repeated, late or of the wrong length");
      return false;
    }
    m_animated = true;
    m_announcedFrames = ReadBigEndian32(data.data());
    if (m_announcedFrames == 0) {
      Refuse(reason, "announces no frame");
      return false;
    }
    return true;
  }

  bool TakeFrameControl(std::span<const std::uint8_t> data, std::string& reason) {
    if (data.size() != kFrameControlBytes) {
      Refuse(reason, "has a frame control of the wrong length");
      return false;
    }
    // Must come before the new frame is added, as it looks at the frame before. It also refuses a
    // second frame control ahead of the picture data.
    if (!TakeSequence(data.data(), reason) || !LastFrameHasData(reason)) return false;
    if (m_stage == Stage::InPicture) m_stage = Stage::AfterPicture;
    const std::uint32_t width = ReadBigEndian32(&data[4]);
    const std::uint32_t height = ReadBigEndian32(&data[8]);
    const std::uint32_t x = ReadBigEndian32(&data[12]);
    const std::uint32_t y = ReadBigEndian32(&data[16]);
    const std::uint32_t numerator = ReadBigEndian16(&data[20]);
    const std::uint32_t denominator = ReadBigEndian16(&data[22]);
    const std::uint8_t dispose = data[24];
    const std::uint8_t blend = data[25];
    const std::string frame = "frame " + std::to_string(m_chunks.frames.size() + 1);
    const PngLayout& canvas = m_chunks.layout;
    // Added in 64 bits, because an x of 0xFFFFFFFF with a width of 2 would wrap to 1 in 32 bits
    // and pass.
    if (width == 0 || height == 0 || std::uint64_t{x} + width > canvas.width || std::uint64_t{y} + height > canvas.height) {
      Refuse(reason, "has " + frame + " outside its canvas");
      return false;
    }
    // A frame control before the picture data makes the default picture the first frame, and that
    // picture has the size given in the header.
    if (m_stage == Stage::BeforePicture && (x != 0 || y != 0 || width != canvas.width || height != canvas.height)) {
      Refuse(reason, "has a default picture as " + frame + " that is not the whole canvas");
      return false;
    }
    // The casts to the enums below rely on this range check.
    if (dispose > 2 || blend > 1) {
      Refuse(reason, "has " + frame + " with an unknown disposal or blending");
      return false;
    }
    ApngFrame next;
    next.rect = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)};
    // A denominator of 0 means hundredths of a second, so 5 gives 50 ms. Otherwise the time is
    // rounded to the nearest millisecond: 1/60 gives (1000 + 30) / 60 = 17. The largest numerator,
    // 65535, times 1000 still fits 32 bits.
    next.milliseconds = denominator == 0 ? numerator * 10 : (numerator * 1000 + denominator / 2) / denominator;
    next.dispose = static_cast<ApngDispose>(dispose);
    next.blend = static_cast<ApngBlend>(blend);
    m_defaultIsFrame = m_defaultIsFrame || m_stage == Stage::BeforePicture;
    m_chunks.frames.push_back(std::move(next));
    return true;
  }

  bool TakeFrameData(std::span<const std::uint8_t> data, std::string& reason) {
    if (data.size() < 4 || !TakeSequence(data.data(), reason)) {
      // TakeSequence has already given its reason if the number was wrong; an empty one means the
      // chunk was too short. This relies on `reason` being cleared when the walk starts.
      if (reason.empty()) Refuse(reason, "has a frame data chunk of the wrong length");
      return false;
    }
    if (m_stage == Stage::InPicture) m_stage = Stage::AfterPicture;
    // When the default picture is the first frame, its data is the picture data, so frame data
    // needs a second frame control first.
    if (m_stage != Stage::AfterPicture || m_chunks.frames.empty() || (m_defaultIsFrame && m_chunks.frames.size() == 1)) {
      Refuse(reason, "has frame data where no frame control after the default picture leads to it");
      return false;
    }
    // Without its sequence number the rest is plain picture data, ready to go into an IDAT chunk.
    m_chunks.frames.back().data.push_back(data.subspan(4));
    return true;
  }

  bool TakePictureData(std::span<const std::uint8_t> data, std::string& reason) {
    if (m_stage == Stage::AfterPicture) {
      Refuse(reason, "has picture data after other chunks");
      return false;
    }
    m_stage = Stage::InPicture;
    // Without a frame control before it, the default picture is no part of the animation and its
    // data is not kept.
    if (m_defaultIsFrame) m_chunks.frames.front().data.push_back(data);
    return true;
  }

  ApngChunks m_chunks;
  Stage m_stage = Stage::BeforePicture;
  bool m_animated = false;
  bool m_defaultIsFrame = false;  // the first frame control came before the picture data
  std::uint32_t m_announcedFrames = 0;
  std::uint32_t m_nextSequence = 0;
};

}  // namespace

std::optional<ApngChunks> ReadApngChunks(std::span<const std::uint8_t> file, std::string& reason) {
  reason.clear();
  const std::optional<PngLayout> layout = CheckPngHeader(file);
  if (!layout) {
    reason = "the PNG's header is damaged";
    return std::nullopt;
  }
  Walk walk(*layout);
  // Each turn moves on by at least 12 bytes or returns, so the loop ends. `at` never passes the
  // file's end, which keeps the subtractions below from wrapping.
  for (std::size_t at = kPngHeadBytes;;) {
    if (file.size() - at < kChunkFrameBytes) {
      reason = "the animated PNG ends before its end chunk";
      return std::nullopt;
    }
    const std::uint32_t length = ReadBigEndian32(&file[at]);
    const std::uint8_t* const type = &file[at + 4];
    // The order matters: the length is proved to lie within the file before the checksum reads
    // that far.
    if (length > kLongestChunk || length > file.size() - at - kChunkFrameBytes || !std::all_of(type, type + 4, IsLetter) ||
        !ChecksumHolds(type, length)) {
      reason = "the PNG has a damaged chunk";
      return std::nullopt;
    }
    const std::string_view name(reinterpret_cast<const char*>(type), 4);
    // The walk stops here, so bytes after the end chunk are not looked at.
    if (name == "IEND") return walk.Finish(reason);
    if (!walk.Take(name, file.subspan(at + 8, length), reason)) return std::nullopt;
    at += kChunkFrameBytes + length;
  }
}

}  // namespace platform::gdi
