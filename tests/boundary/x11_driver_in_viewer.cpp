// Must not compile: the viewer's code asks for the X server's driver inside the DirectDraw layer.
#include "viewer/AnimationState.h"
#include "platform/ddraw/x11/internal/x_server.h"
