// Helpers for the drawing-service tests: surface memory with a device context over it, and a
// bitmap's pixels read back through a memory device context.
#pragma once

#include <QImage>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/surface_dc.h"

namespace gdi_test {

// Zeroed surface memory (rows padded to 4 bytes) and a device context over it.
class SurfaceBuffer {
 public:
  SurfaceBuffer(int width, int height, int bitsPerPixel)
      : m_pitch((width * bitsPerPixel / 8 + 3) / 4 * 4),
        m_pixels(platform::PixelMemory::Allocate(static_cast<std::size_t>(m_pitch) * height)),
        m_memory{&m_pixels, width, height, m_pitch, bitsPerPixel},
        m_dc(platform::CreateSurfaceDC(m_memory)) {}
  ~SurfaceBuffer() { platform::DestroySurfaceDC(m_dc); }
  SurfaceBuffer(const SurfaceBuffer&) = delete;
  SurfaceBuffer& operator=(const SurfaceBuffer&) = delete;

  HDC dc() const { return m_dc; }
  int width() const { return m_memory.width; }
  int height() const { return m_memory.height; }
  std::uint32_t Raw(int x, int y) const {
    const std::uint8_t* row = m_pixels.ReadableBits() + static_cast<std::size_t>(y) * m_pitch;
    if (m_memory.bitsPerPixel == 16) return reinterpret_cast<const std::uint16_t*>(row)[x];
    return reinterpret_cast<const std::uint32_t*>(row)[x];
  }
  void SetRaw(int x, int y, std::uint32_t value) {
    std::uint8_t* row = m_pixels.WritableBits() + static_cast<std::size_t>(y) * m_pitch;
    if (m_memory.bitsPerPixel == 16) {
      reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(value);
    } else {
      reinterpret_cast<std::uint32_t*>(row)[x] = value;
    }
  }
  std::vector<std::uint8_t> bytes() const { return {m_pixels.ReadableBits(), m_pixels.ReadableBits() + m_pixels.Bytes()}; }

 private:
  int m_pitch;
  platform::PixelMemory m_pixels;
  platform::SurfaceMemory m_memory;
  HDC m_dc;
};

// The bitmap's pixels as 0xFFRRGGBB, read with GetPixel through a memory device context.
inline QImage ReadBitmap(HBITMAP bitmap) {
  BITMAP info;
  if (GetObjectA(bitmap, sizeof info, &info) != sizeof info) return {};
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  QImage image(info.bmWidth, info.bmHeight, QImage::Format_RGB32);
  for (int y = 0; y < info.bmHeight; ++y) {
    for (int x = 0; x < info.bmWidth; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  }
  DeleteDC(dc);
  return image;
}

inline HBITMAP LoadBitmapFile(const std::string& path) {
  return static_cast<HBITMAP>(
      LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

// The file's picture as LoadImageA gives it, read pixel by pixel, or a null image when it is refused.
inline QImage LoadPicture(const std::string& path) {
  HBITMAP bitmap = LoadBitmapFile(path);
  if (bitmap == nullptr) return {};
  QImage pixels = ReadBitmap(bitmap);
  DeleteObject(bitmap);
  return pixels;
}

}  // namespace gdi_test
