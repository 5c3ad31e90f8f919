// Inside the DirectDraw layer only: the objects behind the interfaces and what they share.
// A DirectDraw object owns every surface and clipper made from it (unique_ptr registries); their
// reference counts only decide when they leave the registry early. Surfaces hold references on
// each other (a flip chain's front on its back buffers) and on their clipper; those references are
// dropped when a surface is released for the last time, never while the owner tears everything down.
// No toolkit type appears here: the window side lives in present.cpp and the window's presenter
// (presenter.h).
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/gdi/internal/surface_dc.h"

namespace platform::ddraw {

// Counts the live objects of one kind for the test seam; one member per object.
template <typename Kind>
class LiveCount {
 public:
  LiveCount() { ++s_count; }
  ~LiveCount() { --s_count; }
  LiveCount(const LiveCount&) = delete;
  LiveCount& operator=(const LiveCount&) = delete;
  static int Count() { return s_count; }

 private:
  static inline int s_count = 0;
};

// DD_OK, or the failure the test seam has armed for this call.
HRESULT InjectedFailure(testing::DDrawCall call);
// Presentations so far, for the test seam.
extern long g_presented;

// Says that the request is not supported (NotSupported, prefixed "DirectDraw: ") and gives the
// result that refuses it.
HRESULT Unsupported(const char* request);

// Largest width or height of a surface or display mode, and the longest flip chain.
constexpr int kMaxDimension = 16384;
constexpr DWORD kMaxBackBuffers = 8;

// Argb8888 holds premultiplied colours under an alpha byte; in the other two every pixel is opaque.
enum class PixelFormat { Rgb565, Xrgb8888, Argb8888 };

int BytesPerPixel(PixelFormat format);
DDPIXELFORMAT DescribeFormat(PixelFormat format);
// The format a description names, or nothing when it is not one of ours.
std::optional<PixelFormat> FormatOf(const DDPIXELFORMAT& description);
// Bytes per row: the row rounded up to a multiple of 4.
int PitchFor(PixelFormat format, int width);

// Zeroed memory for width x height pixels at PitchFor's pitch, or null when there is not enough.
PixelMemory AllocatePixels(PixelFormat format, int width, int height);

// A rectangle of pixels in memory. The top byte of a 32-bit pixel is unused: it is copied as it is
// and ignored when read.
struct PixelView {
  std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  PixelFormat format = PixelFormat::Xrgb8888;
  // For memory another process reads next: written past the caches where the blit can (32-bit rows
  // at exactly twice the width).
  bool streamed = false;
};

// Destination columns [dest, dest + length) of a row show source columns [source, source + length).
struct ColumnRun {
  int dest;
  int source;
  int length;
};

// Reused buffers of the blit, so that a frame allocates nothing once sizes have settled.
struct BlitScratch {
  // A copy's runs of following source columns; for a blend, runs of destination columns that all
  // show the one source column `source`.
  std::vector<ColumnRun> runs;
  std::vector<int> columns;               // the source column of each destination column, for enlargements
  std::vector<std::uint32_t> over;        // a blend's source row, scaled by its opacity
  std::vector<std::uint32_t> keep;        // what a blend keeps of each destination pixel, of 256
  std::vector<std::uint32_t> sourceOver;  // the same for each source column
  std::vector<std::uint32_t> sourceKeep;
};

// How a blend lays source pixels over the destination: by the source's alpha channel when it has
// one (and `sourceAlpha` asks for it), every pixel's opacity scaled by `opacity` (0 to 255).
struct Blend {
  bool sourceAlpha = false;
  int opacity = 255;
};

// Copies `source` of `from` onto `dest` of `to`, scaled by nearest neighbour when the sizes differ,
// converting the pixel format, skipping source pixels equal to *key. Only the part of `dest` inside
// `clip` is written; `clip` must lie inside both `dest` and `to`, `source` inside `from`.
void BlitPixels(const PixelView& from, const RECT& source, const PixelView& to, const RECT& dest, const RECT& clip,
                const DWORD* key, BlitScratch& scratch);
// As BlitPixels, but each source pixel not skipped by the key is laid over the destination pixel;
// at full opacity without the source's alpha that is a keyed copy. Works a source row at a time.
void BlendPixels(const PixelView& from, const RECT& source, const PixelView& to, const RECT& dest, const RECT& clip,
                 const DWORD* key, const Blend& blend, BlitScratch& scratch);
// Writes `value`, a pixel in the view's format, over `clip` of the view.
void FillPixels(const PixelView& to, const RECT& clip, DWORD value);

// The window side (present.cpp).
struct ScreenSize {
  int width = 0;
  int height = 0;
};
ScreenSize PrimaryScreenSize();
void ShowFullScreen(HWND window);
void ShowNormal(HWND window);
// Writes `source` of `from` into the window's client area at `screenRect` (screen coordinates), or
// over the whole client area when screenRect is null, clipped to the client area; the written part is
// on screen when it returns, without a paint event. DDERR_INVALIDRECT when the rectangle leaves the 32-bit range in client
// coordinates.
HRESULT PresentToWindow(HWND window, const PixelView& from, const RECT& source, const RECT* screenRect,
                        const DWORD* key, BlitScratch& scratch);

class DirectDraw;
class Clipper;

// A surface holds its memory as pixel_memory.h rules: it may share it with a bitmap, un-shares it before
// it writes, and only lets go of it when it goes.
class Surface final : public IDirectDrawSurface {
 public:
  enum class Kind {
    WindowedPrimary,  // the desktop seen through a clipper's window; has no memory of its own
    FrontBuffer,      // the primary of an exclusive full-screen display, alone or with a flip chain
    BackBuffer,       // a back buffer of a flip chain, owned by its front buffer's reference
    OffScreen,
  };

  Surface(DirectDraw& owner, Kind kind, PixelFormat format, int width, int height,
          PixelMemory memory);

  DWORD AddRef() override;
  DWORD Release() override;
  HRESULT Blt(const RECT* destRect, IDirectDrawSurface* source, const RECT* sourceRect, DWORD flags,
              DDBLTFX* effects) override;
  HRESULT Flip(IDirectDrawSurface* override, DWORD flags) override;
  HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached) override;
  HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override;
  HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) override;
  HRESULT Unlock(void* address) override;
  HRESULT GetDC(HDC* dc) override;
  HRESULT ReleaseDC(HDC dc) override;
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
  HRESULT SetClipper(IDirectDrawClipper* clipper) override;
  HRESULT IsLost() override;
  HRESULT Restore() override;

  // Takes over one reference to a back buffer of this front buffer's flip chain.
  void AttachBackBuffer(Surface* back);
  // Drops the references this surface holds on others; called once, on its last Release.
  void DropReferences();

 private:
  struct DcRelease {
    void operator()(HDC dc) const;
  };

  bool Lost() const;
  bool Busy() const { return m_locked || m_dcLent; }
  // The format its pixels are in now: a 32-bit surface that a picture with alpha was copied into
  // holds premultiplied ARGB8888.
  PixelFormat Format() const;
  // Its pixels to read (a blit's source, a presentation): never written through.
  PixelView View() const;
  // Its pixels to write: memory it holds alone, so Unshare first (checked builds stop any other).
  PixelView WritableView();
  RECT Whole() const { return {0, 0, m_width, m_height}; }
  void FillDescription(DDSURFACEDESC& desc) const;
  void PresentIfFront();
  // Points the device context, if any, at the memory after a flip or an un-sharing moved it.
  void FollowMemory();
  // Before the memory is written: false when it is shared and there is no memory for a copy.
  bool Unshare();
  HRESULT BltToWindow(const RECT* destRect, Surface& source, const RECT& sourceRect, const DWORD* key);
  // The part of the destination that a blit writes: the rectangle itself, which must then lie inside,
  // or with a clipper its part inside the surface (empty when none is). DDERR_INVALIDRECT when wrong.
  HRESULT Clip(const RECT& destArea, RECT& clip) const;
  HRESULT Fill(const RECT* destRect, DWORD flags, const DDBLTFX& effects, IDirectDrawSurface* source);

  DirectDraw& m_owner;
  DWORD m_references = 1;
  const Kind m_kind;
  const PixelFormat m_format;
  const int m_width;
  const int m_height;
  const int m_pitch;
  PixelMemory m_memory;  // null for the windowed primary
  unsigned m_modeGeneration;                 // lost while it differs from the owner's
  bool m_locked = false;
  std::unique_ptr<HDC__, DcRelease> m_dc;  // made on the first GetDC, over m_memory, kept to the end
  bool m_dcLent = false;                   // between GetDC and ReleaseDC
  bool m_alpha = false;                    // 32-bit pixels hold premultiplied alpha in their top byte
  std::optional<DWORD> m_colorKey;
  Clipper* m_clipper = nullptr;         // one reference held
  std::vector<Surface*> m_backBuffers;  // front buffer only, in flip order; one reference each
  LiveCount<Surface> m_live;
};

class Clipper final : public IDirectDrawClipper {
 public:
  explicit Clipper(DirectDraw& owner) : m_owner(owner) {}

  DWORD AddRef() override;
  DWORD Release() override;
  HRESULT SetHWnd(DWORD flags, HWND window) override;
  HRESULT GetHWnd(HWND* window) override;

  HWND Window() const { return m_window; }
  const DirectDraw& Owner() const { return m_owner; }

 private:
  DirectDraw& m_owner;
  DWORD m_references = 1;
  HWND m_window = nullptr;
  LiveCount<Clipper> m_live;
};

class DirectDraw final : public IDirectDraw {
 public:
  DirectDraw() = default;
  ~DirectDraw() override;

  DWORD AddRef() override;
  DWORD Release() override;
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;
  HRESULT RestoreDisplayMode() override;
  HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* outer) override;
  HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, void* outer) override;

  // Frees a surface or clipper whose last reference went, after it dropped its own references.
  void Destroy(Surface* surface);
  void Destroy(Clipper* clipper);

  unsigned ModeGeneration() const { return m_modeGeneration; }
  HWND CooperativeWindow() const { return m_window; }
  BlitScratch& Scratch() { return m_scratch; }

 private:
  // The display's current pixel format and size (the desktop's until a mode is set).
  PixelFormat DisplayFormat() const { return m_mode ? PixelFormat::Rgb565 : PixelFormat::Xrgb8888; }
  HRESULT CreatePrimary(const DDSURFACEDESC& desc, Surface** made);
  HRESULT CreateOffScreen(const DDSURFACEDESC& desc, Surface** made);
  // A new surface in the registry, or null when its memory cannot be had.
  Surface* MakeSurface(Surface::Kind kind, PixelFormat format, int width, int height);

  struct Mode {
    int width;
    int height;
  };

  DWORD m_references = 1;
  HWND m_window = nullptr;
  DWORD m_level = 0;
  std::optional<Mode> m_mode;    // set while a full-screen mode replaces the desktop's
  unsigned m_modeGeneration = 0;  // advances whenever the display mode changes
  BlitScratch m_scratch;
  std::vector<std::unique_ptr<Surface>> m_surfaces;
  std::vector<std::unique_ptr<Clipper>> m_clippers;
  LiveCount<DirectDraw> m_live;
};

}  // namespace platform::ddraw
