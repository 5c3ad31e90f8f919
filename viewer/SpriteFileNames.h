// Which files a list of paths names as sprite frames, as a drop takes them: a file stands for itself, a
// folder for the regular files in it that the open dialog lists as frames: names that end in ".bmp" or
// ".png" in any case and that are not hidden (not those of its sub-folders, unless asked for: then those
// of its sub-folders as well, at any depth, but not of hidden ones nor of those reached by a symlink). Anything else (a device, a socket, a
// path that is gone) stands for nothing.
#pragma once

#include <string>
#include <vector>

// The union of what the paths stand for, each folder entry once (by its folder's real path and its name:
// a folder given twice or through a symlink adds nothing new, but every name is a frame of its own, also
// names that are links to one picture), under the path it was first reached by, in the order reached (a
// folder's files in name order, then its sub-folders', sorted by their path).
enum class SubFolders { Left, Included };
std::vector<std::string> SpriteFilesNamedBy(const std::vector<std::string>& paths,
                                            SubFolders subFolders = SubFolders::Left);

// The sequence a frame file belongs to, as a file manager hands one frame over: for a file whose name
// ends in a number before its extension ("walk_07.png", "walk7.png"), the regular files of its folder
// with the same stem, the same extension and a number in its place (walk_08.png, walk_100.png, not
// walk_x.png nor walk_07.bmp), itself under the path given, in name order. Empty when the path is no
// such file: one the open dialog would not list as a frame, or a name without a number.
std::vector<std::string> SpriteSequenceOf(const std::string& frame);
