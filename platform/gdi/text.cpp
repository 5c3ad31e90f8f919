// Text: background mode, alignment and colour of a device context, and TextOutA.
// The text is UTF-8 and placed with its top-left corner at the point (the only alignment supported).
// On 32-bit targets QPainter draws straight into the memory. On 16-bit targets it draws into a 32-bit
// scratch copy of the area the text covers, which is then written back as RGB565: Qt 6.4's own RGB16
// glyph blit garbles non-antialiased text, and this way the result is the 32-bit rendering, pixel for
// pixel. An opaque background is white (there is no SetBkColor). Printable ASCII, and Hangul
// syllables in a font drawn from its glyph cache, are laid out here as a glyph run, which allocates
// nothing once the buffers have grown to the longest text; other text goes through QPainter's own
// shaping, which allocates. Transparent text in a font without smoothing is drawn from the font's
// glyph cache, in either pixel format, without a painter.
#include <QGlyphRun>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/internal/gdi_internal.h"

namespace platform::gdi {

bool TextPainter::Begin(QImage* image) {
  if (!m_painter.begin(image)) return false;
  m_fontId = 0;
  m_hasColor = false;
  return true;
}

void TextPainter::End() {
  if (m_painter.isActive()) m_painter.end();
}

QPainter& TextPainter::Prepare(const Font& font, QRgb color) {
  if (m_fontId != font.id) {
    m_painter.setFont(font.font);
    m_fontId = font.id;
  }
  if (!m_hasColor || m_color != color) {
    m_painter.setPen(QColor::fromRgb(color));
    m_color = color;
    m_hasColor = true;
  }
  return m_painter;
}

namespace {

constexpr QRgb kOpaqueBackground = 0xFFFFFFFFu;
// Glyph positions beyond this many pixels from the text's origin are left to the painter.
constexpr qreal kMaxGlyphOffset = 1 << 24;

// One line of 8-bit text, ready to draw. Printable ASCII whose glyphs the font has needs no shaping:
// it is laid out here, glyph by glyph with kerned advances, into reused buffers and drawn as a glyph
// run, which allocates nothing; so are Hangul syllables in a font drawn from its glyph cache. Any
// other text is left to QPainter to shape (and to fall back to other faces for characters the font
// lacks).
class TextLine {
 public:
  void Lay(const Font& font, const char* text, int count) {
    const bool ascii = std::all_of(text, text + count, [](char c) { return c >= 0x20 && c <= 0x7E; });
    int length = count;
    if (ascii) {
      m_chars.resize(std::max<std::size_t>(m_chars.size(), static_cast<std::size_t>(count)));
      for (int i = 0; i < count; ++i) m_chars[i] = QLatin1Char(text[i]);
    } else {
      const auto needed = static_cast<std::size_t>(m_decoder.requiredSpace(count));
      m_chars.resize(std::max(m_chars.size(), needed));
      const QChar* end = m_decoder.appendToBuffer(m_chars.data(), QByteArrayView(text, count));
      length = static_cast<int>(end - m_chars.data());
    }
    m_asGlyphs = font.raw.isValid() && (ascii || (font.cached && AsciiOrHangul(length))) && LayGlyphs(font, length);
    if (!m_asGlyphs) m_text = QString::fromRawData(m_chars.data(), length);
  }

  // Where ink can fall, relative to the origin on the baseline.
  QRect InkBounds(const Font& font) const {
    if (!m_asGlyphs) return font.metrics.boundingRect(m_text);
    QRectF ink;
    for (int i = 0; i < m_glyphCount; ++i) ink |= font.raw.boundingRect(m_glyphs[i]).translated(m_positions[i]);
    return ink.toAlignedRect();
  }

  // Draws the line from the font's glyph cache with the top-left corner of its cell at (x, y), as the
  // painter would draw it. False, drawing nothing, when it cannot: a font that is not cached, text
  // that was not laid out here, or a glyph off the pixel grid or too far out to place in an int.
  bool DrawCached(const PixelTarget& target, const Font& font, QRgb color, int x, int y) const {
    if (!font.cached || !m_asGlyphs) return false;
    const auto whole = [](qreal value) { return std::abs(value) <= kMaxGlyphOffset && value == std::floor(value); };
    for (int i = 0; i < m_glyphCount; ++i) {
      if (!whole(m_positions[i].x()) || !whole(m_positions[i].y())) return false;
    }
    const int baseline = y + font.metrics.ascent();
    for (int i = 0; i < m_glyphCount; ++i) {
      FillSpans(target, font.glyphs.Spans(font.raw, m_glyphs[i]), x + static_cast<int>(m_positions[i].x()),
                baseline + static_cast<int>(m_positions[i].y()), color);
    }
    return true;
  }

  int Advance(const Font& font) const {
    return m_asGlyphs ? qRound(m_advance) : font.metrics.horizontalAdvance(m_text);
  }

  void Draw(QPainter& painter, QPoint baselineOrigin) const {
    if (m_asGlyphs) {
      painter.drawGlyphRun(baselineOrigin, m_run);
    } else {
      painter.drawText(baselineOrigin, m_text);
    }
  }

 private:
  // Printable ASCII and Hangul syllables only, which a Korean face draws one glyph a character.
  bool AsciiOrHangul(int length) const {
    return std::all_of(m_chars.begin(), m_chars.begin() + length, [](QChar c) {
      return (c.unicode() >= 0x20 && c.unicode() <= 0x7E) || (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3);
    });
  }

  bool LayGlyphs(const Font& font, int count) {
    m_glyphs.resize(std::max<std::size_t>(m_glyphs.size(), static_cast<std::size_t>(count)));
    m_positions.resize(std::max<std::size_t>(m_positions.size(), static_cast<std::size_t>(count)));
    int glyphs = count;
    if (!font.raw.glyphIndexesForChars(m_chars.data(), count, m_glyphs.data(), &glyphs) || glyphs != count) {
      return false;
    }
    if (std::find(m_glyphs.begin(), m_glyphs.begin() + count, 0u) != m_glyphs.begin() + count) return false;
    font.raw.advancesForGlyphIndexes(m_glyphs.data(), m_positions.data(), count, QRawFont::KernedAdvances);
    QPointF pen;  // advances in, positions out
    for (int i = 0; i < count; ++i) {
      const QPointF advance = m_positions[i];
      m_positions[i] = pen;
      pen += advance;
    }
    m_advance = pen.x();
    m_glyphCount = count;
    if (m_runFontId != font.id) {
      m_run.setRawFont(font.raw);
      m_run.setUnderline(font.font.underline());
      m_run.setStrikeOut(font.font.strikeOut());
      m_runFontId = font.id;
    }
    m_run.setRawData(m_glyphs.data(), m_positions.data(), count);
    return true;
  }

  bool m_asGlyphs = false;
  std::vector<QChar> m_chars;
  QString m_text;  // over m_chars, when not drawn as glyphs
  QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
  std::vector<quint32> m_glyphs;
  std::vector<QPointF> m_positions;
  int m_glyphCount = 0;
  qreal m_advance = 0;
  QGlyphRun m_run;
  std::uint64_t m_runFontId = 0;
};

// The 32-bit picture that text for 16-bit memory is drawn into; it only ever grows.
struct Scratch {
  QImage image;
  TextPainter painter;

  QPainter* Painter(QSize size, const Font& font, QRgb color) {
    if (image.width() < size.width() || image.height() < size.height()) {
      painter.End();
      image =
          QImage(std::max(image.width(), size.width()), std::max(image.height(), size.height()), QImage::Format_RGB32);
      if (image.isNull() || !painter.Begin(&image)) return nullptr;
    }
    return &painter.Prepare(font, color);
  }
};

// Never destroyed: the painter holds a font, which must not be torn down after the GUI application.
TextLine& Line() {
  static auto* line = new TextLine;
  return *line;
}
Scratch& TextScratch() {
  static auto* scratch = new Scratch;
  return *scratch;
}

// The part of the target that the text and its background can touch: the ink's bounds with a margin
// for the rounding of hinted glyphs, and the background cell when it is opaque.
QRect TextArea(const PixelTarget& target, const Font& font, const TextLine& line, int x, int y,
               const QRect& background) {
  QRect area = line.InkBounds(font).translated(x, y + font.metrics.ascent()).adjusted(-2, -2, 2, 2);
  if (!background.isNull()) area |= background;
  return area & QRect(0, 0, target.width, target.height);
}

bool DrawIntoRgb565(const PixelTarget& target, const Font& font, QRgb color, const TextLine& line, int x, int y,
                    const QRect& background) {
  const QRect area = TextArea(target, font, line, x, y, background);
  if (area.isEmpty()) return true;
  Scratch& scratch = TextScratch();
  QPainter* painter = scratch.Painter(area.size(), font, color);
  if (painter == nullptr) return false;
  for (int row = 0; row < area.height(); ++row) {
    const auto* from = reinterpret_cast<const std::uint16_t*>(target.Row(area.top() + row)) + area.left();
    auto* to = reinterpret_cast<QRgb*>(scratch.image.scanLine(row));
    for (int i = 0; i < area.width(); ++i) to[i] = Expand565(from[i]);
  }
  if (!background.isNull())
    painter->fillRect(background.translated(-area.topLeft()), QColor::fromRgb(kOpaqueBackground));
  line.Draw(*painter, QPoint(x - area.left(), y + font.metrics.ascent() - area.top()));
  for (int row = 0; row < area.height(); ++row) {
    const auto* from = reinterpret_cast<const QRgb*>(scratch.image.constScanLine(row));
    auto* to = reinterpret_cast<std::uint16_t*>(target.Row(area.top() + row)) + area.left();
    for (int i = 0; i < area.width(); ++i) to[i] = Pack565(from[i]);
  }
  return true;
}

}  // namespace
}  // namespace platform::gdi

using platform::gdi::Handles;

int SetBkMode(HDC dc, int mode) {
  HDC__* context = Handles().FindDC(dc);
  if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = context->settings.backgroundMode;
  context->settings.backgroundMode = mode;
  return previous;
}

UINT SetTextAlign(HDC dc, UINT align) {
  HDC__* context = Handles().FindDC(dc);
  if (context == nullptr) return GDI_ERROR;
  if (align != (TA_LEFT | TA_TOP | TA_NOUPDATECP)) {
    platform::gdi::Unsupported("text alignment other than TA_LEFT | TA_TOP");
    return GDI_ERROR;
  }
  const UINT previous = context->settings.textAlign;
  context->settings.textAlign = align;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  HDC__* context = Handles().FindDC(dc);
  if (context == nullptr) return CLR_INVALID;
  const COLORREF previous = context->settings.textColor;
  context->settings.textColor = color;
  return previous;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  HDC__* context = Handles().FindDC(dc);
  if (context == nullptr || count < 0 || (count > 0 && text == nullptr)) return FALSE;
  if (count == 0) return TRUE;
  if (!context->MakeWritable()) return FALSE;  // no memory to write in
  const platform::gdi::PixelTarget& target = context->target;
  if (target.width == 0) return FALSE;

  const platform::gdi::Font* selected = context->settings.font;
  const platform::gdi::Font& font = selected != nullptr ? *selected : platform::gdi::StockFont();
  const QFontMetrics& metrics = font.metrics;
  // Nothing of a text that starts past the target, or ends before it, can show.
  const std::int64_t reach = static_cast<std::int64_t>(count) * metrics.maxWidth() + metrics.height();
  if (x >= target.width || y >= target.height || x + reach < 0 || y + 2 * std::int64_t{metrics.height()} < 0) {
    return TRUE;
  }

  platform::gdi::TextLine& line = platform::gdi::Line();
  line.Lay(font, text, count);
  const QRgb color = platform::gdi::FromColorRef(context->settings.textColor);
  const QRect background =
      context->settings.backgroundMode == OPAQUE ? QRect(x, y, line.Advance(font), metrics.height()) : QRect();
  if (background.isNull() && line.DrawCached(target, font, color, x, y)) return TRUE;
  if (target.bitsPerPixel == 16) {
    return platform::gdi::DrawIntoRgb565(target, font, color, line, x, y, background) ? TRUE : FALSE;
  }
  QPainter* painter = context->Painter(font, color);
  if (painter == nullptr) return FALSE;
  if (!background.isNull()) painter->fillRect(background, QColor::fromRgb(platform::gdi::kOpaqueBackground));
  line.Draw(*painter, QPoint(x, y + metrics.ascent()));
  return TRUE;
}
