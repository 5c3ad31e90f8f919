// Styles and show commands of framework windows (frames and views). Dialog and control styles are in
// platform/win32/controls.h.
#pragma once

#include "platform/win32/win32_types.h"

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Caption, system menu, sizing border, minimise and maximise boxes.
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

// Frame style of the framework: the caption shows the document's title.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// Position or size left to the window system.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
