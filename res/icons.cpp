// The icon table: icon 128 with its pictures.
#include "res/icons.h"

#include "res/resource.h"

namespace res {

void RegisterIcons() {
  static const platform::IconResource kIcons[] = {
      {IDR_MAIN_WINDOW, MainIconPictures()},
  };
  platform::RegisterIcons(kIcons);
}

}  // namespace res
