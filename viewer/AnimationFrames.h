// CAnimationFrames: the frames of animated files read for the rows of a set, one after the other. The
// file read last stays open, so that its rows in order each decode one frame; a row of another file,
// or of an earlier frame, opens its file again. Closed explicitly once the set is loaded.
#pragma once

#include <string>

#include "platform/gdi/animation_file.h"
#include "platform/gdi/gdi.h"

class CAnimationFrames {
 public:
  CAnimationFrames() = default;
  CAnimationFrames(const CAnimationFrames&) = delete;
  CAnimationFrames& operator=(const CAnimationFrames&) = delete;

  // Frame `frame` (from 0) of the file as a new bitmap of its canvas, and how long it shows; null
  // when the file or that frame cannot be read.
  HBITMAP Read(const std::string& path, LONG frame, UINT* milliseconds);
  // The open file closed; the bitmaps read stay. A second run does nothing.
  void Close();

 private:
  HANIMATION m_file = nullptr;  // owned
  std::string m_path;
  LONG m_next = 0;  // the frame the next read gives
};

// Whether an animated file whose frames cannot all be read shows its default picture instead (an
// animated PNG) rather than the frames before the damage (a GIF or WebP file).
bool ShowsDefaultPictureWhenDamaged(const std::string& path);
