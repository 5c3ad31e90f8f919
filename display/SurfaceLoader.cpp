// Bitmaps onto surfaces: a bitmap found among the program's resources or else read from a file, or
// one the caller holds, or a part of it, copied into a new off-screen surface of its size, with the
// loader's source colour key unless the file's picture carries transparency of its own. Failed steps are
// named on the debugger output.
#include "display/SurfaceLoader.h"

#include "display/OffscreenSurface.h"

#include "platform/gdi/bitmap_file_info.h"

#include "platform/win32/kernel.h"

LPDIRECTDRAWSURFACE CSurfaceLoader::LoadSurface(LPDIRECTDRAW directDraw, LPCSTR name) {
  LPDIRECTDRAWSURFACE surface = CreateSurfaceFromBitmap(directDraw, name, 0, 0);
  // A picture with transparency of its own shows by it alone, also where it is wholly opaque: its
  // black is a colour like any other.
  if (surface != nullptr && BitmapFileHasTransparency(name) == FALSE) SetSourceColorKey(surface, m_colorKey);
  return surface;
}

LPDIRECTDRAWSURFACE CSurfaceLoader::LoadSurfaceFromBitmap(LPDIRECTDRAW directDraw, HBITMAP bitmap, const RECT& part,
                                                          LPCSTR file) {
  BITMAP info{};
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return nullptr;
  const bool whole = part.right <= part.left || part.bottom <= part.top;
  const RECT area = whole ? RECT{0, 0, info.bmWidth, info.bmHeight} : part;
  DDSURFACEDESC desc = OffscreenSurfaceDesc(area.right - area.left, area.bottom - area.top);
  LPDIRECTDRAWSURFACE surface = nullptr;
  if (directDraw == nullptr || FAILED(directDraw->CreateSurface(&desc, &surface, nullptr))) {
    OutputDebugStringA("CreateSurface failed");
    return nullptr;
  }
  // The key is matched first: matching writes a pixel, which once the surface shares the bitmap's
  // memory would copy it all while the caller still holds the bitmap.
  if (BitmapFileHasTransparency(file) == FALSE) SetSourceColorKey(surface, m_colorKey);
  // A whole copy shares the bitmap's memory where the surface's form allows it.
  CopyBitmapToSurface(surface, bitmap, area.left, area.top, whole ? 0 : area.right - area.left,
                      whole ? 0 : area.bottom - area.top);
  return surface;
}

LPDIRECTDRAWSURFACE CSurfaceLoader::CreateSurfaceFromBitmap(LPDIRECTDRAW directDraw, LPCSTR name, LONG width,
                                                            LONG height) {
  auto bitmap = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, width, height, LR_CREATEDIBSECTION));
  if (bitmap == nullptr) {
    bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, name, IMAGE_BITMAP, width, height, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
  }
  if (bitmap == nullptr) return nullptr;
  LPDIRECTDRAWSURFACE surface = SurfaceOfBitmap(directDraw, bitmap);
  DeleteObject(bitmap);
  return surface;
}

LPDIRECTDRAWSURFACE CSurfaceLoader::SurfaceOfBitmap(LPDIRECTDRAW directDraw, HBITMAP bitmap) {
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);

  DDSURFACEDESC desc = OffscreenSurfaceDesc(info.bmWidth, info.bmHeight);
  LPDIRECTDRAWSURFACE surface = nullptr;
  // Without a DirectDraw object (the display was never set up) no surface can be made either.
  if (directDraw == nullptr || FAILED(directDraw->CreateSurface(&desc, &surface, nullptr))) {
    OutputDebugStringA("CreateSurface failed");
    return nullptr;
  }
  CopyBitmapToSurface(surface, bitmap, 0, 0, 0, 0);
  return surface;
}

HRESULT CSurfaceLoader::CopyBitmapToSurface(LPDIRECTDRAWSURFACE surface, HBITMAP bitmap, LONG x, LONG y, LONG width,
                                            LONG height) {
  if (bitmap == nullptr || surface == nullptr) return E_FAIL;
  // Restore gives a lost surface its memory back but not its contents, which the copy below
  // supplies.
  surface->Restore();

  HDC memoryDC = CreateCompatibleDC(nullptr);
  if (memoryDC == nullptr) OutputDebugStringA("CreateCompatible DC Failed\n");
  SelectObject(memoryDC, bitmap);

  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  if (width == 0) width = info.bmWidth;
  if (height == 0) height = info.bmHeight;

  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
  surface->GetSurfaceDesc(&desc);

  HDC surfaceDC = nullptr;
  const HRESULT result = surface->GetDC(&surfaceDC);
  if (SUCCEEDED(result)) {
    // The destination is always the whole surface, so the part is scaled to fit: a 32 x 32 part on
    // a 64 x 64 surface is doubled both ways.
    StretchBlt(surfaceDC, 0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight), memoryDC, x, y, width,
               height, SRCCOPY);
    surface->ReleaseDC(surfaceDC);
  }
  DeleteDC(memoryDC);  // the bitmap is still selected; deleting the context lets it go
  return result;
}

// GDI does the colour conversion: SetPixel stores rgb in the surface's format and the lock reads
// the stored bits. On an RGB565 surface, RGB(255, 0, 0) is stored as bytes 00 F8 and comes back as
// 0xF800.
DWORD CSurfaceLoader::MatchColor(LPDIRECTDRAWSURFACE surface, COLORREF rgb) {
  if (surface == nullptr) return CLR_INVALID;
  DWORD result = CLR_INVALID;
  COLORREF saved = CLR_INVALID;
  HDC dc = nullptr;
  if (rgb != CLR_INVALID && SUCCEEDED(surface->GetDC(&dc))) {
    saved = GetPixel(dc, 0, 0);
    SetPixel(dc, 0, 0, rgb);
    // The DC has to go before the Lock below, because a surface stays locked while its DC is out.
    surface->ReleaseDC(dc);
  }

  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  HRESULT locked;
  // Without DDLOCK_WAIT a busy surface returns at once, so the call is repeated; any other result,
  // success or error, ends the loop.
  while ((locked = surface->Lock(nullptr, &desc, 0, nullptr)) == DDERR_WASSTILLDRAWING) {
  }
  if (SUCCEEDED(locked)) {
    const auto* bytes = static_cast<const BYTE*>(desc.lpSurface);
    result = static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) | (static_cast<DWORD>(bytes[2]) << 16) |
             (static_cast<DWORD>(bytes[3]) << 24);
    const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    // At 16 bits the mask is 0xFFFF, which drops the two bytes that belong to the next pixel. At
    // 32 bits there is nothing to drop, and shifting a DWORD by 32 would be undefined.
    if (bits < 32) result &= (DWORD{1} << bits) - 1;
    surface->Unlock(nullptr);
  }

  if (rgb != CLR_INVALID && SUCCEEDED(surface->GetDC(&dc))) {
    // saved is still CLR_INVALID if the first GetDC failed, and then there is no colour to put
    // back.
    if (saved != CLR_INVALID) SetPixel(dc, 0, 0, saved);
    surface->ReleaseDC(dc);
  }
  return result;
}

HRESULT CSurfaceLoader::SetSourceColorKey(LPDIRECTDRAWSURFACE surface, COLORREF rgb) {
  if (surface == nullptr) return DDERR_INVALIDOBJECT;
  DDCOLORKEY key;
  // Equal low and high ends make the key range a single value.
  key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = MatchColor(surface, rgb);
  return surface->SetColorKey(DDCKEY_SRCBLT, &key);
}

void* CSurfaceLoader::LockSurface(LPDIRECTDRAWSURFACE surface) {
  // Each call starts from a cleared description, so nothing from an earlier lock survives a failed
  // one.
  m_lockDesc = DDSURFACEDESC{};
  m_lockDesc.dwSize = DDSURFACEDESC_SIZE;
  if (surface == nullptr || FAILED(surface->Lock(nullptr, &m_lockDesc, DDLOCK_WAIT, nullptr))) return nullptr;
  return m_lockDesc.lpSurface;
}

void CSurfaceLoader::UnlockSurface(LPDIRECTDRAWSURFACE surface) {
  if (surface != nullptr) surface->Unlock(nullptr);
}

LONG CSurfaceLoader::GetSurfaceWidth(LPDIRECTDRAWSURFACE surface) {
  const LONG width = LockSurface(surface) != nullptr ? static_cast<LONG>(m_lockDesc.dwWidth) : 0;
  UnlockSurface(surface);
  return width;
}

LONG CSurfaceLoader::GetSurfaceHeight(LPDIRECTDRAWSURFACE surface) {
  // This lock overwrites m_lockDesc, as GetSurfaceWidth does, so values needed from an earlier
  // LockSurface must be copied out first.
  const LONG height = LockSurface(surface) != nullptr ? static_cast<LONG>(m_lockDesc.dwHeight) : 0;
  UnlockSurface(surface);
  return height;
}
