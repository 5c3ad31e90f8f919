// Surfaces: memory in RGB565 or XRGB8888 with rows padded to a multiple of 4 bytes, locks, device
// contexts, colour keys, blits and flips. The windowed primary has no memory: a blit onto it goes
// into its clipper's window, in screen coordinates. A full-screen front buffer shows in the
// cooperative window whenever it changes (blit, flip, unlock, device context given back).
// A surface is lost when its display's mode changes; it then refuses to be drawn on or read until
// Restore gives its memory back, zeroed. Sub-rectangle locks are not supported. A clipper on a
// surface in memory lets blits reach past its edges: only the part inside is written.
// A 32-bit off-screen surface that a picture with transparency was copied into holds premultiplied
// ARGB8888 from then on and says so in its pixel format (DDPF_ALPHAPIXELS, alpha mask 0xFF000000), so
// a plain blit shows the picture over black and a blend lays it over what is there.
// Its device context is made on the first GetDC and kept, held back between uses, until the surface
// goes, so that a frame's GetDC and ReleaseDC make and destroy nothing. A bitmap copied whole into a
// surface may share its memory (pixel_memory.h): whatever writes the memory un-shares it first, and
// a copy that finds no memory fails as DDERR_OUTOFMEMORY.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/ddraw/internal/ddraw_internal.h"
#include "platform/gdi/internal/surface_dc.h"

using platform::testing::DDrawCall;

namespace platform::ddraw {

namespace {

bool Inside(const RECT& rect, int width, int height) {
  return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom && rect.right <= width &&
         rect.bottom <= height;
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

Surface::Surface(DirectDraw& owner, Kind kind, PixelFormat format, int width, int height,
                 PixelMemory memory)
    : m_owner(owner),
      m_kind(kind),
      m_format(format),
      m_width(width),
      m_height(height),
      m_pitch(memory ? PitchFor(format, width) : 0),
      m_memory(std::move(memory)),
      m_modeGeneration(owner.ModeGeneration()) {}

void Surface::DcRelease::operator()(HDC dc) const { DestroySurfaceDC(dc); }

DWORD Surface::AddRef() { return ++m_references; }

DWORD Surface::Release() {
  if (--m_references > 0) return m_references;
  m_owner.Destroy(this);
  return 0;
}

void Surface::AttachBackBuffer(Surface* back) { m_backBuffers.push_back(back); }

void Surface::DropReferences() {
  for (Surface* back : m_backBuffers) back->Release();
  m_backBuffers.clear();
  if (m_clipper != nullptr) m_clipper->Release();
  m_clipper = nullptr;
}

bool Surface::Lost() const { return m_modeGeneration != m_owner.ModeGeneration(); }

PixelFormat Surface::Format() const { return m_alpha ? PixelFormat::Argb8888 : m_format; }

PixelView Surface::View() const {
  // One view type serves sources and destinations; this one is only read.
  return {const_cast<std::uint8_t*>(m_memory.ReadableBits()), m_width, m_height, m_pitch, Format()};
}

PixelView Surface::WritableView() { return {m_memory.WritableBits(), m_width, m_height, m_pitch, Format()}; }

void Surface::FillDescription(DDSURFACEDESC& desc) const {
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | (m_memory ? DDSD_PITCH : 0);
  desc.dwHeight = static_cast<DWORD>(m_height);
  desc.dwWidth = static_cast<DWORD>(m_width);
  desc.lPitch = m_pitch;
  desc.dwBackBufferCount = static_cast<DWORD>(m_backBuffers.size());
  if (!m_backBuffers.empty()) desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
  desc.lpSurface = nullptr;
  desc.ddckCKSrcBlt = m_colorKey ? DDCOLORKEY{*m_colorKey, *m_colorKey} : DDCOLORKEY{};
  if (m_colorKey) desc.dwFlags |= DDSD_CKSRCBLT;
  desc.ddpfPixelFormat = DescribeFormat(Format());
  switch (m_kind) {
    case Kind::WindowedPrimary:
      desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
      break;
    case Kind::FrontBuffer:
      desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER |
                            (m_backBuffers.empty() ? 0 : DDSCAPS_FLIP | DDSCAPS_COMPLEX);
      break;
    case Kind::BackBuffer:
      desc.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
      break;
    case Kind::OffScreen:
      desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
      break;
  }
}

void Surface::FollowMemory() {
  if (m_dc) FollowSurfaceMemory(m_dc.get());
}

bool Surface::Unshare() {
  if (!m_memory.IsShared()) return true;
  if (!m_memory.Unshare()) return false;
  FollowMemory();
  return true;
}

void Surface::PresentIfFront() {
  if (m_kind != Kind::FrontBuffer) return;
  PresentToWindow(m_owner.CooperativeWindow(), View(), Whole(), nullptr, nullptr, m_owner.Scratch());
}

HRESULT Surface::Blt(const RECT* destRect, IDirectDrawSurface* source, const RECT* sourceRect, DWORD flags,
                     DDBLTFX* effects) {
  if (const HRESULT failure = InjectedFailure(DDrawCall::Blt); FAILED(failure)) return failure;
  constexpr DWORD kKnown = DDBLT_WAIT | DDBLT_KEYSRC | DDBLT_ALPHASRC | DDBLT_ALPHASRCCONSTOVERRIDE | DDBLT_COLORFILL;
  if ((flags & ~kKnown) != 0) return Unsupported("Blt with flags other than waiting, keys, alpha and colour fills");
  const bool usesEffects = (flags & (DDBLT_ALPHASRCCONSTOVERRIDE | DDBLT_COLORFILL)) != 0;
  if (usesEffects != (effects != nullptr)) return usesEffects ? DDERR_INVALIDPARAMS : Unsupported("Blt with effects");
  if (effects != nullptr && effects->dwSize != sizeof(DDBLTFX)) return DDERR_INVALIDPARAMS;
  if ((flags & DDBLT_COLORFILL) != 0) return Fill(destRect, flags, *effects, source);
  if (source == nullptr) return DDERR_INVALIDPARAMS;
  auto* from = dynamic_cast<Surface*>(source);
  if (from == nullptr) return DDERR_INVALIDOBJECT;
  if (Lost() || from->Lost()) return DDERR_SURFACELOST;
  if (Busy() || from->Busy()) return DDERR_SURFACEBUSY;
  if (!from->m_memory) return Unsupported("Blt from the windowed primary surface");

  const RECT sourceArea = sourceRect != nullptr ? *sourceRect : from->Whole();
  if (!Inside(sourceArea, from->m_width, from->m_height)) return DDERR_INVALIDRECT;
  const DWORD* key = nullptr;
  if ((flags & DDBLT_KEYSRC) != 0) {
    if (!from->m_colorKey) return DDERR_INVALIDPARAMS;  // keyed blit from a surface without a key
    key = &*from->m_colorKey;
  }
  const bool blends = (flags & (DDBLT_ALPHASRC | DDBLT_ALPHASRCCONSTOVERRIDE)) != 0;
  if (m_kind == Kind::WindowedPrimary) {
    if (blends) return Unsupported("Blt with alpha onto the windowed primary surface");
    return BltToWindow(destRect, *from, sourceArea, key);
  }

  const RECT destArea = destRect != nullptr ? *destRect : Whole();
  RECT clip{};
  if (const HRESULT refused = Clip(destArea, clip); refused != DD_OK) return refused;
  if (clip.left >= clip.right || clip.top >= clip.bottom) return DD_OK;  // wholly clipped away
  if (!Unshare()) return DDERR_OUTOFMEMORY;
  PixelView fromView = from->View();
  RECT fromArea = sourceArea;
  PixelMemory copy;
  if (from == this && Overlap(sourceArea, destArea)) {
    // Read everything before writing anything: copy the source part aside first.
    const int width = sourceArea.right - sourceArea.left;
    const int height = sourceArea.bottom - sourceArea.top;
    copy = AllocatePixels(m_format, width, height);
    if (!copy) return DDERR_OUTOFMEMORY;
    const PixelView aside{copy.WritableBits(), width, height, PitchFor(m_format, width), m_format};
    const RECT asideArea{0, 0, width, height};
    BlitPixels(fromView, sourceArea, aside, asideArea, asideArea, nullptr, m_owner.Scratch());
    fromView = aside;
    fromArea = asideArea;
  }
  if (blends || key != nullptr) {
    const Blend blend{(flags & DDBLT_ALPHASRC) != 0,
                      (flags & DDBLT_ALPHASRCCONSTOVERRIDE) != 0 ? static_cast<int>(std::min<DWORD>(effects->dwAlphaSrcConst, 255)) : 255};
    BlendPixels(fromView, fromArea, WritableView(), destArea, clip, key, blend, m_owner.Scratch());
  } else {
    BlitPixels(fromView, fromArea, WritableView(), destArea, clip, key, m_owner.Scratch());
  }
  PresentIfFront();
  return DD_OK;
}

HRESULT Surface::Clip(const RECT& destArea, RECT& clip) const {
  if (m_clipper == nullptr) {
    if (!Inside(destArea, m_width, m_height)) return DDERR_INVALIDRECT;
    clip = destArea;
    return DD_OK;
  }
  // With a clipper only an empty or reversed rectangle is wrong; the surface's bounds clip the rest.
  if (destArea.left >= destArea.right || destArea.top >= destArea.bottom) return DDERR_INVALIDRECT;
  clip = {std::max<LONG>(destArea.left, 0), std::max<LONG>(destArea.top, 0), std::min<LONG>(destArea.right, m_width),
          std::min<LONG>(destArea.bottom, m_height)};
  return DD_OK;
}

HRESULT Surface::Fill(const RECT* destRect, DWORD flags, const DDBLTFX& effects, IDirectDrawSurface* source) {
  if (source != nullptr || (flags & (DDBLT_KEYSRC | DDBLT_ALPHASRC | DDBLT_ALPHASRCCONSTOVERRIDE)) != 0) {
    return DDERR_INVALIDPARAMS;  // a fill has no source to key or blend
  }
  if (!m_memory) return Unsupported("Blt with a colour fill onto the windowed primary surface");
  if (Lost()) return DDERR_SURFACELOST;
  if (Busy()) return DDERR_SURFACEBUSY;
  RECT clip{};
  if (const HRESULT refused = Clip(destRect != nullptr ? *destRect : Whole(), clip); refused != DD_OK) return refused;
  if (!Unshare()) return DDERR_OUTOFMEMORY;
  FillPixels(WritableView(), clip, effects.dwFillColor);
  PresentIfFront();
  return DD_OK;
}

HRESULT Surface::BltToWindow(const RECT* destRect, Surface& source, const RECT& sourceArea, const DWORD* key) {
  // Screen coordinates: only an empty or reversed rectangle is wrong; the window clips the rest.
  const RECT destArea = destRect != nullptr ? *destRect : Whole();
  if (destArea.left >= destArea.right || destArea.top >= destArea.bottom) return DDERR_INVALIDRECT;
  if (m_clipper == nullptr || m_clipper->Window() == nullptr) return DDERR_NOCLIPPERATTACHED;
  return PresentToWindow(m_clipper->Window(), source.View(), sourceArea, &destArea, key, m_owner.Scratch());
}

HRESULT Surface::Flip(IDirectDrawSurface* override, DWORD flags) {
  if (const HRESULT failure = InjectedFailure(DDrawCall::Flip); FAILED(failure)) return failure;
  if (override != nullptr || (flags & ~DDFLIP_WAIT) != 0) return Unsupported("Flip to a named surface or with flags other than DDFLIP_WAIT");
  if (m_kind != Kind::FrontBuffer || m_backBuffers.empty()) return DDERR_NOTFLIPPABLE;
  bool lost = Lost();
  bool busy = Busy();
  for (const Surface* back : m_backBuffers) {
    lost = lost || back->Lost();
    busy = busy || back->Busy();
  }
  if (lost) return DDERR_SURFACELOST;
  if (busy) return DDERR_SURFACEBUSY;
  // The first back buffer's memory comes to the front, each later one moves up, the old front's
  // memory goes to the end of the chain. Memory a bitmap shares moves with the rest: nothing is written.
  Surface* previous = this;
  for (Surface* back : m_backBuffers) {
    std::swap(previous->m_memory, back->m_memory);
    previous->FollowMemory();
    previous = back;
  }
  previous->FollowMemory();
  PresentIfFront();
  return DD_OK;
}

HRESULT Surface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached) {
  if (attached == nullptr) return DDERR_INVALIDPARAMS;
  *attached = nullptr;
  if (const HRESULT failure = InjectedFailure(DDrawCall::GetAttachedSurface); FAILED(failure)) return failure;
  // Only the front buffer's first back buffer can be asked for.
  if (caps == nullptr || caps->dwCaps != DDSCAPS_BACKBUFFER || m_backBuffers.empty()) return DDERR_INVALIDPARAMS;
  Surface* back = m_backBuffers.front();
  back->AddRef();
  *attached = back;
  return DD_OK;
}

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC* desc) {
  if (desc == nullptr || desc->dwSize != DDSURFACEDESC_SIZE) return DDERR_INVALIDPARAMS;
  FillDescription(*desc);
  return DD_OK;
}

HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) {
  if (const HRESULT failure = InjectedFailure(DDrawCall::Lock); FAILED(failure)) return failure;
  if (desc == nullptr || desc->dwSize != DDSURFACEDESC_SIZE || event != nullptr) return DDERR_INVALIDPARAMS;
  if (rect != nullptr || (flags & ~DDLOCK_WAIT) != 0) return Unsupported("Lock of a rectangle or with flags other than DDLOCK_WAIT");
  if (!m_memory) return Unsupported("Lock of the windowed primary surface");
  if (Lost()) return DDERR_SURFACELOST;
  if (Busy()) return DDERR_SURFACEBUSY;
  if (!Unshare()) return DDERR_OUTOFMEMORY;  // the caller may write through the pointer
  m_locked = true;
  FillDescription(*desc);
  desc->dwFlags |= DDSD_LPSURFACE;
  desc->lpSurface = m_memory.WritableBits();
  return DD_OK;
}

HRESULT Surface::Unlock(void*) {
  if (!m_locked) return DDERR_NOTLOCKED;
  m_locked = false;
  PresentIfFront();
  return DD_OK;
}

HRESULT Surface::GetDC(HDC* dc) {
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  if (const HRESULT failure = InjectedFailure(DDrawCall::GetDC); FAILED(failure)) return failure;
  if (!m_memory) return Unsupported("GetDC on the windowed primary surface");
  if (Lost()) return DDERR_SURFACELOST;
  if (Busy()) return DDERR_SURFACEBUSY;
  if (m_dc) {
    LendSurfaceDC(m_dc.get());
  } else {
    const SurfaceMemory memory{&m_memory, m_width, m_height, m_pitch, BytesPerPixel(m_format) * 8, &m_alpha};
    m_dc.reset(CreateSurfaceDC(memory));
    if (!m_dc) return DDERR_NODC;
  }
  m_dcLent = true;
  *dc = m_dc.get();
  return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC dc) {
  if (!m_dcLent) return DDERR_NODC;
  if (dc != m_dc.get()) return DDERR_INVALIDPARAMS;
  HoldSurfaceDC(dc);
  m_dcLent = false;
  PresentIfFront();
  return DD_OK;
}

HRESULT Surface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (flags != DDCKEY_SRCBLT) return Unsupported("SetColorKey of a key other than DDCKEY_SRCBLT");
  if (key == nullptr) {
    m_colorKey.reset();
    return DD_OK;
  }
  if (key->dwColorSpaceLowValue != key->dwColorSpaceHighValue) return Unsupported("SetColorKey with a range of colours");
  m_colorKey = key->dwColorSpaceLowValue;
  return DD_OK;
}

HRESULT Surface::SetClipper(IDirectDrawClipper* clipper) {
  if (const HRESULT failure = InjectedFailure(DDrawCall::SetClipper); FAILED(failure)) return failure;
  Clipper* attached = nullptr;
  if (clipper != nullptr) {
    attached = dynamic_cast<Clipper*>(clipper);
    if (attached == nullptr) return DDERR_INVALIDOBJECT;
    // A clipper of another display could be freed with it while this surface still held it.
    if (&attached->Owner() != &m_owner) return DDERR_INVALIDPARAMS;
    attached->AddRef();
  }
  if (m_clipper != nullptr) m_clipper->Release();
  m_clipper = attached;
  return DD_OK;
}

HRESULT Surface::IsLost() { return Lost() ? DDERR_SURFACELOST : DD_OK; }

HRESULT Surface::Restore() {
  if (!Lost()) return DD_OK;
  if (!Unshare()) return DDERR_OUTOFMEMORY;
  if (m_memory) std::memset(m_memory.WritableBits(), 0, static_cast<std::size_t>(m_pitch) * static_cast<std::size_t>(m_height));
  m_modeGeneration = m_owner.ModeGeneration();
  return DD_OK;
}

}  // namespace platform::ddraw
