// Single pixels and StretchBlt, straight on the pixel memory of device contexts.
// StretchBlt converts into the destination's format and scales by nearest neighbour; it does only
// SRCCOPY, does not mirror (sizes must be positive) and leaves destination pixels whose source lies
// outside the source picture untouched; a picture with alpha takes its alpha into a 32-bit surface. A
// whole copy of a bitmap in surface form into a 32-bit surface of its size makes the surface share the
// bitmap's memory instead of writing its own (pixel_memory.h).
#include <algorithm>
#include <vector>

#include "platform/gdi/decode_ahead.h"
#include "platform/gdi/internal/gdi_internal.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "platform/gdi/internal/surface_dc.h"

using platform::gdi::Handles;
using platform::gdi::PixelTarget;

COLORREF GetPixel(HDC dc, int x, int y) {
  const HDC__* context = Handles().FindDC(dc);
  if (context == nullptr || !context->target.Contains(x, y)) return CLR_INVALID;
  return platform::gdi::ToColorRef(platform::gdi::ReadPixel(context->target, x, y));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  HDC__* context = Handles().FindDC(dc);
  if (context == nullptr || !context->target.Contains(x, y)) return CLR_INVALID;
  if (!context->MakeWritable()) return CLR_INVALID;  // no memory to write in
  platform::gdi::WritePixel(context->target, x, y, platform::gdi::FromColorRef(color));
  return platform::gdi::ToColorRef(platform::gdi::ReadPixel(context->target, x, y));
}

namespace {

// Copies one row, destination column i from source column columns(i), converting between the formats.
// An unscaled row maps columns by adding an offset, which the compiler turns into straight copies.
template <typename Map>
void CopyRow(const PixelTarget& dest, int destY, int destX, const PixelTarget& source, int sourceY, const Map& columns,
             int count) {
  const std::uint8_t* in = source.Row(sourceY);
  std::uint8_t* out = dest.Row(destY);
  if (source.bitsPerPixel == 8) {
    const QRgb* palette = source.palette;
    if (dest.bitsPerPixel == 16) {
      auto* to = reinterpret_cast<std::uint16_t*>(out) + destX;
      for (int i = 0; i < count; ++i) to[i] = platform::gdi::Pack565(palette[in[columns(i)]]);
    } else {
      auto* to = reinterpret_cast<std::uint32_t*>(out) + destX;
      for (int i = 0; i < count; ++i) to[i] = dest.topByte | (palette[in[columns(i)]] & 0x00FFFFFFu);
    }
  } else if (dest.bitsPerPixel == 32 && source.bitsPerPixel == 32) {
    auto* to = reinterpret_cast<std::uint32_t*>(out) + destX;
    const auto* from = reinterpret_cast<const std::uint32_t*>(in);
    const std::uint32_t kept = source.alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;  // a surface takes the alpha
    for (int i = 0; i < count; ++i) to[i] = dest.topByte | (from[columns(i)] & kept);
  } else if (dest.bitsPerPixel == 16 && source.bitsPerPixel == 16) {
    auto* to = reinterpret_cast<std::uint16_t*>(out) + destX;
    const auto* from = reinterpret_cast<const std::uint16_t*>(in);
    for (int i = 0; i < count; ++i) to[i] = from[columns(i)];
  } else if (dest.bitsPerPixel == 16) {
    auto* to = reinterpret_cast<std::uint16_t*>(out) + destX;
    const auto* from = reinterpret_cast<const std::uint32_t*>(in);
    for (int i = 0; i < count; ++i) to[i] = platform::gdi::Pack565(from[columns(i)]);
  } else {
    auto* to = reinterpret_cast<std::uint32_t*>(out) + destX;
    const auto* from = reinterpret_cast<const std::uint16_t*>(in);
    for (int i = 0; i < count; ++i) to[i] = dest.topByte | (platform::gdi::Expand565(from[columns(i)]) & 0x00FFFFFFu);
  }
}

// Nearest source coordinate of destination step i of n over a source span of length m starting at s.
std::int64_t SourceAt(int s, int i, int m, int n) { return s + (static_cast<std::int64_t>(i) * m) / n; }

long g_shared = 0;

// A rectangle as StretchBlt is given it: a corner and a size.
struct Area {
  int x, y, width, height;
  bool operator==(const Area&) const = default;
};

// A whole, unscaled copy of a bitmap in surface form into a 32-bit surface of its size and of that
// layout: the surface shares the bitmap's memory, which holds exactly what the copy would write.
bool ShareSurfaceForm(HDC__& to, const HDC__& from, const Area& dest, const Area& source) {
  const platform::gdi::Bitmap* bitmap = from.bitmap;
  const PixelTarget& out = to.target;
  if (to.surfaceMemory == nullptr || bitmap == nullptr || bitmap->Held() != platform::gdi::Bitmap::Holding::SurfaceForm) {
    return false;
  }
  if (out.bitsPerPixel != 32 || out.pitch != out.width * 4) return false;
  const Area whole{0, 0, out.width, out.height};
  if (from.target.width != out.width || from.target.height != out.height || dest != whole || source != whole) {
    return false;
  }
  *to.surfaceMemory = bitmap->ShareForm();
  platform::FollowSurfaceMemory(&to);
  if (to.surfaceAlpha != nullptr) *to.surfaceAlpha = from.target.alpha;
  ++g_shared;
  return true;
}

}  // namespace

namespace platform::gdi {

SurfaceForm SurfaceFormOf(const PixelTarget& picture) {
  SurfaceForm form = AllocateSurfaceForm(picture.width, picture.height);
  if (!form.memory) return form;
  form.alpha = picture.alpha;
  const PixelTarget surface{form.memory.WritableBits(), form.width, form.height, form.Pitch(), 32, 0, nullptr};
  const auto next = [](int i) { return i; };
  for (int y = 0; y < picture.height; ++y) CopyRow(surface, y, 0, picture, y, next, picture.width);
  return form;
}

}  // namespace platform::gdi

BOOL StretchBlt(HDC dest, int destX, int destY, int destWidth, int destHeight, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  if (rop != SRCCOPY) {
    platform::gdi::Unsupported("StretchBlt with a raster operation other than SRCCOPY");
    return FALSE;
  }
  HDC__* to = Handles().FindDC(dest);
  const HDC__* from = Handles().FindDC(source);
  if (to == nullptr || from == nullptr || to->target.width == 0 || from->target.width == 0) return FALSE;
  if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
    platform::gdi::Unsupported("StretchBlt with an empty or mirrored rectangle");
    return FALSE;
  }
  if (ShareSurfaceForm(*to, *from, {destX, destY, destWidth, destHeight},
                          {sourceX, sourceY, sourceWidth, sourceHeight})) {
    return TRUE;
  }
  if (!to->MakeWritable()) return FALSE;  // no memory to write in
  const PixelTarget& out = to->target;
  const PixelTarget& in = from->target;

  // Only the part of the destination rectangle that lies on the destination is visited.
  const auto span = [](int start, int length, int limit, std::int64_t* first, std::int64_t* last) {
    *first = std::max<std::int64_t>(0, -static_cast<std::int64_t>(start));
    *last = std::min<std::int64_t>(length, static_cast<std::int64_t>(limit) - start);
  };
  std::int64_t firstI = 0, lastI = 0, firstJ = 0, lastJ = 0;
  span(destX, destWidth, out.width, &firstI, &lastI);
  span(destY, destHeight, out.height, &firstJ, &lastJ);

  // Source columns grow with the destination column, so those that read the picture are contiguous.
  static std::vector<int> columns;  // reused: a copy allocates nothing once it has grown
  columns.clear();
  int firstColumn = -1;
  for (auto i = static_cast<int>(firstI); i < lastI; ++i) {
    const std::int64_t sx = SourceAt(sourceX, i, sourceWidth, destWidth);
    if (sx >= in.width) break;
    if (sx < 0) continue;
    if (firstColumn < 0) firstColumn = destX + i;
    columns.push_back(static_cast<int>(sx));
  }
  if (columns.empty()) return TRUE;
  const auto count = static_cast<int>(columns.size());
  const int first = columns.front();
  const bool consecutive = sourceWidth == destWidth;  // then each column is the one after the one before
  const auto table = [](int i) { return columns[i]; };
  const auto next = [first](int i) { return first + i; };

  for (auto j = static_cast<int>(firstJ); j < lastJ; ++j) {
    const std::int64_t sy = SourceAt(sourceY, j, sourceHeight, destHeight);
    if (sy >= in.height) break;
    if (sy < 0) continue;
    if (consecutive) {
      CopyRow(out, destY + j, firstColumn, in, static_cast<int>(sy), next, count);
    } else {
      CopyRow(out, destY + j, firstColumn, in, static_cast<int>(sy), table, count);
    }
  }
  // A surface holds alpha once a picture with alpha is copied in, and no longer once an opaque one
  // covers it whole.
  const bool whole = destX <= 0 && destY <= 0 && destX + destWidth >= out.width && destY + destHeight >= out.height;
  if (to->surfaceAlpha != nullptr && out.bitsPerPixel == 32 && (in.alpha || whole)) *to->surfaceAlpha = in.alpha;
  return TRUE;
}

long platform::testing::SurfaceFormsHandedOver() { return g_shared; }
