// Drawing services: bitmaps loaded from the program's resources or from BMP files, device contexts on
// surfaces and in memory, stretching copies, single pixels, fonts and text.
// No toolkit type appears here. Text is 8-bit; on this platform it is UTF-8.
#pragma once

#include "platform/win32/win32_types.h"

// LoadImageA
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_LOADFROMFILE = 0x00000010;
constexpr UINT LR_CREATEDIBSECTION = 0x00002000;

// Raster operation.
constexpr DWORD SRCCOPY = 0x00CC0020;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment. Only the top-left placement (0) is supported.
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;

// Fonts.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD HANGUL_CHARSET = 129;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD NONANTIALIASED_QUALITY = 3;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD VARIABLE_PITCH = 2;
constexpr DWORD FF_DONTCARE = 0;

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

// The module of the running program (the name must be null).
HMODULE GetModuleHandleA(LPCSTR moduleName);

// With a module: a bitmap resource of the program by name. Without one and with LR_LOADFROMFILE: a
// BMP file by path. Only IMAGE_BITMAP; cx/cy 0 keep the picture's size. Null for anything that is not
// a whole, well-formed bitmap within the size limit.
HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT flags);

// A bitmap's size into a BITMAP record; returns the bytes written, 0 on failure.
int GetObjectA(HGDIOBJ object, int size, void* buffer);

// A memory device context (32-bit, no bitmap selected until SelectObject).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

// Selects a bitmap or font; returns the object selected before (null if none).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

// Copies and scales (nearest neighbour) into the destination's pixel format. Only SRCCOPY.
BOOL StretchBlt(HDC dest, int destX, int destY, int destWidth, int destHeight, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);

// CLR_INVALID outside the device context's bitmap.
COLORREF GetPixel(HDC dc, int x, int y);
// Returns the colour actually written (the device's nearest), CLR_INVALID outside.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// Null when the face resolves to no font at all.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outputPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName);

// Each returns the previous setting: 0, GDI_ERROR or CLR_INVALID on failure.
int SetBkMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
COLORREF SetTextColor(HDC dc, COLORREF color);

// Draws `count` bytes of UTF-8 text with the selected font; the point is placed as the alignment says.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
