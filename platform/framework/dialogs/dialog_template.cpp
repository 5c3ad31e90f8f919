// Dialog-unit conversions; see dialog_template.h.
#include "platform/framework/dialogs/dialog_template.h"

#include <cstdint>

namespace {

// units × perUnit ÷ divisor, rounded half away from zero.
int Scale(int units, int perUnit, int divisor) {
  const std::int64_t product = std::int64_t{units} * perUnit;
  // Division truncates towards zero, so half the divisor is added with the product's sign. With a
  // width of 6, 7 units give (42 + 2) / 4 = 11, and -7 units give -11. The 64-bit product keeps
  // large inputs from overflowing before the division.
  const std::int64_t half = divisor / 2;
  return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

}  // namespace

int DialogUnitsToPixelsX(int units, DialogBaseUnits base) { return Scale(units, base.averageCharWidth, 4); }

// With a height of 13, 10 units give (130 + 4) / 8 = 16.
int DialogUnitsToPixelsY(int units, DialogBaseUnits base) { return Scale(units, base.charHeight, 8); }

namespace {

struct ClassStyles {
  DialogControlClass controlClass;
  const char* name;
  DWORD allowed;   // styles the class may carry
  DWORD required;  // styles it must carry
};

// Each required style must also be among the allowed ones, or no control of that class could pass.
// Static allows the whole type mask because its kind is checked by value in UnsupportedInTemplate.
constexpr ClassStyles kClassStyles[] = {
    {DialogControlClass::Button, "push button", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
    {DialogControlClass::Edit, "edit field", WS_TABSTOP | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER,
     ES_AUTOHSCROLL},
    {DialogControlClass::ListBox, "list box",
     WS_TABSTOP | WS_GROUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL,
     LBS_NOINTEGRALHEIGHT},
    {DialogControlClass::Static, "static", WS_GROUP | SS_NOPREFIX | SS_TYPEMASK, 0},
};

constexpr DWORD kDialogAllowed = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kDialogRequired = WS_POPUP | WS_CAPTION | DS_SETFONT;

std::string Hex(DWORD value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  // Starts at the top four bits and keeps leading zeros, so there are always eight digits: 0x80
  // gives "0x00000080".
  for (int shift = 28; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
  return text;
}

std::string StyleProblem(const char* what, DWORD style, DWORD allowed, DWORD required) {
  // Only the offending bits are named, and excess styles are reported before missing ones. An
  // empty string means no problem.
  if ((style & ~allowed) != 0) return std::string(what) + " style " + Hex(style & ~allowed);
  if ((style & required) != required) return std::string(what) + " without style " + Hex(required & ~style);
  return {};
}

}  // namespace

// Stops at the first problem and returns its text; an empty result means that no check objected.
// The dialog itself is checked before its items, and those in template order.
std::string UnsupportedInTemplate(const DialogTemplate& dialog) {
  if (std::string problem = StyleProblem("dialog", dialog.style, kDialogAllowed, kDialogRequired); !problem.empty()) {
    return problem;
  }
  if (dialog.fontFace == nullptr || dialog.pointSize <= 0) return "dialog without a font";
  for (const DialogItemTemplate& item : dialog.items) {
    for (const ClassStyles& cls : kClassStyles) {
      if (cls.controlClass != item.controlClass) continue;
      if (std::string problem = StyleProblem(cls.name, item.style, cls.allowed, cls.required); !problem.empty()) {
        return problem;
      }
    }
    if (item.controlClass == DialogControlClass::Static) {
      // The kind is a number held in the masked bits, not a set of flags, so it is compared as a
      // whole.
      const DWORD kind = item.style & SS_TYPEMASK;
      if (kind != SS_LEFT && kind != SS_ICON) return "static of kind " + Hex(kind);
      if (kind == SS_ICON && item.icon == 0) return "icon static without an icon";
    }
  }
  return {};
}
