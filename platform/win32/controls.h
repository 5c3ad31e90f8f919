// The standard dialog controls as the window system names them: dialog and control styles, the
// list-box messages, the notification codes that controls send to their dialog, and the packing of
// a WM_COMMAND's first parameter. Only what the program's dialogs use is here.
#pragma once

#include "platform/win32/win32_types.h"
#include "platform/win32/window_styles.h"

// Dialog styles.
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;

// Push buttons.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;

// Edit fields.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NUMBER = 0x2000;

// List boxes.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;

// Static controls.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_TYPEMASK = 0x001F;  // the kind of static: text or icon

// List-box messages and their error answer.
constexpr UINT LB_ADDSTRING = 0x0180;    // lParam: the row's text; answers the row's position
constexpr UINT LB_SETSEL = 0x0185;       // wParam: select (non-zero) or deselect; lParam: row, -1 for all
constexpr UINT LB_SETCURSEL = 0x0186;    // single selection: wParam: the row to select, -1 for none
constexpr UINT LB_GETSEL = 0x0187;       // wParam: row; answers non-zero when it is selected
constexpr UINT LB_GETCURSEL = 0x0188;    // single selection: answers the selected row, LB_ERR for none
constexpr UINT LB_GETSELCOUNT = 0x0190;  // answers the number of selected rows
constexpr LRESULT LB_ERR = -1;

// Notification codes, in the high word of a WM_COMMAND's first parameter.
constexpr UINT BN_CLICKED = 0;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_KILLFOCUS = 5;

// A WM_COMMAND's first parameter: the control id in the low word, the notification code in the high.
constexpr WPARAM MakeCommandParam(int id, UINT code) {
  return static_cast<WPARAM>((static_cast<DWORD>(id) & 0xFFFFu) | ((code & 0xFFFFu) << 16));
}
constexpr UINT CommandId(WPARAM param) { return static_cast<UINT>(param & 0xFFFFu); }
constexpr UINT CommandCode(WPARAM param) { return static_cast<UINT>((param >> 16) & 0xFFFFu); }
