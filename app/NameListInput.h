// The names of files and folders read from a stream, as `find` or `ls` hand them to "vanto -": one a
// line, or each ended by a NUL character (find -print0), which lets a name hold a line end. Empty names
// are skipped; a last name without its end still counts.
#pragma once

#include <istream>
#include <string>
#include <vector>

std::vector<std::string> ReadNameList(std::istream& input, char end);
