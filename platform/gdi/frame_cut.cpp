// Cuts a frame out of a bitmap's picture into fresh surface form: a frame as it is packed row by row,
// a turned one, which reads its rectangle down the columns, one pixel at a time.
#include "platform/gdi/frame_cut.h"

#include <cstdint>
#include <memory>

#include "platform/gdi/internal/bmp_header.h"
#include "platform/gdi/internal/gdi_internal.h"
#include "platform/gdi/internal/pixel_memory.h"

namespace platform::gdi {
namespace {

// A pixel as premultiplied ARGB, alpha 255 where the picture has none.
std::uint32_t ArgbAt(const PixelTarget& picture, int x, int y) {
  if (picture.bitsPerPixel == 32 && picture.alpha) return reinterpret_cast<const std::uint32_t*>(picture.Row(y))[x];
  return ReadPixel(picture, x, y);
}

}  // namespace
}  // namespace platform::gdi

HBITMAP CutFrameBitmap(HBITMAP picture, const FRAMECUT& cut) {
  using namespace platform::gdi;
  const Bitmap* source = Handles().FindBitmap(picture);
  if (source == nullptr || cut.width <= 0 || cut.height <= 0) return nullptr;
  const PixelTarget pixels = source->Pixels();
  if (!pixels.Contains(cut.x, cut.y) || !pixels.Contains(cut.x + cut.width - 1, cut.y + cut.height - 1)) return nullptr;
  // The frame's sides once turned back.
  const LONG frameWidth = cut.turnedClockwise ? cut.height : cut.width;
  const LONG frameHeight = cut.turnedClockwise ? cut.width : cut.height;
  if (cut.canvasWidth > kMaxBmpSide || cut.canvasHeight > kMaxBmpSide || cut.placeX < 0 || cut.placeY < 0 ||
      cut.placeX + frameWidth > cut.canvasWidth || cut.placeY + frameHeight > cut.canvasHeight) {
    return nullptr;
  }

  platform::SurfaceForm form = platform::AllocateSurfaceForm(cut.canvasWidth, cut.canvasHeight);
  if (!form.memory) return nullptr;
  auto* canvas = reinterpret_cast<std::uint32_t*>(form.memory.WritableBits());
  std::uint32_t alphas = frameWidth == cut.canvasWidth && frameHeight == cut.canvasHeight ? 0xFFu : 0u;
  const bool rowsAsTheyAre = !cut.turnedClockwise && pixels.bitsPerPixel == 32;
  for (LONG y = 0; y < frameHeight; ++y) {
    std::uint32_t* row = canvas + static_cast<std::size_t>(cut.placeY + y) * cut.canvasWidth + cut.placeX;
    if (rowsAsTheyAre) {
      // The common frame: its rows copied whole, an opaque picture's top byte made its alpha.
      const auto* from = reinterpret_cast<const std::uint32_t*>(pixels.Row(cut.y + y)) + cut.x;
      const std::uint32_t opaque = pixels.alpha ? 0u : 0xFF000000u;
      for (LONG x = 0; x < frameWidth; ++x) {
        row[x] = from[x] | opaque;
        alphas &= row[x] >> 24;
      }
      continue;
    }
    for (LONG x = 0; x < frameWidth; ++x) {
      // Turned clockwise, the frame's column x is the rectangle's row x, its row y the rectangle's
      // column counted from the right.
      const std::uint32_t pixel = cut.turnedClockwise ? ArgbAt(pixels, cut.x + cut.width - 1 - y, cut.y + x)
                                                      : ArgbAt(pixels, cut.x + x, cut.y + y);
      alphas &= pixel >> 24;
      row[x] = pixel;
    }
  }
  form.alpha = alphas != 0xFFu;
  if (!form.alpha) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(cut.canvasWidth) * cut.canvasHeight; ++i) canvas[i] &= 0x00FFFFFFu;
  }
  auto bitmap = std::make_unique<Bitmap>(std::move(form));
  if (bitmap->IsNull()) return nullptr;
  return static_cast<HBITMAP>(Handles().Add(std::move(bitmap)));
}
