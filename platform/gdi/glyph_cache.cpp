// The glyph cache of fonts drawn without smoothing (see the header). A glyph is rasterised white on
// black through the same glyph run call that draws text, and every pixel that came out white is a
// pixel the glyph sets.
#include "platform/gdi/internal/glyph_cache.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "platform/gdi/internal/gdi_internal.h"

namespace platform::gdi {
namespace {

// Room around a glyph's bounds for the rounding of hinted outlines.
constexpr int kMargin = 4;

std::vector<GlyphSpan> Rasterise(const QRawFont& face, quint32 glyph) {
  const QRect bounds = face.boundingRect(glyph).toAlignedRect().adjusted(-kMargin, -kMargin, kMargin, kMargin);
  QImage canvas(bounds.size(), QImage::Format_RGB32);
  if (canvas.isNull()) return {};
  canvas.fill(Qt::black);
  QGlyphRun run;
  run.setRawFont(face);
  const QPointF origin;
  run.setRawData(&glyph, &origin, 1);
  QPainter painter(&canvas);
  painter.setPen(Qt::white);
  painter.drawGlyphRun(QPointF(-bounds.left(), -bounds.top()), run);
  painter.end();

  std::vector<GlyphSpan> spans;
  for (int row = 0; row < canvas.height(); ++row) {
    const auto* pixels = reinterpret_cast<const QRgb*>(canvas.constScanLine(row));
    for (int column = 0; column < canvas.width();) {
      if (pixels[column] != 0xFFFFFFFFu) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < canvas.width() && pixels[column] == 0xFFFFFFFFu) ++column;
      spans.push_back({start + bounds.left(), row + bounds.top(), column - start});
    }
  }
  return spans;
}

}  // namespace

const std::vector<GlyphSpan>& GlyphCache::Spans(const QRawFont& face, quint32 glyph) {
  const auto found = m_glyphs.find(glyph);
  if (found != m_glyphs.end()) return found->second;
  return m_glyphs.emplace(glyph, Rasterise(face, glyph)).first->second;
}

void FillSpans(const PixelTarget& target, const std::vector<GlyphSpan>& spans, int x, int y, std::uint32_t color) {
  // 32-bit pixels get what the painter writes into them: the colour with its top byte set.
  const auto wide = static_cast<std::uint32_t>(color | 0xFF000000u);
  const std::uint16_t narrow = Pack565(color);
  for (const GlyphSpan& span : spans) {
    const std::int64_t row = std::int64_t{y} + span.dy;
    if (row < 0 || row >= target.height) continue;
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{x} + span.dx, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + span.dx + span.length, target.width);
    if (left >= right) continue;
    std::uint8_t* out = target.Row(static_cast<int>(row));
    if (target.bitsPerPixel == 16) {
      for (std::int64_t i = left; i < right; ++i) std::memcpy(out + i * 2, &narrow, 2);
    } else {
      for (std::int64_t i = left; i < right; ++i) std::memcpy(out + i * 4, &wide, 4);
    }
  }
}

}  // namespace platform::gdi
