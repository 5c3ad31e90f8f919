// The artist's view: how the current frame is shown beyond the default. Zoom by a whole factor
// centred on (320, 240) and moved by dragging (only while zoomed: at 1x it is always centred), a
// background other than black (the sprite then drawn with its transparency), the onion skin (the frame
// shown before faint under the current one, or both neighbours tinted apart), the overlay hidden, the
// help panel, the set in the order of the numbers in its names, and which of the main frame's windows
// shows it. Everything starts at its default, in which the frame is composed exactly as without this
// view; nothing here is stored.
#pragma once

#include <cstddef>

#include "platform/win32/win32_types.h"
#include "viewer/PlayOrder.h"

enum class Background : LONG { Black, Checker, Grey, White, Magenta };

// Which neighbours of the current frame in the play order the onion skin shows under it.
enum class Onion : LONG { Off, ShownBefore, BothNeighbours };

class CViewSettings {
 public:
  static constexpr LONG kZoomFactors[] = {1, 2, 3, 4, 6, 8};
  static constexpr LONG kOnionOpacity = 77;  // of 255: about 30 %
  // The backgrounds' names, in the order of Background and of the B key's cycle.
  static constexpr const char* kBackgroundNames[] = {"black", "checker", "grey", "white", "magenta"};

  // The step of kZoomFactors that shows this factor; -1 when no step does.
  static LONG ZoomStepOf(LONG factor);

  LONG Zoom() const { return kZoomFactors[m_zoomStep]; }
  void ZoomIn();
  void ZoomOut();
  // Zoom 1x and the sprite back in the centre.
  void ResetZoom();
  void CycleBackground();
  // The backdrop's two colours and its squares' size (0: one colour).
  COLORREF BackgroundColor() const;
  COLORREF SquareColor() const;
  LONG SquareSize() const;

  // Where a sprite of this size has its top-left corner: centred on (320, 240) at the zoom, moved
  // by the pan, while zoomed, as far as the sprite still covers the area in that direction.
  POINT SpritePosition(LONG width, LONG height) const;
  // Drag from `anchor` (window pixels) with `picturePerWindow` picture pixels to a window pixel in
  // thousandths, across and down: moves the sprite of this size by as much while zoomed; at 1x a drag
  // moves nothing.
  void BeginDrag(POINT anchor);
  void DragTo(POINT point, POINT picturePerWindow, LONG width, LONG height);
  void EndDrag() { m_dragging = 0; }
  LONG Dragging() const { return m_dragging; }

  // O: the onion skin with the frame shown before, on or off; Shift+O: the frame shown next too, on
  // or off.
  void ToggleOnion();
  void ToggleOnionNext();

  // 1 while the sprite is drawn as the default frame draws it: 1x, on black, no onion skin.
  LONG ShowsSpriteAsIs() const;
  // The overlay's view line for these settings and this play order ("View        zoom 4x, checker,
  // onion, ping-pong, natural order"), written into `text`; null when all of them are at their defaults.
  // `playing` names the play list when it is not all frames (an atlas's tag).
  const char* Describe(const CPlayOrder& order, char* text, std::size_t size, const char* playing = nullptr) const;

  LONG m_zoomStep = 0;  // index into kZoomFactors
  POINT m_pan{};        // screen pixels the sprite is moved from the centre
  Background m_background = Background::Black;
  Onion m_onion = Onion::Off;
  LONG m_overlayHidden = 0;  // 1: no overlay text but the view line
  LONG m_help = 0;
  LONG m_naturalOrder = 0;  // 1: the set ordered by the numbers in its names, else byte-wise

 private:
  POINT m_dragAnchor{};
  POINT m_panAtAnchor{};
  LONG m_dragging = 0;
};
