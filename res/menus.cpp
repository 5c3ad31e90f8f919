// The main window's menu bar: three pop-ups side by side, items top to bottom. No separators, check
// marks, greyed items or sub-menus; only the About item has a mnemonic.
#include "res/menus.h"

#include "platform/framework/resources/resources.h"
#include "res/resource.h"

namespace res {
namespace {

using platform::MenuItemResource;
using platform::PopupMenuResource;

constexpr MenuItemResource kFileItems[] = {
    {"화일열기", ID_FILE_LOAD},
    {"종료", ID_FILE_QUIT},
};

constexpr MenuItemResource kFunctionItems[] = {
    {"지연시간", ID_FUNC_DELAY},
    {"프레임 편집", ID_FUNC_FRAMEEDIT},
    {"화면초기화", ID_FUNC_RESET},
};

constexpr MenuItemResource kHelpItems[] = {
    {"&About Vanto...", ID_APP_ABOUT},
};

constexpr PopupMenuResource kMainMenu[] = {
    {"화일", kFileItems},
    {"기능", kFunctionItems},
    {"도움말", kHelpItems},
};

constexpr platform::MenuResource kMenus[] = {
    {IDR_MAIN_WINDOW, kMainMenu},
};

}  // namespace

void RegisterMenus() { platform::RegisterMenus(kMenus); }

}  // namespace res
