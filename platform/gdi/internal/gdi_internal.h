// Inside the drawing services only: what bitmap, font and device-context handles stand for, the table
// that owns them all, the pixel formats a device context writes, and a painter that keeps its font and
// pen between texts.
// Every handle is the address of an object that the table owns; a handle not in the table is refused,
// so a deleted or foreign handle fails instead of being followed. GUI thread only; nothing is locked.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/glyph_cache.h"
#include "platform/gdi/internal/rgb565.h"
#include "platform/gdi/internal/surface_dc.h"

namespace platform::gdi {

struct PixelTarget;

// A bitmap: an upright picture, XRGB8888 (QImage::Format_RGB32) or, as a file with a palette decodes,
// 8-bit indexes into 256 colours (QImage::Format_Indexed8), which keeps a large picture at a quarter of
// its 32-bit size while it is only read. It becomes 32-bit the first time something draws into it.
// One device context at most has it selected.
// Its picture is held in one of the two ways that pixel_memory.h names: Own, or SurfaceForm (a picture
// decoded in surface form, which a whole copy into a surface shares instead of writing).
// The picture is a QImage that never leaves the bitmap and is never copied as a QImage: a copy would
// share its pixels with Qt's own count, and the first write through Pixels() would then either write
// into both or, had it asked Qt for writable bits, make Qt copy them unseen.
class Bitmap final : public HBITMAP__ {
 public:
  enum class Holding { Own, SurfaceForm };
  // What making it writable did.
  enum class Change { None, Moved, OutOfMemory };

  // Takes the picture over: no other QImage may share it.
  explicit Bitmap(QImage&& picture);
  // A null picture when the form has no memory.
  explicit Bitmap(SurfaceForm form);
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  Holding Held() const { return m_holding; }
  bool IsNull() const { return m_picture.isNull(); }
  int Width() const { return m_picture.width(); }
  int Height() const { return m_picture.height(); }
  // Its pixels as a device context reads them, and writes them once MakeWritable allowed it.
  PixelTarget Pixels() const;
  // Before anything draws into it: a picture in surface form leaves the form (Own), un-sharing its
  // memory; an 8-bit one becomes XRGB8888 with the same colours. Moved when its pixels are elsewhere
  // now; OutOfMemory, unchanged, when there is no memory for that.
  Change MakeWritable();
  // The memory of a picture in surface form, shared with whoever holds the result; none when Own.
  PixelMemory ShareForm() const { return m_holding == Holding::SurfaceForm ? m_memory : PixelMemory(); }
  // The picture scaled to this size (nearest neighbour), as a new bitmap of its own; null when there
  // is no memory for it.
  std::unique_ptr<Bitmap> Scaled(int width, int height) const;

  HDC selectedInto = nullptr;

 private:
  Holding m_holding = Holding::Own;
  PixelMemory m_memory;  // the memory the picture views, when it is pixel memory; none when it is Qt's
  QImage m_picture;
  std::array<QRgb, 256> m_palette{};  // 8-bit pictures: every index has a colour
};

// The picture in surface form, as a whole, unscaled copy of it into a fresh 32-bit surface writes it
// (StretchBlt); no memory when there is not enough.
SurfaceForm SurfaceFormOf(const PixelTarget& picture);

// A font with its metrics and the face that draws it. `id` tells fonts apart even when an address is
// reused after a deletion. A font drawn without smoothing, underline or strike-out draws its glyphs
// from `glyphs`.
struct Font final : HFONT__ {
  explicit Font(const QFont& qfont);
  QFont font;
  QFontMetrics metrics;
  QRawFont raw;
  std::uint64_t id;
  int selections = 0;  // device contexts that have it selected
  bool cached;
  mutable GlyphCache glyphs;
};

// The font of a device context that has none selected: the application's default face.
const Font& StockFont();

// Pixel memory that a device context reads and writes: RGB565, or XRGB8888 whose unused top byte is
// ignored when read and written as `topByte`: 0 into surfaces (as GDI writes 32-bit DIBs and as their
// memory starts), 0xFF into bitmaps (as Qt writes Format_RGB32). What it holds before a write is left
// as it is: 0 in a picture decoded in surface form and in what is copied into a surface, 0xFF where
// Qt decoded or drew (text drawn into a surface too).
// An 8-bit target (a bitmap's picture only) is read through its palette and never written.
struct PixelTarget {
  std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int bitsPerPixel = 32;
  std::uint32_t topByte = 0;
  const QRgb* palette = nullptr;  // 256 colours, for 8 bits per pixel

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint8_t* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * pitch; }
};

// RGB565 <-> 0xFFRRGGBB (rgb565.h).
inline QRgb Expand565(std::uint16_t p) { return 0xFF000000u | UnpackRgb565(p); }
inline std::uint16_t Pack565(QRgb c) { return PackRgb565(c); }
inline QRgb FromColorRef(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(QRgb c) {
  return RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)), static_cast<BYTE>(qBlue(c)));
}

inline QRgb ReadPixel(const PixelTarget& t, int x, int y) {
  const std::uint8_t* row = t.Row(y);
  if (t.bitsPerPixel == 16) return Expand565(reinterpret_cast<const std::uint16_t*>(row)[x]);
  if (t.bitsPerPixel == 8) return 0xFF000000u | (t.palette[row[x]] & 0x00FFFFFFu);
  return 0xFF000000u | (reinterpret_cast<const std::uint32_t*>(row)[x] & 0x00FFFFFFu);
}
inline void WritePixel(const PixelTarget& t, int x, int y, QRgb c) {
  std::uint8_t* row = t.Row(y);
  if (t.bitsPerPixel == 16) {
    reinterpret_cast<std::uint16_t*>(row)[x] = Pack565(c);
  } else {
    reinterpret_cast<std::uint32_t*>(row)[x] = t.topByte | (c & 0x00FFFFFFu);
  }
}

// A painter that sets its font and pen only when they change, so that drawing text allocates nothing.
class TextPainter {
 public:
  bool IsActive() const { return m_painter.isActive(); }
  bool Begin(QImage* image);
  void End();
  // The painter, ready to draw in this font and colour.
  QPainter& Prepare(const Font& font, QRgb color);

 private:
  QPainter m_painter;
  std::uint64_t m_fontId = 0;
  QRgb m_color = 0;
  bool m_hasColor = false;
};

// The caller asked for something the drawing services do not do: NotSupported, prefixed "GDI: ".
void Unsupported(const char* what);

}  // namespace platform::gdi

// A device context: a memory one (draws into the bitmap selected into it) or one over surface memory.
struct HDC__ {
  enum class Kind { Memory, Surface };
  // What callers set for their drawing; a fresh context starts with these.
  struct Settings {
    platform::gdi::Font* font = nullptr;  // none: the stock font
    int backgroundMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    COLORREF textColor = RGB(0, 0, 0);
  };

  explicit HDC__(Kind k) : kind(k) {}
  HDC__(const HDC__&) = delete;
  HDC__& operator=(const HDC__&) = delete;

  // Points the context at other pixels (a newly selected bitmap's, or none); ends any painting.
  void Retarget(const platform::gdi::PixelTarget& pixels);
  // Before anything draws into the context: surface memory is un-shared, a selected bitmap made
  // writable. False, nothing drawn, when there is no memory for that.
  [[nodiscard]] bool MakeWritable();
  // A painter over a 32-bit target, ready for this font and colour; begun on first use. Null when the
  // target is not 32-bit or cannot be painted.
  QPainter* Painter(const platform::gdi::Font& font, QRgb color);

  const Kind kind;
  platform::gdi::PixelTarget target;        // width 0 while a memory context has no bitmap
  platform::gdi::Bitmap* bitmap = nullptr;  // memory contexts only
  Settings settings;
  bool held = false;  // a surface's context while its surface holds it back: the handle is refused
  platform::PixelMemory* surfaceMemory = nullptr;  // surface contexts only: the surface's holder

 private:
  QImage m_view;                         // the target seen as a QImage, for the painter; made on first use
  platform::gdi::TextPainter m_painter;  // declared last: ends before the view goes
};

namespace platform::gdi {

// The owner of every bitmap, font and device context; handles are their addresses.
class HandleTable {
 public:
  HGDIOBJ Add(std::unique_ptr<HGDIOBJ__> object);
  HDC Add(std::unique_ptr<HDC__> dc);
  Bitmap* FindBitmap(HGDIOBJ object) const;
  Font* FindFont(HGDIOBJ object) const;
  // A device context that may be drawn with now: not one that a surface holds back.
  HDC__* FindDC(HDC dc) const;
  // The object leaves the table and is destroyed.
  void Remove(HGDIOBJ object);
  void Remove(HDC dc);
  // Objects and device contexts whose handles are valid now.
  int Count() const { return static_cast<int>(m_objects.size() + m_dcs.size()) - HeldCount(); }
  // Device contexts that surfaces hold back between uses.
  int HeldCount() const;

 private:
  std::unordered_map<HGDIOBJ__*, std::unique_ptr<HGDIOBJ__>> m_objects;
  std::unordered_map<HDC__*, std::unique_ptr<HDC__>> m_dcs;
};

HandleTable& Handles();

// Creates a device context of this kind and enters it in the table.
HDC AddDC(HDC__::Kind kind);
// Drops a device context's bitmap and font, then removes it from the table.
void DestroyDC(HDC__& dc);

}  // namespace platform::gdi
