// The frames of an atlas cut on worker threads: two workers decode the picture band by band (a PNG the
// row stream makes, png_row_stream.h), one inflating each band's raw rows a band or two ahead of the
// other, which unfilters them; as each band is made, the frames it crosses are due, and the other
// workers lay its rows into those frames' canvases (a frame's rows one worker at a time, all the
// band's rows that have come at once), a frame finished with its last band. The caller lays a frame
// itself when it asks for one that no worker has begun, or helps with any other while it waits. A band
// goes as soon as every frame it crosses has it; the decoder holds back while kMostBands are held and
// frames are due, so that the bands held stay that many whatever the workers' pace, and it keeps a band
// that went for the next while fewer are held. A picture decoded whole is one band of all its rows.
#include "platform/gdi/frames_cut_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include <QFile>

#include "platform/gdi/bitmap_file_info.h"
#include "platform/gdi/decode_ahead.h"
#include "platform/gdi/internal/decode_ahead_internal.h"
#include "platform/gdi/internal/decode_refusal.h"
#include "platform/gdi/internal/file_head.h"
#include "platform/gdi/internal/frame_cut_rows.h"
#include "platform/gdi/internal/gdi_internal.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "platform/gdi/internal/png_row_stream.h"
#include "platform/gdi/internal/regular_file.h"

namespace platform::gdi {
namespace {

// About this much of a picture's rows to a band: large enough that handing bands over costs little.
constexpr std::size_t kBandBytes = std::size_t{512} << 10;
// Bands held at most while frames are still to have them.
constexpr std::size_t kMostBands = 8;
// Bands of raw rows inflated and not yet unfiltered, at most.
constexpr std::size_t kMostRawBands = 2;
// Workers that lay bands into frames beside the two decoding: laying a band costs a fraction of making
// it, and more of them only took the memory's and the lock's time from the decoder (bench/atlas_load_bench,
// 100 frames of 640 x 480 on one decoding worker: 90 ms with two, 120 ms with fourteen).
constexpr int kMostLayers = 2;
// The inflate's state and window, and what the row stream keeps besides its rows.
constexpr std::uint64_t kInflateBytes = std::uint64_t{128} << 10;

std::optional<std::size_t> g_bandRows;

// Rows to a band: a multiple of four, so that Paeth rows are undone four at a time.
std::size_t BandRows(std::size_t rowBytes) {
  if (g_bandRows) return std::max<std::size_t>(1, *g_bandRows);
  return std::max<std::size_t>(4, kBandBytes / rowBytes / 4 * 4);
}

}  // namespace
}  // namespace platform::gdi

class CFramesCutAhead::Cutting {
 public:
  Cutting(const std::string& path, const std::vector<FRAMECUT>& cuts) {
    using namespace platform::gdi;
    m_frames.resize(cuts.size());
    for (std::size_t i = 0; i < cuts.size(); ++i) m_frames[i].cut = cuts[i];
    const std::optional<FileHead> head = ReadFileHead(path.c_str());
    if (!head) return;
    if (const std::optional<PngLayout> png = CheckPngHeader(head->Span()); png && StreamsPngRows(*png)) {
      // Chunks in order but a checksum wrong, or the file changed under it: damage seen before anything
      // decodes.
      const std::unique_ptr<QFile> file = OpenRegularFile(path.c_str());
      if (file && ChunksStreamInOrder(*file)) {
        m_stream = PngRowStream::Open(file->readAll(), *png);
        if (!m_stream) return;
      }
    }
    if (m_stream) {
      m_width = static_cast<LONG>(m_stream->Width());
      m_height = static_cast<LONG>(m_stream->Height());
      m_channels = m_stream->Channels();
      m_rowBytes = m_stream->RowBytes();
      m_bandRows = BandRows(m_rowBytes);
    } else if (DecodeWhole(path)) {
      m_bandRows = static_cast<std::size_t>(m_height);
      m_decoded = 1;
    } else {
      return;
    }
    m_readable = true;
    const std::size_t bands = (static_cast<std::size_t>(m_height) + m_bandRows - 1) / m_bandRows;
    m_bands.resize(bands);
    m_bandUsers.resize(bands);
    m_crossing.resize(bands);
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
      Frame& frame = m_frames[i];
      if (!CutFits(frame.cut, m_width, m_height)) continue;  // Cut already: no frame
      frame.state = State::Waiting;
      frame.firstBand = frame.nextBand = BandOf(frame.cut.y);
      frame.lastBand = BandOf(frame.cut.y + frame.cut.height - 1);
      for (std::size_t band = frame.firstBand; band <= frame.lastBand; ++band) {
        ++m_bandUsers[band];
        m_crossing[band].push_back(i);
      }
      Due(i);
    }
  }

  ~Cutting() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_work.notify_all();
    for (std::thread& worker : m_workers) worker.join();
  }

  Cutting(const Cutting&) = delete;
  Cutting& operator=(const Cutting&) = delete;

  bool Readable() const { return m_readable; }

  bool Damaged() {
    std::lock_guard lock(m_mutex);
    return m_damaged;
  }

  void Start() {
    if (m_started || !m_readable) return;
    m_started = true;
    // Every frame's canvas made here, before the workers begin: in this thread's arena, where the
    // earlier set's frames went back, not in the workers', which would hold both at the peak
    // (bench/atlas_load_bench: 184 to 204 MB that way, 154 this, against 165 for the frames as files).
    for (Frame& frame : m_frames) {
      if (frame.state != State::Waiting) continue;
      frame.form = platform::gdi::FrameCanvas(frame.cut);
      if (frame.form.memory) frame.canvas = reinterpret_cast<std::uint32_t*>(frame.form.memory.WritableBits());
    }
    // Without a thread (the system refuses more) the caller decodes and lays what the workers don't.
    try {
      if (m_channels != 0) {
        m_workers.emplace_back([this] { Inflate(); });
        Runs(m_inflaterRuns);
        m_workers.emplace_back([this] { Decode(); });
        Runs(m_decoderRuns);
      }
      const int workers = BitmapDecodeWorkers();
      const int layers = m_channels != 0 ? std::clamp(workers - 2, 1, platform::gdi::kMostLayers) : workers;
      for (int i = 0; i < layers; ++i) m_workers.emplace_back([this] { Lay(); });
    } catch (const std::system_error&) {
    }
  }

  platform::SurfaceForm Take(std::size_t index) {
    Start();
    std::unique_lock lock(m_mutex);
    if (index >= m_frames.size()) return {};
    Frame& frame = m_frames[index];
    for (;;) {
      if (frame.state == State::Cut) {
        frame.state = State::Taken;
        return std::move(frame.form);
      }
      if (frame.state == State::Taken) return {};
      if (frame.due) {
        m_due.erase(std::find(m_due.begin(), m_due.end(), index));
        LayHere(index, lock);
      } else if (!m_due.empty()) {
        // Helping: bands laid go, and the decoder may go on.
        const std::size_t due = m_due.front();
        m_due.pop_front();
        LayHere(due, lock);
      } else if (!m_decoderRuns && BandsToDecode()) {
        DecodeBand(lock);
      } else if (DecodingOver() && m_laying == 0) {
        Drop(frame);  // nothing more comes for it: never a wait without end
      } else {
        m_laid.wait(lock);
      }
    }
  }

 private:
  // Waiting for its rows (or being laid), Cut (its form, or none when it can't be cut), Taken.
  enum class State { Waiting, Cut, Taken };
  struct Frame {
    FRAMECUT cut;
    State state = State::Cut;
    std::size_t firstBand = 0;
    std::size_t lastBand = 0;
    std::size_t nextBand = 0;  // the first band not yet laid into it
    bool due = false;          // in m_due: bands made that it still is to have
    bool laying = false;       // a thread lays bands into it now
    bool failed = false;       // the picture turned out damaged above its last row while it was laid
    platform::SurfaceForm form;       // its canvas, made as the workers begin
    std::uint32_t* canvas = nullptr;  // the form's memory; none when there was none for it
  };
  using BandMemory = std::unique_ptr<std::uint8_t[]>;

  std::size_t BandOf(LONG row) const { return static_cast<std::size_t>(row) / m_bandRows; }

  bool DecodeWhole(const std::string& path) {
    using namespace platform::gdi;
    platform::SurfaceForm form;
    Refusal refusal = Refusal::None;
    QImage picture = DecodeBitmapFile(path.c_str(), &form, &refusal);
    m_whole = form.memory ? std::make_unique<Bitmap>(std::move(form)) : std::make_unique<Bitmap>(std::move(picture));
    if (m_whole->IsNull()) {
      ReportRefusal(path.c_str(), refusal);
      return false;
    }
    m_pixels = m_whole->Pixels();
    m_width = m_pixels.width;
    m_height = m_pixels.height;
    return true;
  }

  // The frame has bands made that it has not had, and no thread lays it: it is due.
  void Due(std::size_t index) {
    Frame& frame = m_frames[index];
    if (frame.state != State::Waiting || frame.due || frame.laying || frame.nextBand >= m_decoded) return;
    frame.due = true;
    m_due.push_back(index);
  }

  void Runs(bool& runs) {
    std::lock_guard lock(m_mutex);
    runs = true;
  }

  // No band will be made any more.
  bool DecodingOver() const { return !m_stream || m_damaged || m_decoded == m_bands.size(); }
  // A band can be unfiltered now: its raw rows are ready, or they are to be inflated by the thread that
  // unfilters them, or they never come (the damage is then found).
  bool BandsToDecode() const {
    return !DecodingOver() && !m_decoding && (!m_rawReady.empty() || m_inflateFailed || !m_inflaterRuns);
  }
  bool InflatingOver() const { return !m_stream || m_damaged || m_inflateFailed || m_inflated == m_bands.size(); }

  // Whether the decoder holds back: the bands held have reached the most, and frames still to have them
  // will let some go.
  bool HoldsBack() const { return m_held >= platform::gdi::kMostBands && m_laying + m_due.size() > 0; }

  void Inflate() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_work.wait(lock, [this] {
        return m_stopping || InflatingOver() || m_rawReady.size() < platform::gdi::kMostRawBands;
      });
      if (m_stopping || InflatingOver()) return;
      InflateBand(lock);
    }
  }

  void Decode() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_work.wait(lock, [this] { return m_stopping || DecodingOver() || (BandsToDecode() && !HoldsBack()); });
      if (m_stopping || DecodingOver()) return;
      DecodeBand(lock);
    }
  }

  void Lay() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_work.wait(lock, [this] { return m_stopping || !m_due.empty() || DecodingOver(); });
      if (m_stopping || m_due.empty()) return;
      const std::size_t index = m_due.front();
      m_due.pop_front();
      LayHere(index, lock);
    }
  }

  std::size_t RowsOf(std::size_t band) const {
    return std::min(m_bandRows, static_cast<std::size_t>(m_height) - band * m_bandRows);
  }

  static BandMemory TakeSpare(std::vector<BandMemory>& spare) {
    BandMemory memory;
    if (!spare.empty()) {
      memory = std::move(spare.back());
      spare.pop_back();
    }
    return memory;
  }

  // The next band's raw rows inflated, the lock let go meanwhile.
  void InflateBand(std::unique_lock<std::mutex>& lock) {
    const std::size_t rows = RowsOf(m_inflated);
    m_inflating = true;
    BandMemory raw = TakeSpare(m_rawSpare);
    lock.unlock();
    if (!raw) raw.reset(new (std::nothrow) std::uint8_t[m_bandRows * (1 + m_rowBytes)]);
    const bool inflated = raw && m_stream->Inflate(raw.get(), rows);
    lock.lock();
    m_inflating = false;
    if (inflated) {
      ++m_inflated;
      m_rawReady.push_back(std::move(raw));
    } else {
      m_inflateFailed = true;
    }
    LetGoOfStreamWhenDone();
    m_work.notify_all();
    m_laid.notify_all();
  }

  // The next band unfiltered from its raw rows (inflated here when no thread inflates), the lock let go
  // meanwhile; the frames it crosses are due.
  void DecodeBand(std::unique_lock<std::mutex>& lock) {
    const std::size_t band = m_decoded;
    const std::size_t rows = RowsOf(band);
    m_decoding = true;
    BandMemory raw;
    if (!m_rawReady.empty()) {
      raw = std::move(m_rawReady.front());
      m_rawReady.pop_front();
    }
    const bool inflateHere = !raw && !m_inflateFailed;
    if (inflateHere) raw = TakeSpare(m_rawSpare);
    BandMemory memory = TakeSpare(m_spare);
    lock.unlock();
    bool inflated = raw != nullptr && !inflateHere;
    if (inflateHere) {
      if (!raw) raw.reset(new (std::nothrow) std::uint8_t[m_bandRows * (1 + m_rowBytes)]);
      inflated = raw && m_stream->Inflate(raw.get(), rows);
    }
    if (!memory) memory.reset(new (std::nothrow) std::uint8_t[m_bandRows * m_rowBytes]);
    const bool made = inflated && memory && m_stream->Unfilter(raw.get(), rows, memory.get());
    lock.lock();
    m_decoding = false;
    if (raw && m_rawSpare.size() < platform::gdi::kMostRawBands) m_rawSpare.push_back(std::move(raw));
    if (made) {
      ++m_decoded;
      ++m_held;
      m_bands[band] = std::move(memory);
      if (m_bandUsers[band] == 0) LetGo(band);
      for (const std::size_t index : m_crossing[band]) Due(index);
    } else {
      Fail(band);
    }
    LetGoOfStreamWhenDone();
    m_work.notify_all();
    m_laid.notify_all();
  }

  // The file, once neither step needs it.
  void LetGoOfStreamWhenDone() {
    if (m_stream && !m_inflating && !m_decoding && (m_decoded == m_bands.size() || m_damaged)) m_stream.reset();
  }

  // Damage in `band`: no frame that reaches it can be cut.
  void Fail(std::size_t band) {
    m_damaged = true;
    for (Frame& frame : m_frames) {
      if (frame.state != State::Waiting || frame.lastBand < band) continue;
      if (frame.laying) {
        frame.failed = true;
        continue;
      }
      if (frame.due) m_due.erase(std::find(m_due.begin(), m_due.end(), &frame - m_frames.data()));
      frame.due = false;
      Drop(frame);
    }
  }

  // A frame that can't be cut: none, and the bands it was still to have it no longer needs.
  void Drop(Frame& frame) {
    frame.state = State::Cut;
    frame.form = {};
    frame.canvas = nullptr;
    for (std::size_t band = frame.nextBand; band <= frame.lastBand && band < m_decoded; ++band) LetGoIfLast(band);
  }

  void LetGoIfLast(std::size_t band) {
    if (--m_bandUsers[band] == 0 && m_bands[band]) LetGo(band);
  }

  void LetGo(std::size_t band) {
    --m_held;
    if (m_held + m_spare.size() < platform::gdi::kMostBands && m_decoded < m_bands.size()) {
      m_spare.push_back(std::move(m_bands[band]));
    }
    m_bands[band].reset();
  }

  // Every band made that the frame has not had laid into it on this thread, the lock let go meanwhile:
  // the bands, or the whole picture, are only read, and stay until the frame lets go of them; the
  // frame's canvas is written by this thread alone while it lays (its form not touched meanwhile).
  void LayHere(std::size_t index, std::unique_lock<std::mutex>& lock) {
    using namespace platform::gdi;
    Frame& frame = m_frames[index];
    frame.due = false;
    frame.laying = true;
    ++m_laying;
    const std::size_t first = frame.nextBand;
    const std::size_t last = std::min(frame.lastBand, m_decoded - 1);
    std::vector<const std::uint8_t*> bands;
    for (std::size_t band = first; m_channels != 0 && band <= last; ++band) bands.push_back(m_bands[band].get());
    const FRAMECUT cut = frame.cut;
    std::uint32_t* const canvas = frame.canvas;  // none when there was no memory for it
    lock.unlock();

    const auto fromRow = static_cast<LONG>(first * m_bandRows);
    const auto toRow = static_cast<LONG>(std::min((last + 1) * m_bandRows, static_cast<std::size_t>(m_height)));
    const bool finished = last == frame.lastBand;
    bool alpha = false;
    if (canvas != nullptr) {
      LayFrameRows(canvas, cut, fromRow, toRow, RowReader(first, bands));
      if (finished) alpha = FinishFrameCanvas(canvas, cut);
    }

    lock.lock();
    --m_laying;
    frame.laying = false;
    for (std::size_t band = first; band <= last; ++band) LetGoIfLast(band);
    frame.nextBand = last + 1;
    if (canvas == nullptr || frame.failed) {
      Drop(frame);
    } else if (finished) {
      frame.form.alpha = alpha;
      frame.state = State::Cut;
    } else {
      Due(index);
    }
    m_laid.notify_all();
    m_work.notify_all();
  }

  // The picture's rows as premultiplied ARGB: from the bands from `first` on, or the whole picture.
  platform::gdi::PictureRowReader RowReader(std::size_t first, const std::vector<const std::uint8_t*>& bands) const {
    using namespace platform::gdi;
    if (m_channels == 0) return WholePictureRows(m_pixels);
    return [this, first, &bands](LONG y, LONG x, LONG count, std::uint32_t* out) {
      const auto row = static_cast<std::size_t>(y);
      const std::uint8_t* bytes = bands[row / m_bandRows - first] + row % m_bandRows * m_rowBytes;
      ConvertPngRow(m_channels, bytes + static_cast<std::size_t>(x) * static_cast<std::size_t>(m_channels), out,
                    static_cast<std::size_t>(count), 0xFF000000u);
    };
  }

  std::mutex m_mutex;
  std::condition_variable m_work;  // a frame is due, a band may be made, nothing is left, or stopping
  std::condition_variable m_laid;  // bands were laid into a frame, or made (only the caller waits)
  std::vector<Frame> m_frames;
  std::deque<std::size_t> m_due;  // frames due, in the order they became so
  std::size_t m_laying = 0;       // frames being laid now
  bool m_readable = false;
  bool m_damaged = false;
  bool m_stopping = false;
  bool m_started = false;      // the caller's own
  bool m_inflaterRuns = false;  // a worker inflates
  bool m_decoderRuns = false;   // a worker unfilters
  std::vector<std::thread> m_workers;
  // Fixed once read.
  LONG m_width = 0;
  LONG m_height = 0;
  int m_channels = 0;  // 3 or 4 for a picture decoded in bands, else 0
  std::size_t m_rowBytes = 0;
  std::size_t m_bandRows = 1;

  // The bands: the stream until its last band is made; the bands' memory (none before they are made
  // and once every frame crossing them has them), how many frames still are to have each, and the
  // frames each crosses.
  std::unique_ptr<platform::gdi::PngRowStream> m_stream;
  std::vector<BandMemory> m_bands;
  std::vector<int> m_bandUsers;
  std::vector<std::vector<std::size_t>> m_crossing;
  std::size_t m_inflated = 0;  // bands of raw rows inflated
  bool m_inflating = false;
  bool m_inflateFailed = false;
  std::deque<BandMemory> m_rawReady;  // raw rows inflated, in order, not yet unfiltered
  std::vector<BandMemory> m_rawSpare;
  std::size_t m_decoded = 0;  // bands made
  bool m_decoding = false;
  std::size_t m_held = 0;  // bands held now
  std::vector<BandMemory> m_spare;

  // A picture decoded whole.
  std::unique_ptr<platform::gdi::Bitmap> m_whole;
  platform::gdi::PixelTarget m_pixels;
};

CFramesCutAhead::CFramesCutAhead(const std::string& path, std::vector<FRAMECUT> cuts)
    : m_cutting(std::make_unique<Cutting>(path, cuts)) {}

CFramesCutAhead::~CFramesCutAhead() = default;

bool CFramesCutAhead::Readable() const { return m_cutting->Readable(); }

void CFramesCutAhead::Start() { m_cutting->Start(); }

HBITMAP CFramesCutAhead::Take(std::size_t index) {
  using namespace platform::gdi;
  platform::SurfaceForm form = m_cutting->Take(index);
  if (!form.memory) return nullptr;
  auto bitmap = std::make_unique<Bitmap>(std::move(form));
  if (bitmap->IsNull()) return nullptr;
  return static_cast<HBITMAP>(Handles().Add(std::move(bitmap)));
}

bool CFramesCutAhead::Damaged() const { return m_cutting->Damaged(); }

std::uint64_t FramesCutAheadBytes(const std::string& path) {
  using namespace platform::gdi;
  LONG width = 0, height = 0;
  if (GetBitmapFileDimensions(path.c_str(), &width, &height) == FALSE) return 0;
  const std::uint64_t picture = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
  const std::optional<FileHead> head = ReadFileHead(path.c_str());
  const std::optional<PngLayout> png = head ? CheckPngHeader(head->Span()) : std::nullopt;
  const std::unique_ptr<QFile> file = png && StreamsPngRows(*png) ? OpenRegularFile(path.c_str()) : nullptr;
  if (!file || !ChunksStreamInOrder(*file)) return picture + BitmapFileDecodingBytes(path.c_str());
  const std::size_t rowBytes = std::size_t{png->width} * (png->colorType == kPngRgba ? 4 : 3);
  const std::uint64_t bandRows = BandRows(rowBytes);
  const std::uint64_t bands = std::min<std::uint64_t>(kMostBands + 1, (png->height + bandRows - 1) / bandRows);
  // The bands held and the band being made, the raw rows inflated, kept and being inflated, the rows
  // being unfiltered, and a turned frame's row on each thread.
  const std::uint64_t threads = static_cast<std::uint64_t>(BitmapDecodeWorkers()) + 3;
  return head->fileSize + bands * bandRows * rowBytes + (2 * kMostRawBands + 1) * bandRows * (1 + rowBytes) +
         5 * rowBytes + threads * png->width * 4 + kInflateBytes;
}

void platform::testing::SetFrameCutBandRows(std::optional<std::size_t> rows) { platform::gdi::g_bandRows = rows; }
