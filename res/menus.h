// The program's menu: resource 128 (IDR_MAIN_WINDOW), the main window's menu bar.
#pragma once

namespace res {

// Registers the menu table with the framework; call once at start-up.
void RegisterMenus();

}  // namespace res
