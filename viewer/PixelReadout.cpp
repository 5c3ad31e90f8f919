// The pixel under the pointer: client pixel to picture pixel by the presentation's sampling (the
// source pixel under the window pixel's centre), picture pixel to frame pixel by the zoom; its line.
#include "viewer/PixelReadout.h"

#include <algorithm>
#include <cstdio>

namespace {

// Rounds towards minus infinity, so that the pixels left of and above a frame fall off it.
LONG FloorDivide(LONG value, LONG by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

}  // namespace

POINT PicturePointAt(POINT point, LONG clientWidth, LONG clientHeight, LONG pictureWidth, LONG pictureHeight,
                     LONG wholeFactor) {
  if (clientWidth <= 0 || clientHeight <= 0) return {-1, -1};
  RECT shown{0, 0, clientWidth, clientHeight};
  if (wholeFactor == 1) {
    const LONG factor = std::max<LONG>(1, std::min(clientWidth / pictureWidth, clientHeight / pictureHeight));
    const LONG left = (clientWidth - pictureWidth * factor) / 2;
    const LONG top = (clientHeight - pictureHeight * factor) / 2;
    shown = {left, top, left + pictureWidth * factor, top + pictureHeight * factor};
  }
  if (point.x < shown.left || point.y < shown.top || point.x >= shown.right || point.y >= shown.bottom) return {-1, -1};
  const long long width = shown.right - shown.left;
  const long long height = shown.bottom - shown.top;
  return {static_cast<LONG>((2LL * (point.x - shown.left) + 1) * pictureWidth / (2 * width)),
          static_cast<LONG>((2LL * (point.y - shown.top) + 1) * pictureHeight / (2 * height))};
}

BOOL FramePixelAt(POINT point, POINT at, LONG zoom, LONG width, LONG height, POINT& pixel) {
  if (point.x < 0 || point.y < 0 || zoom < 1) return FALSE;
  pixel = {FloorDivide(point.x - at.x, zoom), FloorDivide(point.y - at.y, zoom)};
  return pixel.x >= 0 && pixel.y >= 0 && pixel.x < width && pixel.y < height ? TRUE : FALSE;
}

void DescribePixel(POINT pixel, PixelRgba stored, LONG keyed, char* text, std::size_t size) {
  // A frame with alpha stores its colour premultiplied; the artist wrote it straight.
  PixelRgba rgba = stored;
  if (stored.a != 0 && stored.a != 255) {
    const auto straight = [a = stored.a](BYTE c) { return static_cast<BYTE>(std::min(255, (c * 255 + a / 2) / a)); };
    rgba = {straight(stored.r), straight(stored.g), straight(stored.b), stored.a};
  }
  std::snprintf(text, size, "Pixel       %d, %d  #%02X%02X%02X%02X  %d %d %d %d%s", static_cast<int>(pixel.x),
                static_cast<int>(pixel.y), rgba.r, rgba.g, rgba.b, rgba.a, rgba.r, rgba.g, rgba.b, rgba.a,
                keyed == 1 ? ", keyed" : "");
}
