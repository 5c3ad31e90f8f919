// The set decoded ahead: its files in order, a window of at most one picture per worker between the
// file taken next and the last one handed to a worker, and the workers themselves. A file that no
// worker has started when it is asked for is decoded by the caller itself.
#include "platform/gdi/decode_ahead.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/gdi/internal/decode_ahead_internal.h"
#include "platform/gdi/internal/file_head.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "platform/gdi/internal/png_header.h"

namespace platform::gdi {
namespace {

int g_workers = 0;
// Below this many bytes of files in all, a set is not decoded ahead (100 files of 64 x 64 are 1.2 MB).
constexpr std::uint64_t kSmallSetBytes = std::uint64_t{8} << 20;
std::uint64_t g_smallSetBytes = kSmallSetBytes;

class DecodeAhead {
 public:
  DecodeAhead(const std::vector<std::string>& paths, int workers) : m_window(static_cast<std::size_t>(workers)) {
    for (const std::string& path : paths) m_files.push_back({path, {}, false});
    // Without a thread (the system refuses more) the files go to the workers there are, or to the caller.
    try {
      for (int i = 0; i < workers; ++i) m_workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
    }
  }

  ~DecodeAhead() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_workToDo.notify_all();
    for (std::thread& worker : m_workers) worker.join();
  }

  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  void WaitForWorkers() {
    std::unique_lock lock(m_mutex);
    const std::size_t end = std::min(m_files.size(), m_taken + m_window);
    m_decoded.wait(lock, [&] {
      for (std::size_t i = m_taken; i < end; ++i) {
        if (!m_files[i].decoded) return false;
      }
      return true;
    });
  }

  bool Decoded(const std::string& path) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_files.begin() + static_cast<std::ptrdiff_t>(m_taken), m_files.end(),
                                    [&path](const File& file) { return file.path == path; });
    return found == m_files.end() || found->decoded || m_workers.empty();
  }

  std::optional<DecodedFile> Take(const char* path) {
    std::unique_lock lock(m_mutex);
    const auto found = std::find_if(m_files.begin() + static_cast<std::ptrdiff_t>(m_taken), m_files.end(),
                                    [path](const File& file) { return file.path == path; });
    if (found == m_files.end()) return std::nullopt;
    const auto index = static_cast<std::size_t>(found - m_files.begin());
    // Files passed over are dropped.
    for (std::size_t i = m_taken; i < index; ++i) m_files[i].bitmap = {};
    if (index >= m_next) {
      // No worker has started it: waiting for one to be scheduled would only be slower than decoding
      // it here, and the files passed over need no worker either. It is decoded as a worker does, so
      // that the surface it goes into shares its memory instead of holding a second picture.
      m_next = index + 1;
      m_taken = index + 1;
      lock.unlock();
      m_workToDo.notify_all();
      return Decode(path);
    }
    m_taken = index;
    m_decoded.wait(lock, [&] { return m_files[index].decoded; });
    DecodedFile decoded = std::move(m_files[index].bitmap);
    m_taken = index + 1;
    lock.unlock();
    m_workToDo.notify_one();  // the window moved on by one file
    return decoded;
  }

 private:
  struct File {
    std::string path;
    DecodedFile bitmap;
    bool decoded;
  };

  // The bitmap, not yet a handle, with its picture in surface form: a 32-bit picture is decoded
  // straight into it, any other is copied into it. Without memory for that copy it stays as decoded.
  static DecodedFile Decode(const char* path) {
    SurfaceForm form;
    DecodedFile decoded;
    QImage picture = DecodeBitmapFile(path, &form, &decoded.refusal);
    if (form.memory) {
      decoded.bitmap = std::make_unique<Bitmap>(std::move(form));
      return decoded;
    }
    decoded.bitmap = std::make_unique<Bitmap>(std::move(picture));
    if (decoded.bitmap->IsNull()) return decoded;
    SurfaceForm copied = SurfaceFormOf(decoded.bitmap->Pixels());
    if (copied.memory) decoded.bitmap = std::make_unique<Bitmap>(std::move(copied));
    return decoded;
  }

  void Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_workToDo.wait(lock, [this] { return m_stopping || (m_next < m_files.size() && m_next < m_taken + m_window); });
      if (m_stopping) return;
      const std::size_t index = m_next++;
      const std::string path = m_files[index].path;
      lock.unlock();
      DecodedFile bitmap = Decode(path.c_str());
      lock.lock();
      // A file passed over while it decoded keeps nothing.
      if (index >= m_taken) m_files[index].bitmap = std::move(bitmap);
      m_files[index].decoded = true;
      m_decoded.notify_one();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_workToDo;  // a file may be handed to a worker, or the workers are to stop
  std::condition_variable m_decoded;   // a worker finished a file (only the caller waits for that)
  std::vector<File> m_files;
  const std::size_t m_window;
  std::size_t m_next = 0;   // the next file a worker decodes
  std::size_t m_taken = 0;  // files before this one are taken or dropped
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};

// What decoding a file costs, in bytes: a BMP's file size, a PNG's picture at 32 bits (its file is
// compressed, and inflating it is the work).
std::uint64_t DecodingBytes(const std::string& path) {
  const std::optional<FileHead> head = ReadFileHead(path.c_str());
  if (!head) return 0;
  if (const std::optional<PngLayout> png = CheckPngHeader(head->Span())) {
    return std::uint64_t{png->width} * png->height * 4;
  }
  return head->fileSize;
}

std::unique_ptr<DecodeAhead>& Current() {
  static std::unique_ptr<DecodeAhead> current;
  return current;
}

}  // namespace

std::uint64_t SmallSetBytes() { return g_smallSetBytes; }

std::optional<DecodedFile> TakeDecodedAhead(const char* path) {
  if (!Current() || path == nullptr) return std::nullopt;
  return Current()->Take(path);
}

}  // namespace platform::gdi

void BeginBitmapDecodeAhead(const std::vector<std::string>& paths, bool offTheCaller) {
  EndBitmapDecodeAhead();
  // A small set decodes faster on the caller than the hand-over to workers costs.
  std::uint64_t bytes = 0;
  for (const std::string& path : paths) bytes += platform::gdi::DecodingBytes(path);
  if (bytes < platform::gdi::SmallSetBytes() && !offTheCaller) return;
  const int workers = std::min(BitmapDecodeWorkers(), static_cast<int>(paths.size()));
  platform::gdi::Current() = std::make_unique<platform::gdi::DecodeAhead>(paths, workers);
}

bool BitmapDecodedAhead(const std::string& path) {
  return !platform::gdi::Current() || platform::gdi::Current()->Decoded(path);
}

void EndBitmapDecodeAhead() {
  if (!platform::gdi::Current()) return;
  platform::gdi::Current().reset();
  // Pictures a worker decoded were allocated in its own arena, and the surfaces they replaced went back
  // to theirs when freed; each arena keeps such memory for itself, so that after many reloads the
  // process held about twice its set. Given back to the system once the set is in.
  malloc_trim(0);
}

void SetBitmapDecodeWorkers(int workers) { platform::gdi::g_workers = std::max(0, workers); }

int BitmapDecodeWorkers() {
  if (platform::gdi::g_workers > 0) return platform::gdi::g_workers;
  // The cores this process may run on, which a container or taskset may make fewer than the machine's.
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void platform::testing::SetSmallBitmapSetBytes(std::optional<std::uint64_t> bytes) {
  platform::gdi::g_smallSetBytes = bytes.value_or(platform::gdi::kSmallSetBytes);
}

void platform::testing::WaitForBitmapDecodeAhead() {
  if (platform::gdi::Current()) platform::gdi::Current()->WaitForWorkers();
}
