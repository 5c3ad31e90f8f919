// Files dropped onto a window, handed over the way the shell's drag and drop does it. A window that
// opted in with DragAcceptFiles gets WM_DROPFILES (wParam: the drop) when local files or folders are
// dropped on it, and reads their full paths with DragQueryFileA while it handles the message; the
// drop is freed when the message returns. A drag that carries anything else (text, a URL of another
// scheme, local files mixed with either) is refused, and the cursor shows it; while a menu or a modal
// run (dialog, message box, file dialog) is open, every drag is refused.
#pragma once

#include "platform/win32/win32_types.h"

struct HDROP__;
using HDROP = HDROP__*;

// Lets the window take dropped files (TRUE) or refuse them again (FALSE).
void DragAcceptFiles(HWND window, BOOL accept);

// With index 0xFFFFFFFF: the number of dropped paths. Otherwise the length in bytes of path `index`
// (0 past the last), and with a buffer as much of it as fits into `size` bytes, zero-ended.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
