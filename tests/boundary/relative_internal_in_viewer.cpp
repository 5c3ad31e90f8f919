// Must not compile: the viewer's code reaches a platform internal by a relative path (from viewer/
// it reads "../platform/..."), past the folder of links.
#include "viewer/AnimationState.h"
#include "../../platform/win32/internal/not_supported.h"
