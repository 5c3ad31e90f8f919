// Dialog templates: a dialog's caption, styles, size and font, and its controls in template order,
// which is also the tab order. Positions and sizes are in dialog units. Templates are plain data kept
// with the program's resources; CDialog builds the real window from one and refuses styles it does
// not support rather than ignore them.
#pragma once

#include <span>
#include <string>

#include "platform/win32/controls.h"
#include "platform/win32/win32_types.h"

enum class DialogControlClass { Button, Edit, ListBox, Static };

struct DialogItemTemplate {
  DialogControlClass controlClass;
  int id;            // -1 for a control that is never addressed
  const char* text;  // caption, UTF-8; "" for none
  DWORD style;       // WS_ styles and the class's own BS_, ES_, LBS_ or SS_ styles
  short x, y, cx, cy;
  UINT icon = 0;  // icon resource of an SS_ICON static
};

struct DialogTemplate {
  const char* caption;  // UTF-8
  DWORD style;          // WS_ and DS_ styles of the dialog window
  short cx, cy;         // client size
  const char* fontFace;
  int pointSize;
  std::span<const DialogItemTemplate> items;
};

// A horizontal dialog unit is a quarter of the dialog font's average character width, a vertical
// unit an eighth of its height; conversions round to the nearest pixel.
struct DialogBaseUnits {
  int averageCharWidth;
  int charHeight;
};
int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);

// What in the template the dialogs cannot build, as a short description; empty when all of it can be.
// Supported: a captioned pop-up with its font; push buttons; edit fields that scroll horizontally;
// extended-selection list boxes without integral height; left-aligned texts and icons.
std::string UnsupportedInTemplate(const DialogTemplate& dialog);
