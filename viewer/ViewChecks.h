// CViewChecks: the checks an animator reaches for, each drawn over the frame only while its key has
// it on, all off at start: the readout of the pixel under the pointer (I), a grid between sprite
// pixels at zoom 4x and above (G; Shift+G for a grid every 8 or 16 pixels), the difference from the
// frame shown before (D: changed pixels lit, the frame's other pixels dimmed) and the alignment of the set's frames
// (A: the shown frame's box and the set's anchor). Each check's findings go to a line of the
// overlay's free area, above the key hint at the bottom.
// The measurements are kept from frame to frame while their frames stay the same: the checks hold a
// reference on each frame they measured, so that a surface made in place of another is never taken
// for it. Whoever owns the checks releases those and the difference's surface (ReleaseFrames) before
// the display goes; turning a check off releases its own.
#pragma once

#include <cstddef>

#include "display/DisplayScreen.h"
#include "display/OverlayFont.h"
#include "viewer/AnimationState.h"
#include "viewer/FrameAlignment.h"
#include "viewer/FrameDifference.h"

// What the checks look at in one frame: the play list's frames in order, the shown one and the one
// shown before it, and where and how large the picture shows the current frame.
struct CheckScene {
  LPDIRECTDRAWSURFACE frames[kMaxSprites] = {};  // by play-list position; null where a row has none
  LONG count = 0;
  LONG cursor = 0;
  LONG previous = -1;  // the position shown before the cursor in the play order; -1 for none
  PlayMode mode = PlayMode::Forward;
  POINT at{};     // the current frame's top-left corner on the picture
  LONG zoom = 1;
  LONG opaque = 0;  // 1 when the frame was drawn without its transparency, on black
  LONG pointerOn = 0;  // 1 when the pointer is over the picture, at `pointer`
  POINT pointer{};     // picture pixels
};

class CViewChecks {
 public:
  // The free area's lines, top to bottom.
  enum Line { kPixelLine, kChangedLine, kBoxLine, kJumpLine, kLines };
  static constexpr LONG kGridSteps[] = {1, 8, 16};
  static constexpr LONG kGridZoom = 4;  // the grid shows from this zoom on
  static constexpr LONG kFirstLineY = 380;  // above the key hint, clear of a sprite of middling size
  static constexpr LONG kLineHeight = 20;
  static constexpr COLORREF kGridColor = RGB(0x00, 0xA0, 0xFF);
  static constexpr COLORREF kBoxColor = RGB(0x40, 0xFF, 0x40);
  static constexpr COLORREF kAnchorColor = RGB(0xFF, 0xFF, 0x40);
  static constexpr COLORREF kOutlineColor = RGB(0x10, 0x10, 0x10);
  static constexpr DWORD kChangedPixel = 0x00FF3030;  // XRGB8888: red
  static constexpr DWORD kDimmedShare = 77;            // of 256: what is left of a pixel that did not change
  static constexpr LONG kAnchorArm = 6;

  // I, G, Shift+G, D and A as the view's key handler sees them; others (and any with Ctrl) do nothing.
  void ApplyKey(UINT key, LONG shift, LONG control);
  LONG AnyOn() const { return m_readout | m_grid | m_difference | m_alignment; }
  LONG GridStep() const { return kGridSteps[m_gridStep]; }

  // The pointer over the view's window, in client pixels, and its leaving the window.
  void PointerAt(POINT client) {
    m_pointer = client;
    m_pointerIn = 1;
  }
  void PointerLeft() { m_pointerIn = 0; }
  LONG PointerIn() const { return m_pointerIn; }
  POINT Pointer() const { return m_pointer; }

  // Draws the checks that are on over the current frame, already in the back surface, and writes
  // their lines; with none on, nothing. Frames that can't be read are left out.
  void Draw(CDisplayScreen& screen, const CheckScene& scene);
  // Nothing to check this frame (nothing loaded, the frame has no surface): no lines.
  void DrawNothing();
  // The lines of the last Draw, at the free area's left edge.
  void DrawLines(COverlayFont& font, HDC dc) const;
  // A line as the last Draw wrote it; empty when its check found nothing to say.
  const char* LineText(Line line) const { return m_lines[line]; }
  // Every held frame and the difference's surface released.
  void ReleaseFrames();

  LONG m_readout = 0;
  LONG m_grid = 0;
  LONG m_gridStep = 0;  // index into kGridSteps
  LONG m_difference = 0;
  LONG m_alignment = 0;

 private:

  void DrawReadout(const CheckScene& scene);
  void DrawGrid(CDisplayScreen& screen, const CheckScene& scene, LONG width, LONG height);
  void DrawDifference(CDisplayScreen& screen, const CheckScene& scene);
  void DrawAlignment(CDisplayScreen& screen, const CheckScene& scene, LONG width, LONG height);
  // The difference of the current frame from the previous one, worked out again only for another pair.
  BOOL MeasureDifference(CDisplayScreen& screen, LPDIRECTDRAWSURFACE current, LPDIRECTDRAWSURFACE previous);
  // Each position's placed box, measured again only where its frame is another.
  void MeasureBoxes(const CheckScene& scene);
  void ReleaseDifference();
  void ReleaseBoxes();

  POINT m_pointer{};
  LONG m_pointerIn = 0;
  char m_lines[kLines][COverlayFont::kTextBufferSize] = {};

  // The difference's pair, held, and its drawing: a surface over both frames' area, keyed on black
  // where neither shows a pixel, laid over the frame as it was drawn.
  LPDIRECTDRAWSURFACE m_differenceOf[2] = {};
  LPDIRECTDRAWSURFACE m_differenceSurface = nullptr;  // owned
  LONG m_differenceWidth = 0;                         // the surface's size
  LONG m_differenceHeight = 0;
  FrameDifference m_measured;

  // Each play-list position's frame, held, with its box in its own pixels and placed.
  LPDIRECTDRAWSURFACE m_boxOf[kMaxSprites] = {};
  PixelBox m_box[kMaxSprites];
  PixelBox m_placed[kMaxSprites];
};
