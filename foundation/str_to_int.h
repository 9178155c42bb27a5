#pragma once
#include <cstdint>

// The program's text-to-number reading: leading blanks (space, tab, line breaks, vertical tab,
// form feed), an optional sign, then decimal digits up to the first other character. 0 for a
// null text or one that does not start with a number; values beyond 32 bits stop at the nearest
// limit.
int32_t StrToInt(const char* text);
