// CFrameSourceReader: the files behind the rows of a set that are parts of a file, read as the rows
// load one after the other. The animated file read last stays open, so that its rows in order each
// decode one frame (a row of another file, or of an earlier frame, opens its file again); the picture
// read last (a sheet's) stays, so that each of its cells is cut from the one decoded picture. Closed
// explicitly once the set is loaded.
#pragma once

#include <string>

#include "platform/gdi/animation_file.h"
#include "platform/gdi/gdi.h"

class CFrameSourceReader {
 public:
  CFrameSourceReader() = default;
  CFrameSourceReader(const CFrameSourceReader&) = delete;
  CFrameSourceReader& operator=(const CFrameSourceReader&) = delete;

  // Frame `frame` (from 0) of the file as a new bitmap of its canvas, and how long it shows; null
  // when the file or that frame cannot be read.
  HBITMAP Read(const std::string& path, LONG frame, UINT* milliseconds);
  // The file's picture as LoadImageA reads it, kept for the next call with the same path and owned
  // here; null when it cannot be read.
  HBITMAP Picture(const std::string& path);
  // The open file closed and the kept picture let go; the bitmaps read stay. A second run does nothing.
  void Close();

 private:
  HANIMATION m_file = nullptr;  // owned
  std::string m_path;
  LONG m_next = 0;  // the frame the next read gives
  HBITMAP m_picture = nullptr;  // owned
  std::string m_picturePath;
};

// Whether an animated file whose frames cannot all be read shows its default picture instead (an
// animated PNG) rather than the frames before the damage (a GIF or WebP file).
bool ShowsDefaultPictureWhenDamaged(const std::string& path);
