// Everything in res/, registered with the framework in one call from the entry point.
#include "platform/framework/resources/resources.h"
#include "res/bitmaps.h"
#include "res/dialogs.h"
#include "res/icons.h"
#include "res/menus.h"
#include "res/strings.h"

void platform::RegisterProgramResources() {
  res::RegisterStrings();
  res::RegisterMenus();
  res::RegisterIcons();
  res::RegisterDialogs();
  res::RegisterBitmaps();
}
