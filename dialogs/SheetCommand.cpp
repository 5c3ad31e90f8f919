// The view's sprite sheet command (the S key): on a loaded set of one picture, the dialog starts with
// a guess at the grid from the picture's gutters, and a confirmed grid slices the picture into its
// cells as --sheet does; a grid that does not fit is refused with its message and the picture stays.
// On any other set it does nothing.
#include "dialogs/SheetDlg.h"
#include "viewer/SheetGuess.h"
#include "viewer/VantoView.h"

namespace {

// The guess from the surface's pixels; the whole picture as one cell when they are not 32-bit.
SheetGrid GuessOfSurface(CSurfaceLoader& loader, LPDIRECTDRAWSURFACE surface, LONG width, LONG height) {
  SheetGrid grid{width, height, 0, 0};
  const auto* pixels = static_cast<const DWORD*>(loader.LockSurface(surface));
  const DDPIXELFORMAT& format = loader.m_lockDesc.ddpfPixelFormat;
  if (pixels != nullptr && format.dwRGBBitCount == 32) {
    const DWORD alpha = (format.dwFlags & DDPF_ALPHAPIXELS) != 0 ? format.dwRGBAlphaBitMask : 0;
    grid = GuessSheetGrid(pixels, width, height, loader.m_lockDesc.lPitch / 4, alpha);
  }
  loader.UnlockSurface(surface);
  return grid;
}

}  // namespace

void CVantoView::SliceSheet() {
  const SpriteEntry& picture = m_sprites[0];
  if (m_loaded == 0 || m_fileCount != 1 || picture.source.kind != FrameSourceKind::WholeFile ||
      picture.surface == nullptr) {
    return;
  }
  const SheetGrid guess = GuessOfSurface(m_loader, picture.surface, picture.width, picture.height);
  CSheetDlg dialog(this);
  dialog.m_cellWidth = guess.cellWidth;
  dialog.m_cellHeight = guess.cellHeight;
  if (dialog.DoModal() != IDOK) return;
  const std::string name = picture.name;  // the rows are emptied before the sheet's are made
  const SheetGrid grid{dialog.m_cellWidth, dialog.m_cellHeight, dialog.m_margin, dialog.m_spacing};
  if (TakeSlicedNames({name}, grid) == 1) LoadSprites();
}
