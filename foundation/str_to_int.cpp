/*
 * Reads decimal digits after leading whitespace and an optional sign, stopping at the 32-bit
 * limits instead of wrapping.
 */
#include "foundation/str_to_int.h"

int32_t StrToInt(const char* text)
{
    if (!text) {
        return 0;
    }
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (value <= INT32_MAX) {  // one past the limit is enough to know the side
            value = value * 10 + (*text - '0');
        }
    }
    if (negative) {
        // Example: "-2147483648" leaves value at 2147483648, and its negation is exactly
        // INT32_MIN.
        return value > int64_t(INT32_MAX) + 1 ? INT32_MIN : static_cast<int32_t>(-value);
    }
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}
