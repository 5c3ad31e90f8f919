// The order of names by the numbers in them ("walk2" before "walk10"), which the view offers beside the
// byte-wise order it sorts by otherwise.
#pragma once

#include <string>
#include <vector>

// Compares runs of digits by their value and everything else byte by byte, each byte unsigned; names
// that tie so (walk07, walk7) are ordered byte-wise, so that the order is total.
bool NaturallyBefore(const std::string& a, const std::string& b);

// Whether names already in byte-wise order would come in another order by their numbers: numbered
// without zero padding.
bool NumbersOrderOtherwise(const std::vector<std::string>& byteOrdered);
