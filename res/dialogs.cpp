// The dialog templates as data: caption, styles, size and font of each dialog, and its controls in
// template order (the tab order) with ids, captions, styles, positions and sizes in dialog units.
#include "res/dialogs.h"

#include "platform/framework/resources/dialog_resources.h"
#include "res/resource.h"

namespace res {
namespace {

using platform::DialogResource;
// Short names for the control classes, so that each row below fits on one line.
constexpr auto Button = DialogControlClass::Button;
constexpr auto Edit = DialogControlClass::Edit;
constexpr auto ListBox = DialogControlClass::ListBox;
constexpr auto Static = DialogControlClass::Static;

// A pop-up with title bar, close box and modal frame, in its own font.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// Dialog units are by definition derived from the dialog font, so the layouts below are drawn up
// for this face and size together. Changing either calls for a look at every dialog.
constexpr const char* kFontFace = "굴림체";
constexpr int kPointSize = 10;

// The field comes first and so is the first tab stop. The labels have the id -1, which they share,
// so no code can address one of them by id.
constexpr DialogItemTemplate kFrameDelayItems[] = {
    {Edit, IDC_DELAY_VALUE, "", ES_LEFT | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 60, 25, 40, 12},
    {Button, IDOK, "확인", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 56, 40, 14},
    {Button, IDCANCEL, "취소", BS_PUSHBUTTON | WS_TABSTOP, 60, 56, 40, 14},
    {Static, -1, "[ 1/1000초 단위 ]", SS_LEFT | WS_GROUP, 20, 5, 69, 8},
    {Static, -1, "지연시간 값", SS_LEFT | WS_GROUP, 7, 25, 45, 8},
};

// LBS_EXTENDEDSEL allows several frames to be selected with Shift and Ctrl, and
// LBS_NOINTEGRALHEIGHT keeps the list at its full height of 160 instead of rounding it down to
// whole lines.
constexpr DialogItemTemplate kFrameEditItems[] = {
    {ListBox, IDC_FRAME_LIST, "",
     WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL, 5, 15, 145, 160},
    {Button, IDC_SELECT_ALL, "모두 선택", BS_PUSHBUTTON | WS_TABSTOP, 165, 15, 50, 14},
    {Button, IDC_SELECT_EVEN, "짝수 선택", BS_PUSHBUTTON | WS_TABSTOP, 165, 45, 50, 14},
    {Button, IDC_SELECT_ODD, "홀수 선택", BS_PUSHBUTTON | WS_TABSTOP, 165, 75, 50, 14},
    {Button, IDC_SAVE_FRAMES, "프레임 저장", BS_PUSHBUTTON | WS_TABSTOP, 165, 160, 50, 14},
    {Button, IDOK, "확인", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 185, 50, 14},
    {Button, IDCANCEL, "취소", BS_PUSHBUTTON | WS_TABSTOP, 100, 185, 50, 14},
    {Static, -1, "화일 목록", SS_LEFT | WS_GROUP, 5, 5, 41, 8},
};

// ES_NUMBER keeps typed input to digits only. An empty field, a zero or a number that is too large
// still gets through, so the range has to be checked where the value is read.
constexpr DWORD kNumberField = ES_LEFT | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL;
// Rows are 17 units apart (5, 22, 39, 56), and each label sits 2 units below the top of its field.
// Another row means moving the buttons and the dialog's height down by 17.
constexpr DialogItemTemplate kSheetGridItems[] = {
    {Edit, IDC_SHEET_CELL_WIDTH, "", kNumberField, 60, 5, 40, 12},
    {Edit, IDC_SHEET_CELL_HEIGHT, "", kNumberField, 60, 22, 40, 12},
    {Edit, IDC_SHEET_MARGIN, "", kNumberField, 60, 39, 40, 12},
    {Edit, IDC_SHEET_SPACING, "", kNumberField, 60, 56, 40, 12},
    {Button, IDOK, "확인", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 76, 40, 14},
    {Button, IDCANCEL, "취소", BS_PUSHBUTTON | WS_TABSTOP, 60, 76, 40, 14},
    {Static, -1, "칸 너비", SS_LEFT | WS_GROUP, 7, 7, 45, 8},
    {Static, -1, "칸 높이", SS_LEFT | WS_GROUP, 7, 24, 45, 8},
    {Static, -1, "여백", SS_LEFT | WS_GROUP, 7, 41, 45, 8},
    {Static, -1, "간격", SS_LEFT | WS_GROUP, 7, 58, 45, 8},
};

// Without LBS_EXTENDEDSEL one entry is selected at a time, and without LBS_NOTIFY the dialog is
// not told when the selection changes. There is no scroll bar either.
constexpr DWORD kChoiceList = WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT;
// The 1-8 in the zoom label is only text; the field itself does not enforce it.
constexpr DialogItemTemplate kExportItems[] = {
    {ListBox, IDC_EXPORT_FORMAT, "", kChoiceList, 50, 5, 90, 52},
    {Edit, IDC_EXPORT_ZOOM, "", kNumberField, 50, 62, 30, 12},
    {ListBox, IDC_EXPORT_BACKGROUND, "", kChoiceList, 50, 79, 90, 22},
    {Button, IDOK, "확인", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 108, 40, 14},
    {Button, IDCANCEL, "취소", BS_PUSHBUTTON | WS_TABSTOP, 60, 108, 40, 14},
    {Static, -1, "형식", SS_LEFT | WS_GROUP, 7, 7, 40, 8},
    {Static, -1, "배율 (1-8)", SS_LEFT | WS_GROUP, 7, 64, 40, 8},
    {Static, -1, "배경", SS_LEFT | WS_GROUP, 7, 81, 40, 8},
};

// Cancel is first in the tab order although it stands to the right of the quit button, which has
// the default style. Sorting the rows by position would change that.
constexpr DialogItemTemplate kExitConfirmItems[] = {
    {Button, IDCANCEL, "취소", BS_PUSHBUTTON | WS_TABSTOP, 70, 20, 50, 14},
    {Button, IDOK, "종료", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 20, 50, 14},
    {Static, -1, "정말 종료하시겠습니까?", SS_LEFT | WS_GROUP, 20, 5, 100, 8},
};

// The ninth value, given only in the icon row, is the resource id of the picture to show.
constexpr DialogItemTemplate kAboutItems[] = {
    {Static, -1, "", SS_ICON, 10, 10, 20, 20, IDR_MAIN_WINDOW},
    {Static, -1, "Vanto Version 1.0", SS_LEFT | SS_NOPREFIX | WS_GROUP, 40, 5, 119, 8},
    {Button, IDOK, "확인", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 160, 15, 32, 14},
};

// Frame delay, sheet grid and export leave 7 units free at the right and bottom: here the controls
// end at 60 + 40 = 100 and 56 + 14 = 70, in a dialog of 107 x 77.
constexpr DialogTemplate kFrameDelay = {"지연시간", kDialogStyle, 107, 77, kFontFace, kPointSize, kFrameDelayItems};
constexpr DialogTemplate kFrameEdit = {"프레임 편집", kDialogStyle, 229, 207, kFontFace, kPointSize, kFrameEditItems};
constexpr DialogTemplate kSheetGrid = {"스프라이트 시트", kDialogStyle, 107, 97, kFontFace, kPointSize, kSheetGridItems};
constexpr DialogTemplate kExport = {"내보내기", kDialogStyle, 147, 129, kFontFace, kPointSize, kExportItems};
constexpr DialogTemplate kExitConfirm = {"종료", kDialogStyle, 131, 42, kFontFace, kPointSize, kExitConfirmItems};
constexpr DialogTemplate kAbout = {"About Vanto Version 1.0", kDialogStyle, 199, 36, kFontFace, kPointSize, kAboutItems};

// A template is registered under its id only through a row here, so a new dialog needs both.
constexpr DialogResource kDialogs[] = {
    {IDD_FRAME_DELAY, &kFrameDelay},
    {IDD_FRAME_EDIT, &kFrameEdit},
    {IDD_EXIT_CONFIRM, &kExitConfirm},
    {IDD_ABOUT, &kAbout},
    {IDD_SHEET_GRID, &kSheetGrid},
    {IDD_EXPORT, &kExport},
};

}  // namespace

// The table and the templates it points to have static storage, so the pointers stay valid as long
// as the program runs.
void RegisterDialogs() { platform::RegisterDialogTemplates(kDialogs); }

}  // namespace res
