// Inside the drawing services only: the picture of an 8-bit RGB or RGBA PNG file without interlacing,
// its file read whole, made a few rows at a time: the picture data inflated by ISA-L's streaming inflate
// only as far as the rows asked for, each row's filter undone (png_rows.h). The whole picture is never
// held, only the file and the rows the caller keeps. Plain C++ but for the file's bytes. Its two steps
// may run on two threads at once, one after the other's rows, each step on one thread at a time.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QByteArray>
#include <QIODevice>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/internal/png_header.h"
#include "platform/gdi/internal/png_rows.h"

struct inflate_state;  // ISA-L's

namespace platform::gdi {

// Whether a PNG of this layout is one that PngRowStream makes: 8-bit RGB or RGBA, no interlacing,
// within the loader's sides.
bool StreamsPngRows(const PngLayout& layout);

// Whether the chunks of the PNG file in `device` are in the order PictureStream (png_quick_decode.h)
// takes, judged by their heads alone, each read and the rest passed over: a budget counts a file's
// picture by this before anything of it is held. The device is back at its start afterwards.
bool ChunksStreamInOrder(QIODevice& device);

class PngRowStream {
 public:
  // The stream of `file`, a PNG file read whole whose header gives `layout` (StreamsPngRows); nothing
  // when its chunks are not all whole, their checksums right and in the order the quick decode takes
  // (PictureStream), or there is no memory for the inflate.
  static std::unique_ptr<PngRowStream> Open(QByteArray file, const PngLayout& layout);
  ~PngRowStream();
  PngRowStream(const PngRowStream&) = delete;
  PngRowStream& operator=(const PngRowStream&) = delete;

  std::size_t Width() const { return m_width; }
  std::size_t Height() const { return m_height; }
  int Channels() const { return m_channels; }
  // The bytes of a row made: width * channels, unfiltered, RGB or RGBA as the file has them.
  std::size_t RowBytes() const { return m_width * static_cast<std::size_t>(m_channels); }

  // The bytes of a raw row: its filter type, then RowBytes().
  std::size_t RawRowBytes() const { return 1 + RowBytes(); }

  // The first step: the next `count` raw rows inflated into `raw` (count * RawRowBytes()). False when
  // the picture is damaged there, or before: its data ends early or is no valid stream, or after the
  // last row the stream does not end with its checksum. Nothing more is inflated after that.
  bool Inflate(std::uint8_t* raw, std::size_t count);
  // The second: the next `count` raw rows, as Inflate made them, unfiltered one after another into
  // `rows` (count * RowBytes()). False when a row's filter type is none of the format's, or before.
  bool Unfilter(const std::uint8_t* raw, std::size_t count, std::uint8_t* rows);

 private:
  PngRowStream(QByteArray file, std::span<const std::uint8_t> data, const PngLayout& layout);
  // Inflates exactly `bytes` into `raw`: false when the stream ends before, or is no valid stream.
  bool InflateBytes(std::uint8_t* raw, std::size_t bytes);
  // Whether the stream ends here, its checksum right, with no data after it.
  bool EndsHere();
  void FeedInput();

  QByteArray m_file;
  std::span<const std::uint8_t> m_data;  // the picture data, inside m_file
  std::size_t m_width;
  std::size_t m_height;
  int m_channels;
  // The first step's.
  std::size_t m_inflated = 0;
  bool m_inflateFailed = false;
  std::unique_ptr<inflate_state> m_inflate;
  // The second's.
  std::size_t m_unfiltered = 0;
  bool m_unfilterFailed = false;
  PngRowUnfilter m_unfilter;
};

}  // namespace platform::gdi
