// Which files a list of paths names as sprite frames, as a drop takes them: a file stands for itself, a
// folder for its regular files whose names end in ".bmp" or ".png" in any case (not those of its
// sub-folders). Anything else (a device, a socket, a path that is gone) stands for nothing.
#pragma once

#include <string>
#include <vector>

// The union of what the paths stand for, each file once, in byte-wise order.
std::vector<std::string> SpriteFilesNamedBy(const std::vector<std::string>& paths);
