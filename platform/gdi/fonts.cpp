// CreateFontA: Windows font values onto a QFont, with the Windows faces that the program names
// resolved to fonts that Debian ships.
// A positive height is the character cell (ascent + descent), a negative one the character height.
// Character set, precisions and pitch are not used to choose the face: the face named decides. A font of
// a chosen width or with rotated text is not supported, nor one taller than 16384 pixels.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/internal/font_access.h"
#include "platform/gdi/internal/gdi_internal.h"

namespace platform::gdi {
namespace {

// Windows faces and the families that stand in for them, tried in order. A single family name would
// let Qt fall back to a Latin face for "굴림체"; the list reaches the Korean fixed-width one.
struct FaceFamilies {
  const char* face;
  const char* families[3];
};
constexpr FaceFamilies kFaceFamilies[] = {
    {"굴림체", {"굴림체", "GulimChe", "NanumGothicCoding"}},
};

QStringList FamiliesFor(const QString& face) {
  for (const FaceFamilies& entry : kFaceFamilies) {
    if (face != QString::fromUtf8(entry.face)) continue;
    QStringList families;
    for (const char* family : entry.families) families << QString::fromUtf8(family);
    return families;
  }
  return {face};
}

// The largest pixel size whose ascent plus descent fits the cell height asked for, found from the
// proportional guess in a step or two.
void FitCellHeight(QFont& font, int cellHeight) {
  const auto cellAt = [&font](int pixels) {
    font.setPixelSize(pixels);
    return QFontMetrics(font).height();
  };
  const int measured = cellAt(cellHeight);
  int pixels =
      measured > 0 ? std::max(1, static_cast<int>(std::int64_t{cellHeight} * cellHeight / measured)) : cellHeight;
  while (pixels > 1 && cellAt(pixels) > cellHeight) --pixels;
  while (pixels < cellHeight && cellAt(pixels + 1) <= cellHeight) ++pixels;
  font.setPixelSize(pixels);
}

constexpr std::int64_t kMaxFontHeight = 16384;

std::uint64_t g_nextFontId = 0;

}  // namespace

Font::Font(const QFont& qfont)
    : font(qfont),
      metrics(qfont),
      raw(QRawFont::fromFont(qfont)),
      id(++g_nextFontId),
      cached(raw.isValid() && (qfont.styleStrategy() & QFont::NoAntialias) != 0 && !qfont.underline() &&
             !qfont.strikeOut()) {}

const Font& StockFont() {
  static const Font* const stock = new Font(QGuiApplication::font());  // never destroyed, as the table
  return *stock;
}

}  // namespace platform::gdi

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD /*charSet*/, DWORD /*outputPrecision*/, DWORD /*clipPrecision*/, DWORD quality,
                  DWORD /*pitchAndFamily*/, LPCSTR faceName) {
  if (width != 0) {
    platform::gdi::Unsupported("CreateFontA with a width");
    return nullptr;
  }
  if (escapement != 0 || orientation != 0) {
    platform::gdi::Unsupported("CreateFontA with rotated text");
    return nullptr;
  }
  if (faceName == nullptr || *faceName == '\0') return nullptr;
  if (std::abs(static_cast<std::int64_t>(height)) > platform::gdi::kMaxFontHeight) return nullptr;
  const QStringList families = platform::gdi::FamiliesFor(QString::fromUtf8(faceName));
  if (std::none_of(families.begin(), families.end(), [](const QString& f) { return QFontDatabase::hasFamily(f); })) {
    return nullptr;
  }

  QFont font;
  font.setFamilies(families);
  font.setWeight(weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::min(weight, 1000)));
  font.setItalic(italic != 0);
  font.setUnderline(underline != 0);
  font.setStrikeOut(strikeOut != 0);
  if (quality == NONANTIALIASED_QUALITY) font.setStyleStrategy(QFont::NoAntialias);
  if (quality == ANTIALIASED_QUALITY) font.setStyleStrategy(QFont::PreferAntialias);
  if (height > 0) {
    platform::gdi::FitCellHeight(font, height);
  } else if (height < 0) {
    font.setPixelSize(-height);
  } else {
    font.setPixelSize(QFontInfo(QGuiApplication::font()).pixelSize());
  }
  return static_cast<HFONT>(platform::gdi::Handles().Add(std::make_unique<platform::gdi::Font>(font)));
}

std::optional<QFont> platform::gdi::QtFontOf(HFONT handle) {
  const Font* font = Handles().FindFont(handle);
  if (font == nullptr) return std::nullopt;
  return font->font;
}
