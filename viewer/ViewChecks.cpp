// The checks' keys, their drawing over the frame through the display screen's fills and blits, and
// their measurements, kept while the frames they measured stay in place.
#include "viewer/ViewChecks.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "display/PictureSize.h"
#include "viewer/PixelReadout.h"

namespace {

constexpr LONG kGridStepCount = static_cast<LONG>(std::size(CViewChecks::kGridSteps));

void Hold(LPDIRECTDRAWSURFACE& held, LPDIRECTDRAWSURFACE surface) {
  if (held == surface) return;
  if (held != nullptr) held->Release();
  held = surface;
  if (held != nullptr) held->AddRef();
}

BOOL SizeOf(LPDIRECTDRAWSURFACE surface, LONG& width, LONG& height) {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  if (surface == nullptr || FAILED(surface->GetSurfaceDesc(&desc))) return FALSE;
  width = static_cast<LONG>(desc.dwWidth);
  height = static_cast<LONG>(desc.dwHeight);
  return TRUE;
}

// Thin rectangles in a bright colour, each with a dark rim a pixel wide: seen on every background.
void FillOutlined(CDisplayScreen& screen, const RECT* parts, std::size_t count, COLORREF color) {
  for (std::size_t i = 0; i < count; ++i) {
    const RECT& part = parts[i];
    screen.FillArea(RECT{part.left - 1, part.top - 1, part.right + 1, part.bottom + 1}, CViewChecks::kOutlineColor);
  }
  for (std::size_t i = 0; i < count; ++i) screen.FillArea(parts[i], color);
}

}  // namespace

void CViewChecks::ApplyKey(UINT key, LONG shift, LONG control) {
  if (control == 1) return;
  switch (key) {
    case 'I':
      m_readout = m_readout == 0 ? 1 : 0;
      break;
    case 'G':
      if (shift == 1) {
        m_gridStep = (m_gridStep + 1) % kGridStepCount;
        m_grid = 1;
      } else {
        m_grid = m_grid == 0 ? 1 : 0;
      }
      break;
    case 'D':
      m_difference = m_difference == 0 ? 1 : 0;
      if (m_difference == 0) ReleaseDifference();
      break;
    case 'A':
      m_alignment = m_alignment == 0 ? 1 : 0;
      if (m_alignment == 0) ReleaseBoxes();
      break;
    default:
      break;
  }
}

void CViewChecks::DrawNothing() {
  for (char* line : m_lines) line[0] = '\0';
}

void CViewChecks::Draw(CDisplayScreen& screen, const CheckScene& scene) {
  DrawNothing();
  if (AnyOn() == 0 || scene.cursor < 0 || scene.cursor >= scene.count) return;
  LONG width = 0;
  LONG height = 0;
  if (SizeOf(scene.frames[scene.cursor], width, height) == FALSE) return;
  // The difference first, over the frame: the grid and the boxes stay bright over it.
  if (m_difference == 1) DrawDifference(screen, scene);
  if (m_grid == 1) DrawGrid(screen, scene, width, height);
  if (m_alignment == 1) DrawAlignment(screen, scene, width, height);
  if (m_readout == 1) DrawReadout(scene);
}

void CViewChecks::DrawLines(COverlayFont& font, HDC dc) const {
  for (LONG i = 0; i < kLines; ++i) {
    if (m_lines[i][0] != '\0') font.PutText(dc, 0, kFirstLineY + i * kLineHeight, m_lines[i], 0);
  }
}

void CViewChecks::DrawReadout(const CheckScene& scene) {
  LPDIRECTDRAWSURFACE current = scene.frames[scene.cursor];
  FrameImage image;
  if (scene.pointerOn == 0 || OpenFrameImage(current, image) == FALSE) return;
  POINT pixel{};
  if (FramePixelAt(scene.pointer, scene.at, scene.zoom, image.width, image.height, pixel) == TRUE) {
    DescribePixel(pixel, image.Rgba(pixel.x, pixel.y), image.Keyed(pixel.x, pixel.y), m_lines[kPixelLine],
                  sizeof m_lines[kPixelLine]);
  }
  CloseFrameImage(current);
}

void CViewChecks::DrawGrid(CDisplayScreen& screen, const CheckScene& scene, LONG width, LONG height) {
  if (scene.zoom < kGridZoom) return;
  const LONG spacing = GridStep() * scene.zoom;
  const LONG top = std::max<LONG>(scene.at.y, 0);
  const LONG bottom = std::min(scene.at.y + height * scene.zoom, kPictureHeight);
  const LONG left = std::max<LONG>(scene.at.x, 0);
  const LONG right = std::min(scene.at.x + width * scene.zoom, kPictureWidth);
  // A line on the first screen column (row) of every step's pixel but the frame's first, from the
  // first one inside the picture.
  for (LONG x = scene.at.x + spacing * std::max<LONG>(1, (left - scene.at.x) / spacing); x < right; x += spacing) {
    screen.FillArea(RECT{x, top, x + 1, bottom}, kGridColor);
  }
  for (LONG y = scene.at.y + spacing * std::max<LONG>(1, (top - scene.at.y) / spacing); y < bottom; y += spacing) {
    screen.FillArea(RECT{left, y, right, y + 1}, kGridColor);
  }
}

void CViewChecks::DrawDifference(CDisplayScreen& screen, const CheckScene& scene) {
  LPDIRECTDRAWSURFACE previous =
      scene.previous >= 0 && scene.previous < scene.count ? scene.frames[scene.previous] : nullptr;
  if (previous == nullptr) {
    ReleaseDifference();
    DescribeNoPreviousFrame(m_lines[kChangedLine], sizeof m_lines[kChangedLine]);
    return;
  }
  if (MeasureDifference(screen, scene.frames[scene.cursor], previous) == FALSE) return;
  const PixelBox& area = m_measured.area;
  // Over a frame drawn opaquely on black its keyed pixels are black already: a plain copy is the same.
  screen.BltZoomed(scene.at.x + area.left * scene.zoom, scene.at.y + area.top * scene.zoom, m_differenceSurface,
                   RECT{0, 0, area.right - area.left + 1, area.bottom - area.top + 1}, scene.zoom,
                   scene.opaque == 1 ? 0 : DDBLT_KEYSRC, nullptr);
  DescribeDifference(m_measured, m_lines[kChangedLine], sizeof m_lines[kChangedLine]);
}

BOOL CViewChecks::MeasureDifference(CDisplayScreen& screen, LPDIRECTDRAWSURFACE current,
                                    LPDIRECTDRAWSURFACE previous) {
  if (m_differenceSurface != nullptr && m_differenceOf[0] == current && m_differenceOf[1] == previous) return TRUE;
  for (LPDIRECTDRAWSURFACE& held : m_differenceOf) Hold(held, nullptr);
  FrameImage now;
  if (OpenFrameImage(current, now) == FALSE) return FALSE;
  FrameImage before = now;
  // The same frame twice (a play list may name a row more than once) is locked once.
  if (previous != current && OpenFrameImage(previous, before) == FALSE) {
    CloseFrameImage(current);
    return FALSE;
  }
  // The surface is made for the two frames' area before any pixel is compared, and kept for the
  // next pair of the same size.
  const POINT origin = PreviousFrameOrigin(now, before);
  const LONG areaWidth = std::max(now.width, origin.x + before.width) - std::min<LONG>(0, origin.x);
  const LONG areaHeight = std::max(now.height, origin.y + before.height) - std::min<LONG>(0, origin.y);
  if (m_differenceSurface != nullptr && (m_differenceWidth != areaWidth || m_differenceHeight != areaHeight)) {
    ReleaseDifference();
  }
  LPDIRECTDRAW directDraw = screen.GetDirectDraw();
  if (m_differenceSurface == nullptr && directDraw != nullptr) {
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = static_cast<DWORD>(areaWidth);
    desc.dwHeight = static_cast<DWORD>(areaHeight);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 32;
    desc.ddpfPixelFormat.dwRBitMask = 0x00FF0000;
    desc.ddpfPixelFormat.dwGBitMask = 0x0000FF00;
    desc.ddpfPixelFormat.dwBBitMask = 0x000000FF;
    DDCOLORKEY black{};
    if (FAILED(directDraw->CreateSurface(&desc, &m_differenceSurface, nullptr))) {
      m_differenceSurface = nullptr;
    } else {
      m_differenceSurface->SetColorKey(DDCKEY_SRCBLT, &black);
    }
    m_differenceWidth = areaWidth;
    m_differenceHeight = areaHeight;
  }
  BOOL made = FALSE;
  DDSURFACEDESC locked{};
  locked.dwSize = DDSURFACEDESC_SIZE;
  if (m_differenceSurface != nullptr && SUCCEEDED(m_differenceSurface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr))) {
    auto* bits = static_cast<BYTE*>(locked.lpSurface);
    const LONG left = std::min<LONG>(0, origin.x);
    const LONG top = std::min<LONG>(0, origin.y);
    // A pixel that did not change keeps a share of its stored colour; one the current frame does
    // not show is keyed, so that what lies under it stays as it is.
    const auto dim = [](BYTE channel) { return static_cast<DWORD>(channel) * kDimmedShare >> 8; };
    m_measured = CompareFrames(now, before, [&](LONG x, LONG y, bool changed) {
      DWORD value = kChangedPixel;
      if (!changed) {
        const PixelRgba pixel = now.Contains(x, y) == 1 && now.Shown(x, y) == 1 ? now.Rgba(x, y) : PixelRgba{};
        value = dim(pixel.r) << 16 | dim(pixel.g) << 8 | dim(pixel.b);
      }
      std::memcpy(bits + static_cast<std::ptrdiff_t>(y - top) * locked.lPitch + (x - left) * 4, &value, 4);
    });
    m_differenceSurface->Unlock(nullptr);
    made = TRUE;
  }
  if (previous != current) CloseFrameImage(previous);
  CloseFrameImage(current);
  if (made == FALSE) {
    ReleaseDifference();
    return FALSE;
  }
  Hold(m_differenceOf[0], current);
  Hold(m_differenceOf[1], previous);
  return TRUE;
}

void CViewChecks::DrawAlignment(CDisplayScreen& screen, const CheckScene& scene, LONG width, LONG height) {
  MeasureBoxes(scene);
  const FrameAlignment alignment = AlignFrames(m_placed, scene.count, scene.cursor, scene.mode);
  const PixelBox& box = m_box[scene.cursor];
  const LONG zoom = scene.zoom;
  if (box.Empty() == 0) {
    const RECT shown{scene.at.x + box.left * zoom, scene.at.y + box.top * zoom, scene.at.x + (box.right + 1) * zoom,
                     scene.at.y + (box.bottom + 1) * zoom};
    // Just outside the box, so that its edge pixels stay in sight.
    const RECT edges[] = {{shown.left - 1, shown.top - 1, shown.right + 1, shown.top},
                          {shown.left - 1, shown.bottom, shown.right + 1, shown.bottom + 1},
                          {shown.left - 1, shown.top, shown.left, shown.bottom},
                          {shown.right, shown.top, shown.right + 1, shown.bottom}};
    FillOutlined(screen, edges, std::size(edges), kBoxColor);
  }
  if (alignment.anyBox == 1) {
    // The anchor in this frame's pixels (half pixels), then on the picture: the middle of its column,
    // the bottom edge of its row.
    const LONG column2 = alignment.anchor.x + 2 * (width / 2);
    const LONG row = alignment.anchor.y / 2 + height / 2;
    const LONG x = scene.at.x + (column2 * zoom + zoom) / 2;
    const LONG y = scene.at.y + (row + 1) * zoom;
    const LONG arm = kAnchorArm + zoom;
    const RECT cross[] = {{x - arm, y, x + arm + 1, y + 1}, {x, y - arm, x + 1, y + arm + 1}};
    FillOutlined(screen, cross, std::size(cross), kAnchorColor);
  }
  DescribeBox(alignment, box, m_lines[kBoxLine], sizeof m_lines[kBoxLine]);
  DescribeJump(alignment, m_lines[kJumpLine], sizeof m_lines[kJumpLine]);
}

void CViewChecks::MeasureBoxes(const CheckScene& scene) {
  for (LONG i = 0; i < kMaxSprites; ++i) {
    LPDIRECTDRAWSURFACE frame = i < scene.count ? scene.frames[i] : nullptr;
    if (frame == m_boxOf[i] && frame != nullptr) continue;
    Hold(m_boxOf[i], frame);
    m_box[i] = {};
    m_placed[i] = {};
    FrameImage image;
    if (OpenFrameImage(frame, image) == FALSE) continue;
    m_box[i] = ShownBox(image);
    m_placed[i] = PlacedBox(m_box[i], image.width, image.height);
    CloseFrameImage(frame);
  }
}

void CViewChecks::ReleaseDifference() {
  for (LPDIRECTDRAWSURFACE& held : m_differenceOf) Hold(held, nullptr);
  if (m_differenceSurface != nullptr) {
    m_differenceSurface->Release();
    m_differenceSurface = nullptr;
  }
  m_differenceWidth = 0;
  m_differenceHeight = 0;
}

void CViewChecks::ReleaseBoxes() {
  for (LONG i = 0; i < kMaxSprites; ++i) {
    Hold(m_boxOf[i], nullptr);
    m_box[i] = {};
    m_placed[i] = {};
  }
}

void CViewChecks::ReleaseFrames() {
  ReleaseDifference();
  ReleaseBoxes();
}
