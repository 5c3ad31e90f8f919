// The DirectDraw object: cooperative level, display mode, and the registry that owns every surface and
// clipper made from it. One display per object: its mode changes lose its own surfaces only.
// Supported: the default driver; a normal (windowed) or exclusive full-screen level; 16-bit modes;
// primary surfaces (windowed, full screen alone or with a flip chain) and plain off-screen surfaces in
// RGB565 or XRGB8888. Anything else fails.
#include "platform/ddraw/internal/ddraw_internal.h"
#include "platform/win32/internal/not_supported.h"

#include <algorithm>
#include <string>

using platform::testing::DDrawCall;

HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** directDraw, void* outer) {
  if (directDraw == nullptr) return DDERR_INVALIDPARAMS;
  *directDraw = nullptr;
  if (const HRESULT failure = platform::ddraw::InjectedFailure(DDrawCall::Create); FAILED(failure)) return failure;
  if (driver != nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  // From here the object is owned by its reference count; its last Release deletes it.
  *directDraw = std::make_unique<platform::ddraw::DirectDraw>().release();
  return DD_OK;
}

namespace platform::ddraw {

namespace {

constexpr DWORD kExclusiveFullScreen = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
constexpr DWORD kFlipChainCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;

template <typename Object>
std::unique_ptr<Object> TakeFrom(std::vector<std::unique_ptr<Object>>& registry, Object* object) {
  const auto found = std::find_if(registry.begin(), registry.end(),
                                  [object](const std::unique_ptr<Object>& held) { return held.get() == object; });
  if (found == registry.end()) return nullptr;
  std::unique_ptr<Object> taken = std::move(*found);
  registry.erase(found);
  return taken;
}

}  // namespace

HRESULT Unsupported(const char* request) {
  NotSupported(std::string("DirectDraw: ") + request);
  return DDERR_UNSUPPORTED;
}

// Surfaces and clippers still registered go with the object. Their destructors let go only of what
// each holds itself (a surface its device context and its hold on its pixel memory, which a bitmap
// that shares it keeps) and follow no pointer to another surface or clipper, so the order does not
// matter and no reference between them is released twice.
DirectDraw::~DirectDraw() {
  if (m_mode) ShowNormal(m_window);
}

DWORD DirectDraw::AddRef() { return ++m_references; }

DWORD DirectDraw::Release() {
  if (--m_references > 0) return m_references;
  delete this;
  return 0;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
  if (const HRESULT failure = InjectedFailure(DDrawCall::SetCooperativeLevel); FAILED(failure)) return failure;
  if (flags == DDSCL_NORMAL) {
    // Giving up exclusive use gives the desktop its own mode back.
    RestoreDisplayMode();
  } else if (flags != kExclusiveFullScreen || window == nullptr) {
    return DDERR_INVALIDPARAMS;
  }
  m_window = window;
  m_level = flags;
  return DD_OK;
}

HRESULT DirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
  if (const HRESULT failure = InjectedFailure(DDrawCall::SetDisplayMode); FAILED(failure)) return failure;
  if (m_level != kExclusiveFullScreen) return DDERR_NOEXCLUSIVEMODE;
  if (bitsPerPixel != 16) return Unsupported("SetDisplayMode with a depth other than 16 bits");
  if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension) return DDERR_INVALIDPARAMS;
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  if (!m_mode || m_mode->width != w || m_mode->height != h) {
    m_mode = Mode{w, h};
    ++m_modeGeneration;
  }
  ShowFullScreen(m_window);
  return DD_OK;
}

HRESULT DirectDraw::RestoreDisplayMode() {
  if (!m_mode) return DD_OK;
  m_mode.reset();
  ++m_modeGeneration;
  ShowNormal(m_window);
  return DD_OK;
}

HRESULT DirectDraw::CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* outer) {
  if (surface == nullptr) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (const HRESULT failure = InjectedFailure(DDrawCall::CreateSurface); FAILED(failure)) return failure;
  if (desc == nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  // Memory given by the caller (DDSD_PITCH, DDSD_LPSURFACE) is not supported.
  constexpr DWORD kKnownFields = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_BACKBUFFERCOUNT | DDSD_PIXELFORMAT;
  if ((desc->dwFlags & ~kKnownFields) != 0) return Unsupported("CreateSurface with caller memory or other fields");
  if ((desc->dwFlags & DDSD_CAPS) == 0) return DDERR_INVALIDPARAMS;

  Surface* made = nullptr;
  HRESULT result;
  if ((desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0) {
    result = CreatePrimary(*desc, &made);
  } else if (desc->ddsCaps.dwCaps == DDSCAPS_OFFSCREENPLAIN) {
    result = CreateOffScreen(*desc, &made);
  } else {
    result = Unsupported("CreateSurface of a kind other than primary and plain off-screen");
  }
  if (FAILED(result)) return result;
  *surface = made;
  return DD_OK;
}

HRESULT DirectDraw::CreatePrimary(const DDSURFACEDESC& desc, Surface** made) {
  // The primary surface is the display: its size and format are the display's own.
  if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) != 0) return DDERR_INVALIDPARAMS;
  const DWORD caps = desc.ddsCaps.dwCaps;
  const bool chain = caps == kFlipChainCaps;
  if (!chain && caps != DDSCAPS_PRIMARYSURFACE) return DDERR_INVALIDPARAMS;
  if (chain != ((desc.dwFlags & DDSD_BACKBUFFERCOUNT) != 0)) return DDERR_INVALIDPARAMS;
  if (m_level == 0) return DDERR_INVALIDPARAMS;  // no cooperative level yet
  if (m_level == DDSCL_NORMAL) {
    if (chain) return DDERR_NOEXCLUSIVEMODE;
    const ScreenSize screen = PrimaryScreenSize();
    *made = MakeSurface(Surface::Kind::WindowedPrimary, PixelFormat::Xrgb8888, screen.width, screen.height);
    return DD_OK;
  }

  if (chain && (desc.dwBackBufferCount < 1 || desc.dwBackBufferCount > kMaxBackBuffers)) {
    return Unsupported("CreateSurface of a flip chain with no back buffer or too many");
  }
  const ScreenSize screen = PrimaryScreenSize();
  const int width = m_mode ? m_mode->width : screen.width;
  const int height = m_mode ? m_mode->height : screen.height;
  if (width <= 0 || height <= 0) return DDERR_GENERIC;  // no display to draw on
  Surface* front = MakeSurface(Surface::Kind::FrontBuffer, DisplayFormat(), width, height);
  if (front == nullptr) return DDERR_OUTOFMEMORY;
  for (DWORD i = 0; chain && i < desc.dwBackBufferCount; ++i) {
    Surface* back = MakeSurface(Surface::Kind::BackBuffer, DisplayFormat(), width, height);
    if (back == nullptr) {
      front->Release();  // and the back buffers made so far with it
      return DDERR_OUTOFMEMORY;
    }
    front->AttachBackBuffer(back);
  }
  *made = front;
  return DD_OK;
}

HRESULT DirectDraw::CreateOffScreen(const DDSURFACEDESC& desc, Surface** made) {
  if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
  if ((desc.dwFlags & DDSD_BACKBUFFERCOUNT) != 0) return DDERR_INVALIDPARAMS;
  if (desc.dwWidth < 1 || desc.dwHeight < 1 || desc.dwWidth > kMaxDimension || desc.dwHeight > kMaxDimension) {
    return DDERR_INVALIDPARAMS;
  }
  PixelFormat format = DisplayFormat();
  if ((desc.dwFlags & DDSD_PIXELFORMAT) != 0) {
    const std::optional<PixelFormat> asked = FormatOf(desc.ddpfPixelFormat);
    if (!asked) return Unsupported("CreateSurface in a pixel format other than RGB565, XRGB8888 and premultiplied ARGB8888");
    format = *asked;
  }
  *made = MakeSurface(Surface::Kind::OffScreen, format, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight));
  return *made != nullptr ? DD_OK : DDERR_OUTOFMEMORY;
}

Surface* DirectDraw::MakeSurface(Surface::Kind kind, PixelFormat format, int width, int height) {
  PixelMemory memory;
  if (kind != Surface::Kind::WindowedPrimary) {
    memory = AllocatePixels(format, width, height);
    if (!memory) return nullptr;
  }
  m_surfaces.push_back(std::make_unique<Surface>(*this, kind, format, width, height, std::move(memory)));
  return m_surfaces.back().get();
}

HRESULT DirectDraw::CreateClipper(DWORD flags, IDirectDrawClipper** clipper, void* outer) {
  if (clipper == nullptr) return DDERR_INVALIDPARAMS;
  *clipper = nullptr;
  if (const HRESULT failure = InjectedFailure(DDrawCall::CreateClipper); FAILED(failure)) return failure;
  if (flags != 0 || outer != nullptr) return DDERR_INVALIDPARAMS;
  m_clippers.push_back(std::make_unique<Clipper>(*this));
  *clipper = m_clippers.back().get();
  return DD_OK;
}

void DirectDraw::Destroy(Surface* surface) {
  std::unique_ptr<Surface> taken = TakeFrom(m_surfaces, surface);
  if (taken) taken->DropReferences();
}

void DirectDraw::Destroy(Clipper* clipper) { TakeFrom(m_clippers, clipper); }

}  // namespace platform::ddraw
