// An atlas's frames cut out of its one picture on worker threads while the picture decodes, and handed
// out as the caller asks for them. An 8-bit RGB or RGBA PNG without interlacing (what packers write)
// decodes in bands of rows, streaming, on one worker; the other workers lay each band's rows into the
// frames it crosses as soon as it is made, and a band goes as soon as every frame it crosses has it, so
// that the whole picture is never held, only a few bands. Any other picture decodes whole when it is
// read, as LoadImageA decodes it, and its frames are cut on the workers too. Each frame is exactly what
// CutFrameBitmap of the whole picture gives. Frames cut or being cut and not yet taken are held: they
// are the frames themselves.
// GUI thread only (the workers decode and cut, nothing else).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/frame_cut.h"

class CFramesCutAhead {
 public:
  // Reads the picture at `path` for these cuts, and checks what can be checked before it decodes: the
  // file, its header and, for a picture decoded in bands, its chunks and their checksums.
  CFramesCutAhead(const std::string& path, std::vector<FRAMECUT> cuts);
  // Stops the workers, waiting for them, and drops every frame not taken.
  ~CFramesCutAhead();
  CFramesCutAhead(const CFramesCutAhead&) = delete;
  CFramesCutAhead& operator=(const CFramesCutAhead&) = delete;

  // False when the picture is missing, its file can't be read or is no picture LoadImageA takes, as
  // far as reading it checked: no frame will be cut.
  bool Readable() const;
  // The workers begin: the picture decodes and the frames are cut. Taking a frame begins them too.
  void Start();
  // Cut `index`'s frame, waiting for it (or cutting it here when no worker has begun it), as a new
  // bitmap; null when it can't be cut (as CutFrameBitmap refuses it, no memory, or the picture turned
  // out damaged above the frame's last row) or was taken before.
  HBITMAP Take(std::size_t index);
  // Whether the picture turned out damaged while it decoded.
  bool Damaged() const;

 private:
  class Cutting;
  std::unique_ptr<Cutting> m_cutting;
};

// What cutting frames out of the picture at `path` holds at most besides the frames, from its headers
// and its chunks' heads alone: for a picture decoded in bands its file, the most bands held at once and
// the inflate's own; for any other, the whole picture at 32 bits per pixel and what decoding it holds
// beside that.
std::uint64_t FramesCutAheadBytes(const std::string& path);
