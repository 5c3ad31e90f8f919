// DirectDraw services in software: display objects, surfaces in memory and clippers.
// Surfaces are reference counted; surfaces and clippers made from a DirectDraw object are freed with
// it at the latest. Results are negative on failure; a refused request that is not supported here is
// said once on the debugger output. No toolkit type appears here.
#pragma once

#include "platform/win32/win32_types.h"

// Result codes.
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_INVALIDOBJECT = static_cast<HRESULT>(0x88760082u);
constexpr HRESULT DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096u);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = static_cast<HRESULT>(0x887600CDu);
constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AEu);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x88760248u);
constexpr HRESULT DDERR_NODC = static_cast<HRESULT>(0x8876024Bu);
constexpr HRESULT DDERR_NOTFLIPPABLE = static_cast<HRESULT>(0x88760246u);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887600E1u);

// Cooperative levels.
constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
constexpr DWORD DDSCL_NORMAL = 0x00000008;
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;

// Which fields of a surface description are valid.
constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr DWORD DDSD_LPSURFACE = 0x00000800;
constexpr DWORD DDSD_CKSRCBLT = 0x00010000;  // ddckCKSrcBlt holds the surface's source colour key
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;

// Surface capabilities.
constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x00000020;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;

// Pixel format flags.
constexpr DWORD DDPF_ALPHAPIXELS = 0x00000001;  // the format has an alpha channel (dwRGBAlphaBitMask)
constexpr DWORD DDPF_RGB = 0x00000040;

// Lock, blit, flip and colour-key flags.
constexpr DWORD DDLOCK_WAIT = 0x00000001;
constexpr DWORD DDBLT_KEYSRC = 0x00008000;
constexpr DWORD DDBLT_ALPHASRC = 0x00000080;                // blend by the source's alpha channel
constexpr DWORD DDBLT_ALPHASRCCONSTOVERRIDE = 0x00000100;  // blend at DDBLTFX::dwAlphaSrcConst
constexpr DWORD DDBLT_COLORFILL = 0x00000400;              // fill with DDBLTFX::dwFillColor
constexpr DWORD DDBLT_WAIT = 0x01000000;
constexpr DWORD DDFLIP_WAIT = 0x00000001;
constexpr DWORD DDCKEY_SRCBLT = 0x00000008;

struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue = 0;
  DWORD dwColorSpaceHighValue = 0;
};

// The effects record of a blit: what DDBLT_ALPHASRCCONSTOVERRIDE and DDBLT_COLORFILL take.
struct DDBLTFX {
  DWORD dwSize = sizeof(DDBLTFX);
  DWORD dwAlphaSrcConst = 0;  // 0 (transparent) to 255 (opaque)
  DWORD dwFillColor = 0;      // a pixel value in the destination's format
};

struct DDSCAPS {
  DWORD dwCaps = 0;
};

struct DDPIXELFORMAT {
  DWORD dwSize = 32;
  DWORD dwFlags = 0;
  DWORD dwFourCC = 0;
  DWORD dwRGBBitCount = 0;
  DWORD dwRBitMask = 0;
  DWORD dwGBitMask = 0;
  DWORD dwBBitMask = 0;
  DWORD dwRGBAlphaBitMask = 0;
};

// The size the callers put into dwSize; Lock and GetSurfaceDesc refuse any other.
constexpr DWORD DDSURFACEDESC_SIZE = 108;

struct DDSURFACEDESC {
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  DWORD dwHeight = 0;
  DWORD dwWidth = 0;
  LONG lPitch = 0;
  DWORD dwBackBufferCount = 0;
  void* lpSurface = nullptr;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};

class IDirectDrawClipper;

class IDirectDrawSurface {
 public:
  // One more reference; returns the new count.
  virtual DWORD AddRef() = 0;
  // One reference fewer; at none the surface goes, and a front buffer's back buffers and the clipper
  // it holds lose its references. Returns the count left.
  virtual DWORD Release() = 0;
  // Copies the source into this surface, converting the pixel format. Destination and source
  // rectangles may be null for the whole surface; sizes that differ stretch (nearest neighbour).
  // DDBLT_KEYSRC skips the source's colour key. DDBLT_ALPHASRC lays the source over the destination
  // by its alpha channel (premultiplied) when its format has one, else opaquely; with
  // DDBLT_ALPHASRCCONSTOVERRIDE every source pixel's opacity is also scaled by the effects record's
  // dwAlphaSrcConst. DDBLT_COLORFILL (no source) fills the destination with the record's dwFillColor.
  // Onto the windowed primary the destination is in screen coordinates and the copy goes to the
  // clipper's window; onto a surface with a clipper the destination may reach past the surface and
  // only its part inside is written; else it must lie inside. Other flags fail.
  virtual HRESULT Blt(const RECT* destRect, IDirectDrawSurface* source, const RECT* sourceRect, DWORD flags,
                      DDBLTFX* effects) = 0;
  // On a front buffer: the back buffer's memory becomes the front's and is shown, the chain turns by
  // one. Only without an override surface and with no flag but DDFLIP_WAIT.
  virtual HRESULT Flip(IDirectDrawSurface* override, DWORD flags) = 0;
  // A front buffer's first back buffer, with a reference added; caps must be DDSCAPS_BACKBUFFER.
  virtual HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached) = 0;
  // Size, pitch, pixel format, caps and colour key; desc->dwSize must be DDSURFACEDESC_SIZE.
  virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) = 0;
  // Locks the whole surface when rect is null (no other rectangle) and fills desc, lpSurface
  // included; `event` must be null. The surface refuses drawing until Unlock.
  virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) = 0;
  // Ends a lock; a full-screen front buffer shows what was written.
  virtual HRESULT Unlock(void* address) = 0;
  // Lends the surface's own device context, which draws straight into its memory, until ReleaseDC.
  virtual HRESULT GetDC(HDC* dc) = 0;
  // Takes back the context GetDC lent; any other handle fails.
  virtual HRESULT ReleaseDC(HDC dc) = 0;
  // Sets (or with a null key clears) the source colour key, one colour in the surface's format;
  // only DDCKEY_SRCBLT, and no range.
  virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  // Attaches a clipper of the same DirectDraw object (null detaches). On the windowed primary it names
  // the window that blits go to; on any other surface blits onto it are clipped to its bounds.
  virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
  // DDERR_SURFACELOST once the display's mode has changed under the surface, else DD_OK.
  virtual HRESULT IsLost() = 0;
  // Gives a lost surface its memory back, zeroed; does nothing to one that is not lost.
  virtual HRESULT Restore() = 0;

 protected:
  virtual ~IDirectDrawSurface() = default;
};

class IDirectDrawClipper {
 public:
  // One more reference; returns the new count.
  virtual DWORD AddRef() = 0;
  // One reference fewer; at none the clipper goes. Returns the count left.
  virtual DWORD Release() = 0;
  // The window that blits onto the windowed primary go to (null for none); flags must be 0.
  virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
  // The window SetHWnd set, or null.
  virtual HRESULT GetHWnd(HWND* window) = 0;

 protected:
  virtual ~IDirectDrawClipper() = default;
};

class IDirectDraw {
 public:
  // One more reference; returns the new count.
  virtual DWORD AddRef() = 0;
  // One reference fewer; at none the object goes, and every surface and clipper made from it with
  // it. Returns the count left.
  virtual DWORD Release() = 0;
  // DDSCL_NORMAL (which restores the display mode) or DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN with the
  // window that the display shows in; anything else fails.
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  // In exclusive full-screen use only, 16 bits per pixel only: the display becomes width x height
  // and the object's surfaces are lost.
  virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
  // The desktop's own mode again, if a mode was set; the window shows normally.
  virtual HRESULT RestoreDisplayMode() = 0;
  // A primary surface (windowed, full screen, or a flip chain of 1 to 8 back buffers) or a plain
  // off-screen surface of the given size, in the display's or a given RGB565 or XRGB8888 format.
  // Memory from the caller and an outer object fail.
  virtual HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* outer) = 0;
  // A clipper with no window; flags must be 0 and outer null.
  virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, void* outer) = 0;

 protected:
  virtual ~IDirectDraw() = default;
};

using LPDIRECTDRAW = IDirectDraw*;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface*;
using LPDIRECTDRAWCLIPPER = IDirectDrawClipper*;
using LPDDSURFACEDESC = DDSURFACEDESC*;

struct GUID;

// Creates the DirectDraw object of the default display driver. Any driver id or outer object fails.
HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** directDraw, void* outer);
