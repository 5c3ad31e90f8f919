// CDisplayScreen: set-up, release, clipping, clearing and presentation of the display, and the drawing
// steps of the artist's view (see the header).
#include "display/DisplayScreen.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "display/OffscreenSurface.h"
#include "platform/win32/user.h"

namespace {

// Shown when ReportError is reached with m_errorText still empty, as happens when Init is given an
// unknown mode.
constexpr const char* kDefaultErrorText = "Direct Draw Init Error!";
constexpr const char* kErrorCaption = "Class Dromak Message";

}  // namespace

// The pointers are overwritten without being released, so a display that is already set up has to
// go through ReleaseAll before Init is called again.
LONG CDisplayScreen::Init(HWND window, LONG width, LONG height, LONG mode) {
  m_directDraw = nullptr;
  m_primary = nullptr;
  m_back = nullptr;
  m_clipper = nullptr;
  m_window = window;
  m_width = width;
  m_height = height;
  m_mode = mode;
  // Only the full-screen set-up uses this depth; a windowed display keeps the desktop's format.
  m_depth = 16;
  m_errorText[0] = '\0';

  LONG result = 0;
  if (mode == MODE_FULLSCREEN) {
    result = InitFullScreen();
  } else if (mode == MODE_WINDOWED) {
    result = InitWindowed();
  } else {
    result = ReportError();  // there is no other mode: nothing was set up
  }
  return result != 0 ? 1 : 0;
}

LONG CDisplayScreen::InitFullScreen() {
  if (FAILED(DirectDrawCreate(nullptr, &m_directDraw, nullptr))) return Fail("Direct Draw Create Error!");
  // Exclusive access has to come first: DirectDraw allows the mode change and the flipping chain
  // below only to a window that holds it.
  if (FAILED(m_directDraw->SetCooperativeLevel(m_window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))) {
    return Fail("CoorperativeLevel mode Error!");
  }
  if (FAILED(m_directDraw->SetDisplayMode(static_cast<DWORD>(m_width), static_cast<DWORD>(m_height),
                                           static_cast<DWORD>(m_depth)))) {
    return Fail("Display Mode Error!");
  }
  m_desc = DDSURFACEDESC{};
  m_desc.dwSize = DDSURFACEDESC_SIZE;
  m_desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  m_desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  m_desc.dwBackBufferCount = 1;
  if (FAILED(m_directDraw->CreateSurface(&m_desc, &m_primary, nullptr))) return Fail("Create Surface Error!");
  // The back buffer was created along with the primary surface, so it is fetched, not made. The
  // fetch adds a reference, which ReleaseAll gives back in this mode.
  DDSCAPS backBufferCaps{DDSCAPS_BACKBUFFER};
  if (FAILED(m_primary->GetAttachedSurface(&backBufferCaps, &m_back))) return Fail("BackSurface Create Error!");
  return 1;
}

LONG CDisplayScreen::InitWindowed() {
  if (FAILED(DirectDrawCreate(nullptr, &m_directDraw, nullptr))) return Fail("Direct Draw Create Error!");
  if (FAILED(m_directDraw->SetCooperativeLevel(m_window, DDSCL_NORMAL))) return Fail("CooperativeLevel mode Error!");
  m_desc = DDSURFACEDESC{};
  m_desc.dwSize = DDSURFACEDESC_SIZE;
  m_desc.dwFlags = DDSD_CAPS;
  m_desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  if (FAILED(m_directDraw->CreateSurface(&m_desc, &m_primary, nullptr))) return Fail("Create Surface Error!");
  // A window cannot flip, so the back surface is a separate off-screen surface of the display's
  // size, which Present copies to the primary.
  m_desc = OffscreenSurfaceDesc(m_width, m_height);
  if (FAILED(m_directDraw->CreateSurface(&m_desc, &m_back, nullptr))) return Fail("BackSurface Surface Error!");
  // The primary surface covers the whole desktop; a clipper tied to the window keeps Present's
  // blit within the window's visible part.
  if (FAILED(m_directDraw->CreateClipper(0, &m_clipper, nullptr))) return Fail("Clipper Create Error!");
  if (FAILED(m_clipper->SetHWnd(0, m_window))) return Fail("Clipper Setting Error! - Window -");
  if (FAILED(m_primary->SetClipper(m_clipper))) return Fail("Clipper Setting Error! - Primary Surface -");
  // The primary surface keeps the clipper alive from here.
  m_clipper->Release();
  m_clipper = nullptr;
  return 1;
}

LONG CDisplayScreen::Fail(const char* text) {
  std::snprintf(m_errorText, sizeof m_errorText, "%s", text);
  return ReportError();
}

LONG CDisplayScreen::ReportError() {
  if (m_errorText[0] == '\0') std::snprintf(m_errorText, sizeof m_errorText, "%s", kDefaultErrorText);
  // Everything is released before the box opens, so that exclusive full screen does not hide it
  // and code running meanwhile finds null pointers. The text survives, as ReleaseAll leaves
  // m_errorText alone.
  ReleaseAll();
  MessageBoxA(m_window, m_errorText, kErrorCaption, MB_OK);
  return 0;
}

void CDisplayScreen::ReleaseAll() {
  if (m_directDraw == nullptr) return;
  if (m_mode == MODE_FULLSCREEN && m_back != nullptr) {
    m_back->Release();
    m_back = nullptr;
  }
  if (m_primary != nullptr) {
    m_primary->Release();
    m_primary = nullptr;
  }
  if (m_backdrop != nullptr) {
    m_backdrop->Release();
    m_backdrop = nullptr;
  }
  // The clipper belonged to the back surface being given up; clearing the flag makes ClipToArea
  // attach a new one after the next Init.
  m_areaClipped = 0;
  m_directDraw->RestoreDisplayMode();
  // The windowed back surface, and a clipper that a failed set-up still held, go with the object.
  m_directDraw->Release();
  m_directDraw = nullptr;
  m_back = nullptr;
  m_clipper = nullptr;
}

void CDisplayScreen::ClearBackSurface() {
  if (m_back == nullptr) return;
  if (SUCCEEDED(LockBackSurface())) {
    // Pitch times height comes from the lock's description, so the lock must succeed before m_desc
    // is used here.
    std::memset(m_desc.lpSurface, 0, static_cast<std::size_t>(m_desc.lPitch) * m_desc.dwHeight);
  }
  UnlockBackSurface();
}

// Cuts the source by as much as the destination, so the scale stays 1:1. At x = -10 a
// 64-pixel-wide source is read from column 10 and drawn to columns 0 to 53. On a 640-pixel-wide
// display, x = 600 leaves 40 source columns.
void CDisplayScreen::BltClipped(LONG x, LONG y, LPDIRECTDRAWSURFACE source, RECT sourceRect, DWORD flags) {
  if (m_back == nullptr) return;
  // The tests use the unclipped right and bottom, x + R and y + B.
  RECT dest{x, y, x + sourceRect.right, y + sourceRect.bottom};
  if (x < 0) {
    dest.left = 0;
    sourceRect.left -= x;
  }
  if (y < 0) {
    dest.top = 0;
    sourceRect.top -= y;
  }
  if (x + sourceRect.right > m_width - 1) {
    sourceRect.right = m_width - x;
    dest.right = m_width;
  }
  if (y + sourceRect.bottom > m_height - 1) {
    sourceRect.bottom = m_height - y;
    dest.bottom = m_height;
  }
  if (FAILED(m_back->Blt(&dest, source, &sourceRect, flags | DDBLT_WAIT, nullptr))) RestoreSurfaces();
}

void CDisplayScreen::Present() {
  if (m_primary == nullptr) return;
  HRESULT result = DD_OK;
  if (m_mode == MODE_FULLSCREEN) {
    result = m_primary->Flip(nullptr, DDFLIP_WAIT);
  } else {
    RECT client{};
    GetClientRect(m_window, &client);
    // For a 640x480 picture in a 1400x1000 client area the factor is min(2, 2) = 2, giving
    // 1280x960 at offset (60, 20). In a smaller client area the factor stays 1 and the offsets
    // turn negative, so the picture's edges are clipped evenly.
    if (m_wholeFactor == 1) {
      const LONG factor = std::max<LONG>(1, std::min(client.right / m_width, client.bottom / m_height));
      const LONG left = (client.right - m_width * factor) / 2;
      const LONG top = (client.bottom - m_height * factor) / 2;
      client = {left, top, left + m_width * factor, top + m_height * factor};
    }
    // Blits to the primary surface use screen coordinates, so the client rectangle is moved by the
    // client area's origin on the screen.
    POINT origin{};
    ClientToScreen(m_window, &origin);
    client = {client.left + origin.x, client.top + origin.y, client.right + origin.x, client.bottom + origin.y};
    result = m_primary->Blt(&client, m_back, nullptr, DDBLT_WAIT, nullptr);
  }
  if (result == DDERR_SURFACELOST) RestoreSurfaces();
}

// Restoring brings back a surface's memory but not its pixels, so the picture returns only when a
// later frame is composed and presented.
void CDisplayScreen::RestoreSurfaces() {
  if (m_primary != nullptr && m_primary->IsLost() != DD_OK) m_primary->Restore();
  if (m_back != nullptr && m_back->IsLost() != DD_OK) m_back->Restore();
}

// The description is rebuilt for each lock and overwrites m_desc; the pixel pointer and pitch read
// from it hold only until UnlockBackSurface.
HRESULT CDisplayScreen::LockBackSurface() {
  if (m_back == nullptr) return DDERR_INVALIDOBJECT;
  m_desc = DDSURFACEDESC{};
  m_desc.dwSize = DDSURFACEDESC_SIZE;
  return m_back->Lock(nullptr, &m_desc, DDLOCK_WAIT, nullptr);
}

void CDisplayScreen::UnlockBackSurface() {
  if (m_back != nullptr) m_back->Unlock(nullptr);
}

// The work is done once per back surface and remembered in m_areaClipped; after a failure the flag
// stays 0, so the next zoomed blit tries again.
LONG CDisplayScreen::ClipToArea() {
  if (m_areaClipped == 1) return 1;
  if (m_directDraw == nullptr || m_back == nullptr) return 0;
  LPDIRECTDRAWCLIPPER clipper = nullptr;
  if (FAILED(m_directDraw->CreateClipper(0, &clipper, nullptr))) return 0;
  // The back surface keeps the clipper alive from here. The frame's own blits are clipped before
  // they reach it, so they come out as they did without it.
  const bool attached = SUCCEEDED(m_back->SetClipper(clipper));
  clipper->Release();
  m_areaClipped = attached ? 1 : 0;
  return m_areaClipped;
}

// The source is not trimmed as in BltClipped, because an edge can cut through an enlarged pixel:
// at zoom 4, x = -2 hides half a source column. The clipper cuts the destination instead, and
// without one nothing is drawn.
void CDisplayScreen::BltZoomed(LONG x, LONG y, LPDIRECTDRAWSURFACE source, RECT sourceRect, LONG zoom, DWORD flags,
                               DDBLTFX* effects) {
  if (m_back == nullptr || source == nullptr || zoom < 1 || ClipToArea() == 0) return;
  const LONG width = sourceRect.right - sourceRect.left;
  const LONG height = sourceRect.bottom - sourceRect.top;
  // A picture that lies wholly outside draws nothing; one that overlaps keeps its exact scale.
  if (x >= m_width || y >= m_height || x + width * zoom <= 0 || y + height * zoom <= 0) return;
  RECT dest{x, y, x + width * zoom, y + height * zoom};
  if (FAILED(m_back->Blt(&dest, source, &sourceRect, flags | DDBLT_WAIT, effects))) RestoreSurfaces();
}

// Alpha is tested first, so a sprite with both an alpha channel and a colour key is blended. If
// the description cannot be read, the result is 0 and the sprite is copied opaque.
DWORD CDisplayScreen::TransparencyFlags(LPDIRECTDRAWSURFACE sprite) {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  if (sprite == nullptr || FAILED(sprite->GetSurfaceDesc(&desc))) return 0;
  if ((desc.ddpfPixelFormat.dwFlags & DDPF_ALPHAPIXELS) != 0) return DDBLT_ALPHASRC;
  return (desc.dwFlags & DDSD_CKSRCBLT) != 0 ? DDBLT_KEYSRC : 0;
}

// A COLORREF holds red in its lowest byte, whatever the surface's order, so each channel is placed
// by its mask. For a red mask of 0xF800, 5 bits wide, 0xFF becomes 31 and is shifted left by 11,
// giving 0xF800. The masks must be contiguous runs of bits.
DWORD CDisplayScreen::PixelOf(COLORREF color) {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  if (m_back == nullptr || FAILED(m_back->GetSurfaceDesc(&desc))) return 0;
  const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
  // Each channel keeps its top bits, as many as its mask holds (at most all 8), at the mask's top.
  auto place = [](DWORD channel, DWORD mask) -> DWORD {
    if (mask == 0) return 0;
    const int width = std::popcount(mask);
    const int bits = std::min(width, 8);
    return (channel >> (8 - bits) << (std::countr_zero(mask) + width - bits)) & mask;
  };
  return place(color & 0xFF, format.dwRBitMask) | place((color >> 8) & 0xFF, format.dwGBitMask) |
         place((color >> 16) & 0xFF, format.dwBBitMask);
}

// An existing backdrop surface is repainted, so changing colours allocates nothing new. It has the
// back surface's size, which lets DrawBackdrop copy it whole without scaling.
LONG CDisplayScreen::MakeBackdrop(COLORREF first, COLORREF second, LONG square) {
  if (m_directDraw == nullptr || m_back == nullptr) return 0;
  if (m_backdrop == nullptr) {
    DDSURFACEDESC desc = OffscreenSurfaceDesc(m_width, m_height);
    if (FAILED(m_directDraw->CreateSurface(&desc, &m_backdrop, nullptr))) {
      m_backdrop = nullptr;
      return 0;
    }
  }
  DDBLTFX fill;
  fill.dwFillColor = PixelOf(first);
  m_backdrop->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
  if (square <= 0) return 1;
  // Made once per choice of backdrop, so one fill per square is cheap enough.
  fill.dwFillColor = PixelOf(second);
  for (LONG y = 0; y < m_height; y += square) {
    // Rows alternate their starting column: with 16-pixel squares, row 0 fills from x = 16, 48 and
    // so on, row 1 from 0, 32 and so on. The top-left square thus keeps the first colour, and
    // squares at the right and bottom edges are cut to fit.
    for (LONG x = (y / square) % 2 == 0 ? square : 0; x < m_width; x += 2 * square) {
      RECT area{x, y, std::min(x + square, m_width), std::min(y + square, m_height)};
      m_backdrop->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
    }
  }
  return 1;
}

void CDisplayScreen::DrawBackdrop() {
  if (m_back == nullptr) return;
  if (m_backdrop == nullptr || FAILED(m_back->Blt(nullptr, m_backdrop, nullptr, DDBLT_WAIT, nullptr))) {
    ClearBackSurface();
  }
}

void CDisplayScreen::FillArea(RECT area, COLORREF color) {
  if (m_back == nullptr) return;
  // Clamping by hand makes the fill independent of whether the back surface has a clipper yet:
  // left = -5, right = 20 becomes 0 to 20. A rectangle wholly outside comes out empty or inverted
  // and is dropped before the blit.
  area = {std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min(area.right, m_width),
          std::min(area.bottom, m_height)};
  if (area.left >= area.right || area.top >= area.bottom) return;
  DDBLTFX fill;
  fill.dwFillColor = PixelOf(color);
  m_back->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
}
