// Inside the framework only: an icon resource as a Qt icon, one size per PNG picture it holds, for
// frame windows and a dialog's icon statics alike.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QIcon>

namespace platform {

// The icon of the icon resource; empty when there is none or no picture decodes.
QIcon IconFromResource(int id);

}  // namespace platform
