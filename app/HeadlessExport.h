// --export: the set named at start loaded as the open command loads it (its names found, sorted and
// checked against the 100 rows and the memory budget; an atlas's frames, animated files' frames with
// their durations, a sheet's cells by --sheet, frame files, each into an off-screen surface), without
// a window or a display, and what plays written by the play list's export. One line on standard
// output says what was written; an error is one line on standard error.
#pragma once

#include "app/VantoCommandLineInfo.h"

// The exit status: 0 when written, 1 when not.
int ExportWithoutWindow(const CVantoCommandLineInfo& options);
