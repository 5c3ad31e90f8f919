// The frames of a file of frames decoded ahead: a window of frames from the one taken next, each
// found, decoded and composed by whichever worker is free, composed strictly in order by one worker at
// a time; see animation_ahead.h.
#include "platform/gdi/internal/animation_ahead.h"

#include <malloc.h>

#include <algorithm>
#include <system_error>

#include "platform/gdi/decode_ahead.h"
#include "platform/gdi/internal/decode_ahead_internal.h"

namespace platform::gdi {

unsigned AnimationFramesAhead(unsigned frames) {
  return std::min(frames, static_cast<unsigned>(BitmapDecodeWorkers()) + 1);
}

AnimationDecodeAhead::AnimationDecodeAhead(std::unique_ptr<AnimationDecoder> decoder, unsigned frameLimit)
    : m_decoder(std::move(decoder)), m_frameLimit(frameLimit) {}

AnimationDecodeAhead::~AnimationDecodeAhead() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_workToDo.notify_all();
  for (std::thread& worker : m_workers) worker.join();
  // Frames composed on a worker came from its own arena, which keeps them once freed (decode_ahead.h).
  if (!m_workers.empty()) malloc_trim(0);
}

std::optional<AnimationFrame> AnimationDecodeAhead::Take(std::string& reason) {
  if (!m_started) Start();
  if (m_workers.empty()) return DecodeHere(reason);
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] {
    return m_taken >= m_frameLimit || (m_frames.empty() ? m_ended : m_frames.front().composed || m_ended);
  });
  // At the limit, or past a frame that composed to nothing.
  if (m_frames.empty() || !m_frames.front().composed) return std::nullopt;
  Frame taken = std::move(m_frames.front());
  m_frames.pop_front();
  ++m_taken;
  lock.unlock();
  m_workToDo.notify_one();  // the window moved on by one frame
  reason = std::move(taken.reason);
  return std::move(taken.frame);
}

void AnimationDecodeAhead::WaitForWorkers() {
  if (m_workers.empty()) return;  // not started, or decoded on the caller
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return m_busy == 0 && !CanFind() && !CanCompose(); });
}

void AnimationDecodeAhead::Start() {
  m_started = true;
  const unsigned frames = std::min(Headers().frames, m_frameLimit);
  const std::uint64_t bytes = std::uint64_t(Headers().width) * std::uint64_t(Headers().height) * 4 * frames;
  // Like a small set of files, a small animation decodes faster here than the hand-over costs.
  if (bytes < SmallSetBytes()) return;
  const int workers = m_decoder->PartsDecodeApart() ? std::min(BitmapDecodeWorkers(), static_cast<int>(frames)) : 1;
  m_window = static_cast<std::size_t>(workers) + 1;
  m_composeThreads = workers;
  if (workers > 1) m_decoder->ShareComposing(this);
  // Without a thread (the system refuses more) the frames go to the workers there are, or to the caller.
  try {
    for (int i = 0; i < workers; ++i) m_workers.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
  }
}

std::optional<AnimationFrame> AnimationDecodeAhead::DecodeHere(std::string& reason) {
  if (m_ended || m_taken >= m_frameLimit) return std::nullopt;
  std::optional<AnimationFrame> frame;
  if (const std::unique_ptr<FramePart> part = m_decoder->NextPart(reason)) {
    part->Decode(m_stopping);
    frame = m_decoder->Compose(*part, reason);
  }
  if (frame) {
    ++m_taken;
  } else {
    m_ended = true;
  }
  return frame;
}

bool AnimationDecodeAhead::CanFind() const {
  return !m_partsEnded && !m_ended && Found() < m_frameLimit && Found() < m_taken + m_window;
}

bool AnimationDecodeAhead::CanCompose() const {
  return !m_composing && !m_ended && m_composed < Found() && m_frames[m_composed - m_taken].decoded;
}

void AnimationDecodeAhead::Work() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_workToDo.wait(lock, [this] { return m_stopping || CanHelp() || CanCompose() || CanFind(); });
    if (m_stopping) return;
    // The frame being composed holds up every other.
    if (CanHelp()) {
      DoShare(lock);
      continue;
    }
    ++m_busy;
    if (CanCompose()) {
      ComposeInOrder(lock);
    } else {
      // Found in order, under the lock; decoded beside the other workers.
      const std::size_t index = Found();
      std::string reason;
      std::unique_ptr<FramePart> part = m_decoder->NextPart(reason);
      FramePart* decoding = part.get();
      m_frames.push_back({std::move(part), decoding == nullptr, false, std::nullopt, std::move(reason)});
      if (decoding == nullptr) {
        m_partsEnded = true;
      } else {
        lock.unlock();
        decoding->Decode(m_stopping);
        lock.lock();
        m_frames[index - m_taken].decoded = true;
      }
    }
    --m_busy;
    m_changed.notify_all();
  }
}

void AnimationDecodeAhead::ComposeInOrder(std::unique_lock<std::mutex>& lock) {
  m_composing = true;
  while (!m_stopping && !m_ended && m_composed < Found() && m_frames[m_composed - m_taken].decoded) {
    const std::size_t index = m_composed;
    FramePart* part = m_frames[index - m_taken].part.get();
    std::optional<AnimationFrame> frame;
    std::string reason;
    if (part != nullptr) {
      lock.unlock();
      frame = m_decoder->Compose(*part, reason);
      lock.lock();
    }
    // Not taken while it composed: only composed frames are. Its part goes with it, off this worker.
    Frame& composed = m_frames[index - m_taken];
    if (part != nullptr) composed.reason = std::move(reason);
    composed.frame = std::move(frame);
    composed.composed = true;
    m_ended = !composed.frame;
    ++m_composed;
    m_changed.notify_all();
  }
  m_composing = false;
}

void AnimationDecodeAhead::ForEach(int count, const std::function<void(int)>& work) {
  std::unique_lock lock(m_mutex);
  m_shares = {&work, count, 0, 0};
  lock.unlock();
  for (int i = 1; i < count; ++i) m_workToDo.notify_one();
  lock.lock();
  // What no worker took is done here, so that stopping never waits for a share.
  while (CanHelp()) DoShare(lock);
  m_sharesDone.wait(lock, [this] { return m_shares.done == m_shares.count; });
  m_shares = {};
}

void AnimationDecodeAhead::DoShare(std::unique_lock<std::mutex>& lock) {
  const int share = m_shares.next++;
  const std::function<void(int)>& work = *m_shares.work;
  lock.unlock();
  work(share);
  lock.lock();
  if (++m_shares.done == m_shares.count) m_sharesDone.notify_one();
}

}  // namespace platform::gdi
