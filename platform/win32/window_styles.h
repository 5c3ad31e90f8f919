// Window styles (WS_*) of every kind of window, frames, views, dialogs and controls alike, and the show
// commands. The styles that only dialogs or one kind of control know (DS_*, ES_*, LBS_*) are in
// controls.h.
#pragma once

#include "platform/win32/win32_types.h"

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Caption, system menu, sizing border, minimise and maximise boxes.
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

// Extended style: a sunken client edge.
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

// Frame style of the framework: the caption shows the document's title.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// Position or size left to the window system.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// SetWindowPos: what stays as it is.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
