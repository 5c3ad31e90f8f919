// Inside the platform only: the Qt windows behind framework frames and views.
// A frame window is a top-level widget with the caption, the window-system buttons that its style
// asks for, the menu bar built from its menu resource and a ClientArea below it, which shows what was
// presented into the frame. In full screen the menu bar is hidden; F10 or Alt shows it over the top
// of the client area, which keeps its size, until its menus are closed. Its outer size (title bar and borders included, once the window manager
// has told them) is the creation record's; without a sizing border it can't be resized.
// A view window is a child of its frame's client area that fills it, takes the keyboard, sends
// WM_KEYDOWN and WM_PAINT and paints nothing itself, so the presented pixels show through it.
// Each window owns its handle; destroying the window (CWnd::DestroyWindow) deletes the widget later.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QIcon>
#include <QWidget>

#include <functional>

#include "platform/framework/windows/wnd.h"
#include "platform/win32/internal/window_qt.h"

namespace platform {

// Creates the frame's window from the record and sends WM_CREATE. Null when WM_CREATE answered -1:
// the window has then been destroyed again, and with it possibly the frame object.
HWND CreateFrameWindow(CWnd& frame, CREATESTRUCT& cs, const QIcon& icon);

// Creates a view window inside the parent's client area, with the control id, and sends WM_CREATE.
// Null as above.
HWND CreateViewWindow(CWnd& view, CREATESTRUCT& cs, int controlId);

// The window's outer size becomes cx x cy; a frame keeps it from then on, as it keeps its creation
// record's.
void SetOuterSize(HWND window, int cx, int cy);

// A frame shown over the whole screen without caption, borders and menu bar (which F10 or Alt shows
// over the picture), or back as it was.
// Does nothing for a window that is not a frame.
void SetFrameFullScreen(HWND frame, bool fullScreen);

// Enables or greys every command item of the frame's menu bar by `enabled(command)`.
void UpdateMenuCommands(HWND frame, const std::function<bool(int command)>& enabled);

}  // namespace platform
