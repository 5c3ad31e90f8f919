// The program's resource ids: the main window's resources, its commands, its dialog templates and
// their controls. The framework's standard command ids come from platform/framework/application/framework_ids.h.
#pragma once

#include "platform/framework/application/framework_ids.h"

// Resource 128 names the main window's description string, its menu and its icon.
constexpr int IDR_MAIN_WINDOW = 128;

// Commands.
constexpr int ID_FILE_QUIT = 32771;
constexpr int ID_FILE_LOAD = 32772;
constexpr int ID_FUNC_DELAY = 32774;
constexpr int ID_FUNC_RESET = 32776;
constexpr int ID_FUNC_FRAMEEDIT = 32777;

// Dialog templates.
constexpr int IDD_ABOUT = 100;
constexpr int IDD_EXIT_CONFIRM = 130;
constexpr int IDD_FRAME_DELAY = 131;
constexpr int IDD_FRAME_EDIT = 134;
constexpr int IDD_SHEET_GRID = 135;
constexpr int IDD_EXPORT = 136;

// Controls.
constexpr int IDC_DELAY_VALUE = 1001;
constexpr int IDC_FRAME_LIST = 1010;
constexpr int IDC_SELECT_ALL = 1011;
constexpr int IDC_SELECT_EVEN = 1012;
constexpr int IDC_SELECT_ODD = 1013;
constexpr int IDC_SAVE_FRAMES = 1014;
constexpr int IDC_SHEET_CELL_WIDTH = 1020;
constexpr int IDC_SHEET_CELL_HEIGHT = 1021;
constexpr int IDC_SHEET_MARGIN = 1022;
constexpr int IDC_SHEET_SPACING = 1023;
constexpr int IDC_EXPORT_FORMAT = 1030;
constexpr int IDC_EXPORT_ZOOM = 1031;
constexpr int IDC_EXPORT_BACKGROUND = 1032;
