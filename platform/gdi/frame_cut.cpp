// Cuts a frame out of a picture into fresh surface form: a frame as it is packed, its rows read
// straight into the canvas; a turned one, each row of its rectangle read and then laid down a column;
// then its transparency from the pixels laid.
#include "platform/gdi/frame_cut.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/frame_cut_rows.h"
#include "platform/gdi/internal/gdi_internal.h"

namespace platform::gdi {

PictureRowReader WholePictureRows(const PixelTarget& pixels) {
  return [&pixels](LONG y, LONG x, LONG count, std::uint32_t* out) {
    if (pixels.bitsPerPixel == 32) {
      // Premultiplied ARGB as it is, or an opaque picture's top byte made its alpha.
      const auto* from = reinterpret_cast<const std::uint32_t*>(pixels.Row(y)) + x;
      const std::uint32_t opaque = pixels.alpha ? 0u : 0xFF000000u;
      for (LONG i = 0; i < count; ++i) out[i] = from[i] | opaque;
      return;
    }
    for (LONG i = 0; i < count; ++i) out[i] = ReadPixel(pixels, x + i, y);
  };
}

bool CutFits(const FRAMECUT& cut, LONG pictureWidth, LONG pictureHeight) {
  if (cut.width <= 0 || cut.height <= 0 || cut.x < 0 || cut.y < 0 || cut.x > pictureWidth - cut.width ||
      cut.y > pictureHeight - cut.height) {
    return false;
  }
  // The frame's sides once turned back.
  const LONG frameWidth = cut.turnedClockwise ? cut.height : cut.width;
  const LONG frameHeight = cut.turnedClockwise ? cut.width : cut.height;
  return cut.canvasWidth <= kMaxBmpSide && cut.canvasHeight <= kMaxBmpSide && cut.placeX >= 0 && cut.placeY >= 0 &&
         cut.placeX <= cut.canvasWidth - frameWidth && cut.placeY <= cut.canvasHeight - frameHeight;
}

SurfaceForm FrameCanvas(const FRAMECUT& cut) { return AllocateSurfaceForm(cut.canvasWidth, cut.canvasHeight); }

void LayFrameRows(std::uint32_t* canvas, const FRAMECUT& cut, LONG fromRow, LONG toRow, const PictureRowReader& readRow) {
  const LONG first = std::max(fromRow, cut.y);
  const LONG end = std::min(toRow, cut.y + cut.height);
  const auto frameRow = [&](LONG y) {
    return canvas + static_cast<std::size_t>(cut.placeY + y) * cut.canvasWidth + cut.placeX;
  };
  if (!cut.turnedClockwise) {
    for (LONG y = first; y < end; ++y) readRow(y, cut.x, cut.width, frameRow(y - cut.y));
    return;
  }
  // Turned clockwise, the rectangle's row r is the frame's column r, its column c the frame's row
  // counted from the bottom.
  std::vector<std::uint32_t> line(static_cast<std::size_t>(cut.width));
  for (LONG y = first; y < end; ++y) {
    readRow(y, cut.x, cut.width, line.data());
    for (LONG c = 0; c < cut.width; ++c) frameRow(cut.width - 1 - c)[y - cut.y] = line[static_cast<std::size_t>(c)];
  }
}

bool FinishFrameCanvas(std::uint32_t* canvas, const FRAMECUT& cut) {
  const LONG frameWidth = cut.turnedClockwise ? cut.height : cut.width;
  const LONG frameHeight = cut.turnedClockwise ? cut.width : cut.height;
  std::uint32_t alphas = frameWidth == cut.canvasWidth && frameHeight == cut.canvasHeight ? 0xFFu : 0u;
  for (LONG y = 0; y < frameHeight && alphas != 0; ++y) {
    const std::uint32_t* row = canvas + static_cast<std::size_t>(cut.placeY + y) * cut.canvasWidth + cut.placeX;
    for (LONG x = 0; x < frameWidth; ++x) alphas &= row[x] >> 24;
  }
  if (alphas != 0xFFu) return true;
  for (std::size_t i = 0; i < static_cast<std::size_t>(cut.canvasWidth) * cut.canvasHeight; ++i) canvas[i] &= 0x00FFFFFFu;
  return false;
}

SurfaceForm CutFrameForm(const FRAMECUT& cut, const PictureRowReader& readRow) {
  SurfaceForm form = FrameCanvas(cut);
  if (!form.memory) return form;
  auto* canvas = reinterpret_cast<std::uint32_t*>(form.memory.WritableBits());
  LayFrameRows(canvas, cut, cut.y, cut.y + cut.height, readRow);
  form.alpha = FinishFrameCanvas(canvas, cut);
  return form;
}

}  // namespace platform::gdi

HBITMAP CutFrameBitmap(HBITMAP picture, const FRAMECUT& cut) {
  using namespace platform::gdi;
  const Bitmap* source = Handles().FindBitmap(picture);
  if (source == nullptr) return nullptr;
  const PixelTarget pixels = source->Pixels();
  if (!CutFits(cut, pixels.width, pixels.height)) return nullptr;
  platform::SurfaceForm form = CutFrameForm(cut, WholePictureRows(pixels));
  if (!form.memory) return nullptr;
  auto bitmap = std::make_unique<Bitmap>(std::move(form));
  if (bitmap->IsNull()) return nullptr;
  return static_cast<HBITMAP>(Handles().Add(std::move(bitmap)));
}
