// The integer data exchange's reading of an edit field's text: a signed decimal with blanks around it.
// Pure text rules, no window: the caller supplies the text and reports a failure itself. The program's
// command line reads a delay by these rules too.
// Only blanks and tabs count as white space; no other base or notation is accepted.
#pragma once

#include <string_view>

struct IntegerText {
  bool isInteger = false;  // false: the text does not hold a whole integer
  int value = 0;           // the converted number (saturated at the 32-bit limits); 0 when none
};

// Reads the first 31 characters: leading blanks and tabs, an optional sign, decimal digits, then only
// blanks and tabs. A converted 0 counts only when it was written with the digit 0 first.
IntegerText ReadIntegerText(std::string_view text);
