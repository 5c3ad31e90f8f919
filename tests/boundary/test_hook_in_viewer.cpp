// Must not compile: the viewer's code calls a test hook through the public header it sits behind.
#include "platform/framework/dialogs/progress_window.h"
#include "viewer/VantoView.h"

void ShowProgressAtOnce() { platform::testing::SetProgressWindowDelay(0); }
