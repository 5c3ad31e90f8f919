// Must not compile: a platform source reaches up into the system's own code.
#include "platform/gdi/gdi.h"
#include "viewer/VantoView.h"
