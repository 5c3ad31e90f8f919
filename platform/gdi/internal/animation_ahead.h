// Inside the drawing services only: the frames of one file of frames decoded ahead on worker threads
// while the caller takes them one after the other. Workers find the frames' parts in order, decode
// the parts several at once where the decoder says they are worth it (a GIF's LZW streams) and compose
// them in frame order, whichever worker is free; the caller mostly takes a frame that is ready. Idle
// workers help the one composing with its frame's bands of rows (ComposeHelpers).
// Frames found and not yet taken are at most one per worker and one more: memory grows with the
// workers, not with the frames. An animation whose frames come to less than a small set of files
// (decode_ahead.h) is decoded by the caller, through the same steps. Nothing starts before the first
// frame is asked for; ending it stops the workers, which give up the part they decode, and joins them.
// One caller thread.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/internal/animation_decoder.h"

namespace platform::gdi {

// Frames found and not yet taken at most, for an animation of `frames` frames: one per worker and the
// one being composed.
unsigned AnimationFramesAhead(unsigned frames);

class AnimationDecodeAhead final : private ComposeHelpers {
 public:
  // Decodes at most `frameLimit` frames.
  AnimationDecodeAhead(std::unique_ptr<AnimationDecoder> decoder, unsigned frameLimit);
  ~AnimationDecodeAhead();
  AnimationDecodeAhead(const AnimationDecodeAhead&) = delete;
  AnimationDecodeAhead& operator=(const AnimationDecodeAhead&) = delete;

  const AnimationHeaders& Headers() const { return m_decoder->Headers(); }
  // The next frame, as AnimationDecoder::Compose gives it, waiting for it if need be. Nothing after
  // the frame limit, or after a frame that gave nothing.
  std::optional<AnimationFrame> Take(std::string& reason);
  // Waits until the workers have done all they may do before the next frame is taken.
  void WaitForWorkers();

 private:
  struct Frame {
    std::unique_ptr<FramePart> part;  // null where the parts ended, `reason` saying why
    bool decoded = false;
    bool composed = false;
    std::optional<AnimationFrame> frame;
    std::string reason;
  };

  // A frame's work shared out: the next share handed out, and how many are done.
  struct Shares {
    const std::function<void(int)>* work = nullptr;
    int count = 0;
    int next = 0;
    int done = 0;
  };

  int Threads() const override { return m_composeThreads; }
  void ForEach(int count, const std::function<void(int)>& work) override;
  void DoShare(std::unique_lock<std::mutex>& lock);
  void Start();
  std::optional<AnimationFrame> DecodeHere(std::string& reason);
  void Work();
  void ComposeInOrder(std::unique_lock<std::mutex>& lock);
  std::size_t Found() const { return m_taken + m_frames.size(); }
  bool CanFind() const;
  bool CanCompose() const;
  bool CanHelp() const { return m_shares.next < m_shares.count; }

  const std::unique_ptr<AnimationDecoder> m_decoder;
  const unsigned m_frameLimit;
  bool m_started = false;
  std::mutex m_mutex;
  std::condition_variable m_workToDo;  // a frame may be found or composed or helped, or the workers are to stop
  std::condition_variable m_changed;   // a frame was composed or a worker went idle
  std::condition_variable m_sharesDone;
  Shares m_shares;                     // of the frame being composed, while it is
  int m_composeThreads = 1;
  std::deque<Frame> m_frames;          // found and not yet taken, in order from m_taken
  std::size_t m_window = 1;
  std::size_t m_taken = 0;
  std::size_t m_composed = 0;  // frames before this one are composed
  bool m_partsEnded = false;
  bool m_ended = false;        // a frame composed to nothing: nothing more is found or composed
  bool m_composing = false;    // a worker composes: the others leave it to it
  int m_busy = 0;              // workers not waiting for work
  std::atomic<bool> m_stopping = false;
  std::vector<std::thread> m_workers;
};

}  // namespace platform::gdi
