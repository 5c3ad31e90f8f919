// The artist's view's settings: zoom steps, the background cycle and its colours, the sprite's place
// with the pan held inside what a zoomed sprite can show, the onion skin's two keys, and the
// overlay's view line.
#include "viewer/ViewSettings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "display/PictureSize.h"

namespace {

constexpr LONG kZoomSteps = static_cast<LONG>(std::size(CViewSettings::kZoomFactors));

// How far a sprite `length` long at the zoom may move from the centre: until its edge meets the
// area's, none when it fits.
LONG PanLimit(LONG length, LONG zoom, LONG area) { return std::max<LONG>(0, (length * zoom - area + 1) / 2); }

}  // namespace

LONG CViewSettings::ZoomStepOf(LONG factor) {
  for (LONG step = 0; step < kZoomSteps; ++step) {
    if (kZoomFactors[step] == factor) return step;
  }
  return -1;
}

void CViewSettings::ZoomIn() { m_zoomStep = std::min(m_zoomStep + 1, kZoomSteps - 1); }

void CViewSettings::ZoomOut() { m_zoomStep = std::max<LONG>(m_zoomStep - 1, 0); }

void CViewSettings::ResetZoom() {
  m_zoomStep = 0;
  m_pan = {};
}

void CViewSettings::CycleBackground() {
  m_background = m_background == Background::Magenta ? Background::Black
                                                      : static_cast<Background>(static_cast<LONG>(m_background) + 1);
}

COLORREF CViewSettings::BackgroundColor() const {
  switch (m_background) {
    case Background::Checker:
      return RGB(0xC0, 0xC0, 0xC0);
    case Background::Grey:
      return RGB(0x80, 0x80, 0x80);
    case Background::White:
      return RGB(0xFF, 0xFF, 0xFF);
    case Background::Magenta:
      return RGB(0xFF, 0x00, 0xFF);
    case Background::Black:
      break;
  }
  return RGB(0, 0, 0);
}

COLORREF CViewSettings::SquareColor() const { return RGB(0x80, 0x80, 0x80); }

LONG CViewSettings::SquareSize() const { return m_background == Background::Checker ? 8 : 0; }

POINT CViewSettings::SpritePosition(LONG width, LONG height) const {
  const LONG zoom = Zoom();
  const POINT centred{kPictureCentre.x - width * zoom / 2, kPictureCentre.y - height * zoom / 2};
  // At 1x the sprite stays where the default frame puts it, on every background.
  if (zoom == 1) return centred;
  const LONG limitX = PanLimit(width, zoom, kPictureWidth);
  const LONG limitY = PanLimit(height, zoom, kPictureHeight);
  return {centred.x + std::clamp(m_pan.x, -limitX, limitX), centred.y + std::clamp(m_pan.y, -limitY, limitY)};
}

void CViewSettings::BeginDrag(POINT anchor) {
  m_dragAnchor = anchor;
  m_panAtAnchor = m_pan;
  m_dragging = 1;
}

void CViewSettings::DragTo(POINT point, POINT picturePerWindow, LONG width, LONG height) {
  const LONG zoom = Zoom();
  if (m_dragging == 0 || zoom == 1) return;
  const LONG limitX = PanLimit(width, zoom, kPictureWidth);
  const LONG limitY = PanLimit(height, zoom, kPictureHeight);
  // Held inside the limits, so that dragging back turns the sprite at once.
  m_pan = {std::clamp(m_panAtAnchor.x + (point.x - m_dragAnchor.x) * picturePerWindow.x / 1000, -limitX, limitX),
           std::clamp(m_panAtAnchor.y + (point.y - m_dragAnchor.y) * picturePerWindow.y / 1000, -limitY, limitY)};
}

void CViewSettings::ToggleOnion() { m_onion = m_onion == Onion::Off ? Onion::ShownBefore : Onion::Off; }

void CViewSettings::ToggleOnionNext() {
  m_onion = m_onion == Onion::BothNeighbours ? Onion::ShownBefore : Onion::BothNeighbours;
}

LONG CViewSettings::ShowsSpriteAsIs() const {
  return m_zoomStep == 0 && m_background == Background::Black && m_onion == Onion::Off ? 1 : 0;
}

const char* CViewSettings::Describe(const CPlayOrder& order, char* text, std::size_t size, const char* playing) const {
  // Asked every frame: the defaults write nothing.
  if (m_zoomStep == 0 && m_background == Background::Black && m_onion == Onion::Off && m_overlayHidden == 0 &&
      order.Name() == nullptr && m_naturalOrder == 0 && playing == nullptr) {
    return nullptr;
  }
  static constexpr const char* kOnionNames[] = {nullptr, "onion", "onion both ways"};
  char zoom[16] = "";
  if (m_zoomStep != 0) std::snprintf(zoom, sizeof zoom, "zoom %dx", static_cast<int>(Zoom()));
  const char* parts[] = {playing,
                         zoom[0] != '\0' ? zoom : nullptr,
                         m_background != Background::Black ? kBackgroundNames[static_cast<LONG>(m_background)] : nullptr,
                         kOnionNames[static_cast<LONG>(m_onion)], order.Name(),
                         m_overlayHidden == 1 ? "overlay hidden" : nullptr,
                         m_naturalOrder == 1 ? "natural order" : nullptr};
  std::size_t used = static_cast<std::size_t>(std::snprintf(text, size, "View        "));
  const std::size_t label = used;
  for (const char* part : parts) {
    if (part == nullptr || used >= size) continue;
    used += static_cast<std::size_t>(std::snprintf(text + used, size - used, "%s%s", used > label ? ", " : "", part));
  }
  return used > label ? text : nullptr;
}
