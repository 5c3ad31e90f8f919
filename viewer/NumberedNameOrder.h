// The order of names that carry numbers, as a person reads them: runs of digits compare by their
// value (walk_9 before walk_10), everything else byte by byte. Names equal that way (walk_07 and
// walk_7) fall back to the byte-wise order, so that the order is total.
#pragma once

#include <string_view>

bool NumberedNameLess(std::string_view a, std::string_view b);
