// CDisplayScreen: set-up, release, clipping, clearing and presentation of the display (see the header).
#include "display/DisplayScreen.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/user.h"

namespace {

constexpr const char* kDefaultErrorText = "Direct Draw Init Error!";
constexpr const char* kErrorCaption = "Class Dromak Message";

}  // namespace

LONG CDisplayScreen::Init(HWND window, LONG width, LONG height, LONG mode) {
  m_directDraw = nullptr;
  m_primary = nullptr;
  m_back = nullptr;
  m_clipper = nullptr;
  m_window = window;
  m_width = width;
  m_height = height;
  m_mode = mode;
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
  m_desc = DDSURFACEDESC{};
  m_desc.dwSize = DDSURFACEDESC_SIZE;
  m_desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  m_desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  m_desc.dwWidth = static_cast<DWORD>(m_width);
  m_desc.dwHeight = static_cast<DWORD>(m_height);
  if (FAILED(m_directDraw->CreateSurface(&m_desc, &m_back, nullptr))) return Fail("BackSurface Surface Error!");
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
    std::memset(m_desc.lpSurface, 0, static_cast<std::size_t>(m_desc.lPitch) * m_desc.dwHeight);
  }
  UnlockBackSurface();
}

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
    POINT origin{};
    ClientToScreen(m_window, &origin);
    client = {client.left + origin.x, client.top + origin.y, client.right + origin.x, client.bottom + origin.y};
    result = m_primary->Blt(&client, m_back, nullptr, DDBLT_WAIT, nullptr);
  }
  if (result == DDERR_SURFACELOST) RestoreSurfaces();
}

void CDisplayScreen::RestoreSurfaces() {
  if (m_primary != nullptr && m_primary->IsLost() != DD_OK) m_primary->Restore();
  if (m_back != nullptr && m_back->IsLost() != DD_OK) m_back->Restore();
}

HRESULT CDisplayScreen::LockBackSurface() {
  if (m_back == nullptr) return DDERR_INVALIDOBJECT;
  m_desc = DDSURFACEDESC{};
  m_desc.dwSize = DDSURFACEDESC_SIZE;
  return m_back->Lock(nullptr, &m_desc, DDLOCK_WAIT, nullptr);
}

void CDisplayScreen::UnlockBackSurface() {
  if (m_back != nullptr) m_back->Unlock(nullptr);
}
