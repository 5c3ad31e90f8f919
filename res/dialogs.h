// The program's four dialog templates: frame delay, frame edit, exit confirmation and About.
#pragma once

namespace res {

// Registers the dialog templates with the framework; call once at start-up.
void RegisterDialogs();

}  // namespace res
