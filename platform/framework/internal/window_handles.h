// Inside the platform only: finding window handles from widgets. Whoever makes the widget of a
// window handle binds it here once the handle's fields are set; the binding lives on the widget
// (as properties) and goes with it. The framework uses it to find a window's parent, its children,
// the control with an id and the window that holds the keyboard focus.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QWidget>

#include <vector>

#include "platform/win32/internal/window_qt.h"

namespace platform {

// Whether destroying the window deletes its widget (frames and views, which the framework makes) or
// leaves the widget to the code that made it (dialogs and their controls).
enum class WidgetDisposal { LeftToOwner, DeletedWithWindow };

// Binds handle->window to the handle, with the window's control id (0 for none).
void BindWindowHandle(HWND handle, int controlId, WidgetDisposal disposal);

// The handle bound to exactly this widget, or null.
HWND HandleOfWidget(const QWidget* widget);
// The handle of the widget or of its nearest ancestor that has one: the window it belongs to.
HWND WindowOfWidget(const QWidget* widget);

int ControlIdOfHandle(HWND handle);
bool DeletesWidgetWithWindow(HWND handle);

// The child windows of a window (not the separate windows it owns), in creation order.
std::vector<HWND> ChildWindows(HWND parent);

}  // namespace platform
