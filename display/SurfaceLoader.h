// CSurfaceLoader: turns a bitmap (a resource of the program, or else a picture file that the platform
// reads) into an off-screen DirectDraw surface of the bitmap's size in the display's pixel format, with
// a source colour key that is the surface's own encoding of m_colorKey (none for a picture with alpha
// or tRNS, which shows by its alpha alone), and reads a surface's size back
// by locking it.
// Needs the display's DirectDraw object. It owns none of the surfaces it makes: each new surface goes
// to the caller with its one reference. Failures go to the debugger output only.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/win32_types.h"

class CSurfaceLoader {
 public:
  // A new surface holding the named bitmap, keyed on m_colorKey unless it is a picture file with
  // transparency of its own (alpha or tRNS); null when either step fails.
  LPDIRECTDRAWSURFACE LoadSurface(LPDIRECTDRAW directDraw, LPCSTR name);

  // A new surface of the part of the bitmap (all of it when the part is empty), keyed on m_colorKey
  // unless the file it was read from has transparency of its own, as LoadSurface keys; null when it
  // can't be made. The bitmap stays the caller's.
  LPDIRECTDRAWSURFACE LoadSurfaceFromBitmap(LPDIRECTDRAW directDraw, HBITMAP bitmap, const RECT& part, LPCSTR file);

  // A new surface holding the bitmap stretched to width x height (0 = the bitmap's own), no colour key.
  LPDIRECTDRAWSURFACE CreateSurfaceFromBitmap(LPDIRECTDRAW directDraw, LPCSTR name, LONG width, LONG height);

  // Copies the part x, y, width, height of the bitmap (0 = the bitmap's size) onto the whole surface.
  // E_FAIL when either is missing, else the result of the surface's GetDC.
  HRESULT CopyBitmapToSurface(LPDIRECTDRAWSURFACE surface, HBITMAP bitmap, LONG x, LONG y, LONG width, LONG height);

  // The surface's raw value for rgb, found by writing rgb into pixel (0, 0) and reading it back; the
  // pixel then gets its colour back. With CLR_INVALID: the raw value of pixel (0, 0), nothing written.
  // CLR_INVALID when the surface is missing or cannot be locked.
  DWORD MatchColor(LPDIRECTDRAWSURFACE surface, COLORREF rgb);

  // Makes the surface's value for rgb its one transparent value for source-keyed blits.
  HRESULT SetSourceColorKey(LPDIRECTDRAWSURFACE surface, COLORREF rgb);

  // Locks the whole surface, waiting while it is busy, into m_lockDesc; its memory, or null.
  void* LockSurface(LPDIRECTDRAWSURFACE surface);
  void UnlockSurface(LPDIRECTDRAWSURFACE surface);

  // The size read from a lock of the surface; 0 when it cannot be locked.
  LONG GetSurfaceWidth(LPDIRECTDRAWSURFACE surface);
  LONG GetSurfaceHeight(LPDIRECTDRAWSURFACE surface);

  DDSURFACEDESC m_lockDesc{};
  COLORREF m_colorKey = RGB(0, 0, 0);

 private:
  // A new surface of the bitmap's size holding a whole copy of it; the bitmap stays the caller's.
  LPDIRECTDRAWSURFACE SurfaceOfBitmap(LPDIRECTDRAW directDraw, HBITMAP bitmap);
};
