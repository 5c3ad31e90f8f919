// CDisplayScreen: the one connection to the display. Creates the DirectDraw object for a window, owns
// the primary surface and the back surface that every frame is composed in, and makes the back
// surface visible: by a flip in exclusive full screen (16 bits per pixel), or by a blit into the
// window's client area through a clipper when windowed.
// Beside the frame's own steps it draws what the artist's view asks for: a backdrop instead of black,
// sprites zoomed by a whole factor (keyed or blended), filled rectangles, and a presentation at the
// largest whole factor that fits the client area instead of one that fills it.
// A failed set-up releases everything, then names the failed step in a message box. While nothing is
// set up (before Init, after a failed Init, after ReleaseAll) every operation does nothing and the
// accessors yield null. The destructor releases nothing: the owner calls ReleaseAll.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/win32/win32_types.h"

enum DisplayMode : LONG {
  MODE_FULLSCREEN = 15,
  MODE_WINDOWED = 255,
};

class CDisplayScreen {
 public:
  static constexpr int kErrorTextSize = 320;

  // Sets up the display for the window; 1 when set up, 0 when set-up failed (the user has been told).
  LONG Init(HWND window, LONG width, LONG height, LONG mode);
  // Releases the surfaces and the DirectDraw object and restores the display mode; nothing when empty.
  void ReleaseAll();
  // Writes zero (black) over the whole back surface, row padding included.
  void ClearBackSurface();
  // Blits a source rectangle starting at (0, 0) to (x, y) of the back surface, clipped to the display.
  void BltClipped(LONG x, LONG y, LPDIRECTDRAWSURFACE source, RECT sourceRect, DWORD flags);
  // Makes the back surface visible: a flip in full screen, a blit into the window's client area.
  void Present();

  // The artist's view. Draws the source rectangle `zoom` times enlarged (nearest neighbour) with its
  // top-left corner at (x, y); whatever falls outside the display area is clipped away, to the
  // screen pixel. Flags and effects are the blit's (DDBLT_WAIT is added).
  void BltZoomed(LONG x, LONG y, LPDIRECTDRAWSURFACE source, RECT sourceRect, LONG zoom, DWORD flags,
                 DDBLTFX* effects);
  // The blit flags that apply a sprite's transparency: its alpha channel when it has one, else its
  // colour key; 0 when it has neither.
  static DWORD TransparencyFlags(LPDIRECTDRAWSURFACE sprite);
  // The backdrop becomes `first` with squares of `second`, `square` pixels wide (0: `first` only);
  // 1 when made, 0 when there is no memory for it (DrawBackdrop then clears to black).
  LONG MakeBackdrop(COLORREF first, COLORREF second, LONG square);
  // Copies the backdrop over the whole back surface.
  void DrawBackdrop();
  // Fills a rectangle of the back surface, clipped to the display area.
  void FillArea(RECT area, COLORREF color);
  // 1: Present shows the picture at the largest whole factor that fits the client area (at least 1),
  // centred on black; 0 (the default): scaled to fill the client area.
  void PresentWholeFactor(LONG on) { m_wholeFactor = on != 0 ? 1 : 0; }
  LONG WholeFactor() const { return m_wholeFactor; }
  // The DirectDraw object and the back surface, without a reference; null while nothing is set up.
  LPDIRECTDRAW GetDirectDraw() const { return m_directDraw; }
  LPDIRECTDRAWSURFACE GetBackSurface() const { return m_back; }
  // Restores the primary and the back surface if they were lost.
  void RestoreSurfaces();
  // Locks the whole back surface into m_desc, waiting while it is busy; the platform's result.
  HRESULT LockBackSurface();
  void UnlockBackSurface();
  // The two set-ups; 1 set up, 0 failed (reported).
  LONG InitFullScreen();
  LONG InitWindowed();
  // Shows m_errorText (or a default) after releasing everything; always 0.
  LONG ReportError();

  LPDIRECTDRAW m_directDraw = nullptr;
  LPDIRECTDRAWSURFACE m_primary = nullptr;
  LPDIRECTDRAWSURFACE m_back = nullptr;
  DDSURFACEDESC m_desc;
  LPDIRECTDRAWCLIPPER m_clipper = nullptr;
  HWND m_window = nullptr;
  LONG m_mode = 0;
  LONG m_width = 0;
  LONG m_height = 0;
  LONG m_depth = 0;
  char m_errorText[kErrorTextSize] = {};
  LPDIRECTDRAWSURFACE m_backdrop = nullptr;  // owned; made by MakeBackdrop
  LONG m_areaClipped = 0;                    // 1 once the back surface clips blits to the display area
  LONG m_wholeFactor = 0;

 private:
  // Gives the back surface a clipper, so that zoomed blits may reach past its edges; 1 when it has one.
  LONG ClipToArea();
  // The colour as a pixel of the back surface's format.
  DWORD PixelOf(COLORREF color);
  // Puts the text into m_errorText, cut to fit, and reports it; always 0.
  LONG Fail(const char* text);
};
