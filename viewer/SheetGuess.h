// A guess at a sprite sheet's grid from its pixels, to start the sheet dialog with: a pixel is
// background when it is fully transparent or has the top-left pixel's colour (a uniform background);
// columns and rows of background only are the gutters, and the sheet has as many cells across (down)
// as runs of content lie between them. Where that count does not divide the picture, or there is no
// content, the guess is one cell of the whole picture.
#pragma once

#include "platform/win32/win32_types.h"
#include "viewer/SheetGrid.h"

// `pixels`: 32-bit pixels, row after row `pitch` pixels apart; `alphaMask`: the bits that hold alpha,
// 0 when the picture has none.
SheetGrid GuessSheetGrid(const DWORD* pixels, LONG width, LONG height, LONG pitch, DWORD alphaMask);
