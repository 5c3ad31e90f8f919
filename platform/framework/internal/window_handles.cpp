// The binding of window handles to their widgets, kept as properties on the widget itself.
#include "platform/framework/internal/window_handles.h"

#include <QVariant>

namespace platform {

namespace {

// Keeps a window's handle, control id and disposal as dynamic properties of its widget and answers
// lookups from them. BindWindowHandle has to run first, with handle->window already set.
// HandleOfWidget reads one widget, WindowOfWidget climbs the parents until one has a handle, and
// ChildWindows uses both to pick out direct children.
constexpr char kHandleProperty[] = "vanto.hwnd";
constexpr char kControlIdProperty[] = "vanto.controlId";
constexpr char kDeleteProperty[] = "vanto.deleteWithWindow";

}  // namespace

void BindWindowHandle(HWND handle, int controlId, WidgetDisposal disposal) {
  QWidget* widget = handle->window;
  widget->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(handle)));
  widget->setProperty(kControlIdProperty, controlId);
  widget->setProperty(kDeleteProperty, disposal == WidgetDisposal::DeletedWithWindow);
}

HWND HandleOfWidget(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  // A widget that was never bound gives an invalid QVariant, hence null.
  const QVariant value = widget->property(kHandleProperty);
  return value.isValid() ? reinterpret_cast<HWND>(value.value<quintptr>()) : nullptr;
}

HWND WindowOfWidget(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (HWND handle = HandleOfWidget(widget)) return handle;
  }
  return nullptr;
}

int ControlIdOfHandle(HWND handle) {
  return handle != nullptr && handle->window ? handle->window->property(kControlIdProperty).toInt() : 0;
}

bool DeletesWidgetWithWindow(HWND handle) {
  return handle != nullptr && handle->window && handle->window->property(kDeleteProperty).toBool();
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  if (parent == nullptr || !parent->window) return children;
  // findChildren searches all depths, so the test below keeps a widget only when its nearest bound
  // ancestor is the parent. A view inside an unbound client area counts as the frame's child; a
  // bound control inside that view does not.
  for (QWidget* widget : parent->window->findChildren<QWidget*>()) {
    if (widget->isWindow()) continue;  // owned windows are separate
    HWND child = HandleOfWidget(widget);
    if (child != nullptr && WindowOfWidget(widget->parentWidget()) == parent) children.push_back(child);
  }
  return children;
}

}  // namespace platform
