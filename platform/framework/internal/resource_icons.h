// Inside the framework only: an icon resource as a Qt icon, one size per PNG picture it holds, for
// frame windows and a dialog's icon statics alike.
#pragma once

#include <QIcon>

namespace platform {

// The icon of the icon resource; empty when there is none or no picture decodes.
QIcon IconFromResource(int id);

}  // namespace platform
