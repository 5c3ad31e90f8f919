// A surface that only counts references, for state logic that must release each surface once.
#pragma once

#include "platform/ddraw/ddraw.h"

// Stands in for a surface where a test only needs to know how often it was released. Release
// counts and never deletes, so the test owns the object and can still read `releases` afterwards.
class CountingSurface : public IDirectDrawSurface {
 public:
  int releases = 0;
  DWORD AddRef() override { return 1; }
  // Returns the number of releases so far, not the references left: 1 on the first call, 2 on the
  // second.
  DWORD Release() override { return static_cast<DWORD>(++releases); }
  // Drawing and access calls fail and leave their output arguments untouched.
  HRESULT Blt(const RECT*, IDirectDrawSurface*, const RECT*, DWORD, DDBLTFX*) override { return E_NOTIMPL; }
  HRESULT Flip(IDirectDrawSurface*, DWORD) override { return E_NOTIMPL; }
  HRESULT GetAttachedSurface(DDSCAPS*, IDirectDrawSurface**) override { return E_NOTIMPL; }
  HRESULT GetSurfaceDesc(DDSURFACEDESC*) override { return E_NOTIMPL; }
  HRESULT Lock(RECT*, DDSURFACEDESC*, DWORD, HANDLE) override { return E_NOTIMPL; }
  HRESULT Unlock(void*) override { return E_NOTIMPL; }
  HRESULT GetDC(HDC*) override { return E_NOTIMPL; }
  HRESULT ReleaseDC(HDC) override { return E_NOTIMPL; }
  HRESULT SetColorKey(DWORD, DDCOLORKEY*) override { return E_NOTIMPL; }
  HRESULT SetClipper(IDirectDrawClipper*) override { return E_NOTIMPL; }
  HRESULT IsLost() override { return DD_OK; }
  HRESULT Restore() override { return DD_OK; }
};
