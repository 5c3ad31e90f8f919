// The export handed to one worker: the calling thread composes each frame's canvas and queues it,
// hearing `progress` whenever it waits; the worker adds the queued canvases to the writer, then on the
// caller's word finishes or cancels it. Progress, a cancel and a failure pass through atomics; the
// queue and the worker's reason are kept under its mutex.
#include "viewer/PlayListExportOnWorker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

constexpr std::size_t kQueuedCanvases = 2;
// How long the calling thread waits for the worker before it hears `progress` again.
constexpr std::chrono::milliseconds kPumpInterval{10};

enum class Ending { Undecided, Finish, Cancel };

struct Frame {
  std::vector<BYTE> pixels;
  UINT milliseconds = 0;
};

struct Handover {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Frame> queue;
  Ending ending = Ending::Undecided;
  std::atomic<UINT> encoded{0};
  std::atomic<bool> failed{false};
  std::atomic<bool> done{false};
  std::string reason;
  BOOL finished = FALSE;
  ANIMATIONEXPORTRESULT result;
};

// The worker: encodes what is queued until the caller decides, then finishes or cancels.
void Encode(HANIMATIONEXPORT exporter, LONG stride, UINT total, Handover& handover) {
  std::string reason;
  bool ok = true;
  for (UINT i = 0; ok && i < total; ++i) {
    Frame frame;
    {
      std::unique_lock lock(handover.mutex);
      handover.changed.wait(lock, [&] { return !handover.queue.empty() || handover.ending == Ending::Cancel; });
      if (handover.queue.empty()) break;
      frame = std::move(handover.queue.front());
      handover.queue.pop_front();
    }
    handover.changed.notify_all();
    ok = AddAnimationExportFrame(exporter, frame.pixels.data(), stride, frame.milliseconds, &reason) == TRUE;
    if (ok) handover.encoded.fetch_add(1);
  }
  if (!ok) handover.failed.store(true);
  Ending ending = Ending::Cancel;
  if (ok) {
    std::unique_lock lock(handover.mutex);
    handover.changed.wait(lock, [&] { return handover.ending != Ending::Undecided; });
    ending = handover.ending;
  }
  ANIMATIONEXPORTRESULT result;
  BOOL finished = FALSE;
  if (ending == Ending::Finish) {
    finished = FinishAnimationExport(exporter, &result, &reason);
  } else {
    CancelAnimationExport(exporter);
  }
  {
    std::lock_guard lock(handover.mutex);
    handover.reason = std::move(reason);
    handover.finished = finished;
    handover.result = std::move(result);
  }
  handover.done.store(true);
  handover.changed.notify_all();
}

}  // namespace

BOOL ExportPlayListOnWorker(const CAnimationState& view, const PlayListExportOptions& options, LPCSTR path,
                            ANIMATIONEXPORTRESULT* result, std::string* reason, const ExportProgress& progress) {
  PlayListExportPlan plan;
  HANIMATIONEXPORT exporter = BeginPlayListExport(view, options, path, &plan, reason);
  if (exporter == nullptr) return FALSE;
  const UINT total = static_cast<UINT>(plan.rows.size());
  Handover handover;
  std::thread worker(Encode, exporter, plan.writing.width * 4, total, std::ref(handover));

  bool cancelled = false;
  const auto hear = [&] {
    if (progress && !progress(handover.encoded.load(), total)) cancelled = true;
  };
  const auto stopping = [&] { return cancelled || handover.failed.load(); };
  // Hears `progress` until `ready` holds or the export is stopping, waiting a little between.
  const auto hearUntil = [&](const auto& ready) {
    for (;;) {
      hear();
      if (stopping()) return;
      std::unique_lock lock(handover.mutex);
      if (handover.changed.wait_for(lock, kPumpInterval, ready)) return;
    }
  };

  for (const LONG row : plan.rows) {
    Frame frame;
    ComposeExportedFrame(view, options, plan, row, frame.pixels);
    frame.milliseconds = ExportedFrameMilliseconds(view, row);
    hearUntil([&] { return handover.queue.size() < kQueuedCanvases || handover.failed.load(); });
    if (stopping()) break;
    {
      std::lock_guard lock(handover.mutex);
      handover.queue.push_back(std::move(frame));
    }
    handover.changed.notify_all();
  }
  // Heard once more after the last frame is encoded: a cancel pressed meanwhile still counts.
  hearUntil([&] { return handover.encoded.load() == total || handover.failed.load(); });
  if (!stopping()) hear();
  const bool stopped = stopping();
  {
    std::lock_guard lock(handover.mutex);
    handover.ending = stopped ? Ending::Cancel : Ending::Finish;
  }
  handover.changed.notify_all();
  // The finish is not cancelled: the window goes on answering until it is done.
  for (;;) {
    if (progress) progress(handover.encoded.load(), total);
    std::unique_lock lock(handover.mutex);
    if (handover.changed.wait_for(lock, kPumpInterval, [&] { return handover.done.load(); })) break;
  }
  worker.join();

  if (stopped && !handover.failed.load()) {
    reason->clear();
    return FALSE;
  }
  *reason = handover.reason;
  if (handover.finished == TRUE) *result = handover.result;
  return handover.finished;
}
