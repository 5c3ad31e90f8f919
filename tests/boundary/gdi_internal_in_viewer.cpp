// Must not compile: the viewer's code asks for the drawing services' internals.
#include "viewer/AnimationState.h"
#include "platform/gdi/internal/gdi_internal.h"
