// A PNG picture made a band of rows at a time: ISA-L inflates the picture data into the band's raw rows
// (its input fed at most 1 GB a call, its counts being 32-bit), then each row is unfiltered into the
// caller's memory; the two steps keep states of their own. ISA-L, not zlib: on a packer's atlas, whose rows repeat, zlib's inflate took 160 ms
// for 6400 x 4800 where ISA-L's takes 30, the cost of the whole decode (libdeflate's, 60 ms with its
// output's page faults, has no way to stop part-way).
#include "platform/gdi/internal/png_row_stream.h"

#include <isa-l.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/png_quick_decode.h"

namespace platform::gdi {
namespace {

constexpr std::size_t kMostInputAtOnce = std::size_t{1} << 30;
// As PictureStream takes them.
constexpr std::uint32_t kLongestChunk = std::uint32_t{1} << 22;
constexpr qint64 kChunkFrameBytes = 12;

#if defined(__x86_64__)
[[gnu::target("avx")]] void ZeroUpperVectors() { _mm256_zeroupper(); }

// ISA-L's inflate may return with the upper halves of the vector registers in use, and every SSE
// instruction after it then waits on them: unfiltering the rows took three times as long. Cleared after
// each call where the processor has them.
void AfterInflate() {
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) ZeroUpperVectors();
}
#else
void AfterInflate() {}
#endif

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool ChunksInOrder(QIODevice& device) {
  enum class Stage { BeforeData, InData, AfterData } stage = Stage::BeforeData;
  const qint64 size = device.size();
  for (qint64 at = static_cast<qint64>(kPngSignatureBytes);;) {
    if (size - at < kChunkFrameBytes || !device.seek(at)) return false;
    const QByteArray head = device.read(8);
    if (head.size() != 8) return false;
    const std::uint32_t length = ReadBigEndian32(reinterpret_cast<const std::uint8_t*>(head.constData()));
    if (length > kLongestChunk || length > size - at - kChunkFrameBytes) return false;
    const std::string_view name(head.constData() + 4, 4);
    if (!std::all_of(name.begin(), name.end(), IsLetter)) return false;
    const bool critical = (name[0] & 0x20) == 0;
    if (name == "IDAT") {
      if (stage == Stage::AfterData) return false;
      stage = Stage::InData;
    } else if (name == "IEND") {
      return stage != Stage::BeforeData && length == 0 && at + kChunkFrameBytes == size;
    } else if (at == static_cast<qint64>(kPngSignatureBytes)) {
      // The header chunk.
    } else if (critical || name == "tRNS") {
      return false;
    } else if (stage == Stage::InData) {
      stage = Stage::AfterData;
    }
    at += kChunkFrameBytes + length;
  }
}

}  // namespace

bool StreamsPngRows(const PngLayout& layout) {
  constexpr auto kMostSide = static_cast<std::uint32_t>(kMaxBmpSide);
  return layout.bitDepth == 8 && (layout.colorType == kPngRgb || layout.colorType == kPngRgba) && !layout.interlaced &&
         layout.width <= kMostSide && layout.height <= kMostSide;
}

bool ChunksStreamInOrder(QIODevice& device) {
  const bool inOrder = ChunksInOrder(device);
  device.seek(0);
  return inOrder;
}

std::unique_ptr<PngRowStream> PngRowStream::Open(QByteArray file, const PngLayout& layout) {
  if (!StreamsPngRows(layout)) return nullptr;
  const std::span<const std::uint8_t> head(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                           static_cast<std::size_t>(file.size()));
  if (CheckPngHeader(head) != layout) return nullptr;
  const std::optional<std::span<const std::uint8_t>> data =
      PictureStream(std::span(reinterpret_cast<std::uint8_t*>(file.data()), static_cast<std::size_t>(file.size())));
  if (!data) return nullptr;
  try {
    return std::unique_ptr<PngRowStream>(new PngRowStream(std::move(file), *data, layout));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

PngRowStream::PngRowStream(QByteArray file, std::span<const std::uint8_t> data, const PngLayout& layout)
    : m_file(std::move(file)),
      m_data(data),
      m_width(layout.width),
      m_height(layout.height),
      m_channels(layout.colorType == kPngRgba ? 4 : 3),
      m_inflate(std::make_unique<inflate_state>()),
      m_unfilter(m_width, m_channels) {
  isal_inflate_init(m_inflate.get());
  m_inflate->crc_flag = ISAL_ZLIB;  // the zlib header read, the Adler-32 checksum at the end checked
}

PngRowStream::~PngRowStream() = default;

void PngRowStream::FeedInput() {
  if (m_inflate->avail_in > 0 || m_data.empty()) return;
  const std::size_t input = std::min(m_data.size(), kMostInputAtOnce);
  m_inflate->next_in = const_cast<std::uint8_t*>(m_data.data());
  m_inflate->avail_in = static_cast<std::uint32_t>(input);
  m_data = m_data.subspan(input);
}

bool PngRowStream::InflateBytes(std::uint8_t* raw, std::size_t bytes) {
  m_inflate->next_out = raw;
  m_inflate->avail_out = static_cast<std::uint32_t>(bytes);
  while (m_inflate->avail_out > 0) {
    FeedInput();
    const std::uint32_t before = m_inflate->avail_out;
    const int result = isal_inflate(m_inflate.get());
    AfterInflate();
    if (result != ISAL_DECOMP_OK) return false;
    if (m_inflate->avail_out == 0) return true;
    // Short of the rows: the stream ended, or its data did.
    if (m_inflate->block_state == ISAL_BLOCK_FINISH) return false;
    if (m_inflate->avail_in == 0 && m_data.empty() && m_inflate->avail_out == before) return false;
  }
  return true;
}

bool PngRowStream::EndsHere() {
  std::uint8_t beyond = 0;
  for (;;) {
    FeedInput();
    m_inflate->next_out = &beyond;
    m_inflate->avail_out = 1;
    const std::uint32_t input = m_inflate->avail_in;
    const int result = isal_inflate(m_inflate.get());
    AfterInflate();
    if (result != ISAL_DECOMP_OK || m_inflate->avail_out == 0) return false;
    if (m_inflate->block_state == ISAL_BLOCK_FINISH) return m_inflate->avail_in == 0 && m_data.empty();
    if (m_inflate->avail_in == input && m_data.empty()) return false;  // the data ends before the stream
  }
}

bool PngRowStream::Inflate(std::uint8_t* raw, std::size_t count) {
  if (m_inflateFailed || count > m_height - m_inflated) return false;
  m_inflateFailed = true;  // until the rows are made
  if (!InflateBytes(raw, count * RawRowBytes())) return false;
  m_inflated += count;
  if (m_inflated == m_height && !EndsHere()) return false;
  m_inflateFailed = false;
  return true;
}

bool PngRowStream::Unfilter(const std::uint8_t* raw, std::size_t count, std::uint8_t* rows) {
  if (m_unfilterFailed || count > m_height - m_unfiltered) return false;
  for (std::size_t y = 0; y < count;) {
    const std::size_t made = m_unfilter.Next(raw + y * RawRowBytes(), count - y);
    if (made == 0) {
      m_unfilterFailed = true;
      return false;
    }
    for (std::size_t i = 0; i < made; ++i) std::memcpy(rows + (y + i) * RowBytes(), m_unfilter.Row(i), RowBytes());
    y += made;
  }
  m_unfiltered += count;
  return true;
}

}  // namespace platform::gdi
