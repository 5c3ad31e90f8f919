// Decoding a set of BMP and PNG files ahead, on worker threads, while the caller turns them into surfaces one
// after the other. LoadImageA of a file of the set then takes the picture decoded ahead instead of
// reading the file again; what it returns, and when it fails, is what reading the file then would give.
// A worker also lays the picture out as a 32-bit surface holds it, so that a whole copy of the bitmap
// into such a surface shares that memory instead of writing its own (pixel_memory.h).
// Pictures decoded and not yet taken are at most one per worker: memory grows with the workers, not
// with the number of files. Files are taken in the order given; one passed over is dropped; one that no
// worker has started yet is decoded by the caller, laid out as a worker lays it out. A set of less than
// 8 MB in all (a PNG counted by its picture at 32 bits, as it is compressed) is not decoded ahead:
// handing such small files over costs more than decoding them.
// GUI thread only (the workers decode, nothing else); one set at a time.
#pragma once

#include <string>
#include <vector>

// Starts decoding these files, in this order. A set still running is ended first. `offTheCaller`: every
// file goes to a worker, however small the set, so that the caller never waits for a decode that it
// asks for only once BitmapDecodedAhead says it is ready.
void BeginBitmapDecodeAhead(const std::vector<std::string>& paths, bool offTheCaller = false);
// Whether LoadImageA of this file would take its picture now, without waiting for a worker or
// decoding it itself: the file is decoded, or it is not one of the set's files still to be taken.
bool BitmapDecodedAhead(const std::string& path);
// Stops the workers and drops every picture not taken.
void EndBitmapDecodeAhead();
// How many workers decode a set: 0 (the default) one per core this process may run on.
void SetBitmapDecodeWorkers(int workers);
// The number of workers a set gets now.
int BitmapDecodeWorkers();

// Decodes ahead for as long as it lives.
class CBitmapDecodeAhead {
 public:
  explicit CBitmapDecodeAhead(const std::vector<std::string>& paths) { BeginBitmapDecodeAhead(paths); }
  ~CBitmapDecodeAhead() { EndBitmapDecodeAhead(); }
  CBitmapDecodeAhead(const CBitmapDecodeAhead&) = delete;
  CBitmapDecodeAhead& operator=(const CBitmapDecodeAhead&) = delete;
};
