// Window-system services: message boxes, client rectangles, the quit message and window messages.
// Message boxes are real modal boxes owned by their window.
#pragma once

#include "platform/win32/win32_types.h"

// Shows a modal message box owned by the window (or by no window); returns the button pressed.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The client area of the window in its own coordinates: {0, 0, width, height}. For a frame window the
// client area is the area below its menu bar.
BOOL GetClientRect(HWND window, RECT* rect);

// Moves a point from the window's client coordinates to screen coordinates.
BOOL ClientToScreen(HWND window, POINT* point);

// Asks the window system to raise the window and make it the active one; it may refuse. FALSE
// without a window.
BOOL SetForegroundWindow(HWND window);

// The state of a key when the key message being handled was sent: negative while it is held. Only
// VK_SHIFT and VK_CONTROL are known; 0 for any other key. Defined with the key messages, in
// platform/framework/internal/virtual_keys.cpp.
SHORT GetKeyState(int virtualKey);

// Asks for WM_MOUSELEAVE once the pointer leaves the window (TME_LEAVE, the only request known).
constexpr DWORD TME_LEAVE = 0x00000002;
struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

// Asks the running message loop to end with this exit code; destroys no window. Defined with
// SendMessageA in platform/framework/windows/messages.cpp: both reach framework objects.
void PostQuitMessage(int exitCode);

// Whether a key is held: negative (the top bit set) while it is down. For Shift and Ctrl: as they were
// when the key being handled was pressed, else as the keyboard holds them now; other keys are never
// held here. Defined in platform/framework/internal/virtual_keys.cpp, beside the key table.
SHORT GetKeyState(int virtualKey);

// Sends a message to a window and returns its answer (list boxes, dialog focus moves).
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
