// The program's string table: its name, the main window's description string and the framework's
// messages.
#pragma once

namespace res {

// Registers the string table with the framework; call once at start-up.
void RegisterStrings();

}  // namespace res
