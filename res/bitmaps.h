// The program's bitmap resources. It has none: every picture it shows comes from a BMP or PNG file that
// the user picks. Registering the empty table keeps the place where a bitmap resource would be added.
#pragma once

namespace res {

// Registers the program's bitmap table with the drawing services; call once at start-up.
void RegisterBitmaps();

}  // namespace res
