// Inside the drawing services only: the glyphs of a font that is drawn without smoothing, each
// rasterised once by Qt and kept as the spans of pixels it sets, so that a text is drawn by filling
// spans instead of going through a painter. A glyph drawn at a whole-pixel position sets the same
// pixels, in the pen's colour, wherever it lands; the spans are those pixels relative to the glyph's
// origin on the baseline. The colour is applied when drawing: one set of spans serves every colour.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QRawFont>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::gdi {

struct PixelTarget;

// A run of set pixels on one row of a glyph, relative to its origin on the baseline.
struct GlyphSpan {
  int dx;
  int dy;
  int length;
};

class GlyphCache {
 public:
  // The spans of one glyph of the face, rasterised on first use.
  const std::vector<GlyphSpan>& Spans(const QRawFont& face, quint32 glyph);
  // Glyphs rasterised so far.
  std::size_t Count() const { return m_glyphs.size(); }

 private:
  std::unordered_map<quint32, std::vector<GlyphSpan>> m_glyphs;
};

// Writes the spans with their origin at (x, y) in the colour (0xFFRRGGBB), clipped to the target.
void FillSpans(const PixelTarget& target, const std::vector<GlyphSpan>& spans, int x, int y, std::uint32_t color);

}  // namespace platform::gdi
