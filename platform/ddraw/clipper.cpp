// Clippers: a window that confines blits onto the windowed primary surface to its client area.
// Clip lists are not supported; a clipper only ever names a window.
#include "platform/ddraw/internal/ddraw_internal.h"

using platform::testing::DDrawCall;

namespace platform::ddraw {

DWORD Clipper::AddRef() { return ++m_references; }

DWORD Clipper::Release() {
  if (--m_references > 0) return m_references;
  m_owner.Destroy(this);
  return 0;
}

HRESULT Clipper::SetHWnd(DWORD flags, HWND window) {
  if (const HRESULT failure = InjectedFailure(DDrawCall::SetHWnd); FAILED(failure)) return failure;
  if (flags != 0) return DDERR_INVALIDPARAMS;
  m_window = window;
  return DD_OK;
}

HRESULT Clipper::GetHWnd(HWND* window) {
  if (window == nullptr) return DDERR_INVALIDPARAMS;
  *window = m_window;
  return DD_OK;
}

}  // namespace platform::ddraw
