/*
 * Checks StrToInt against standard decimal conversion: leading whitespace and one sign are
 * skipped, digits stop at the first non-digit, text without digits gives 0, and values past the
 * int32 range clamp to INT32_MAX or INT32_MIN.
 */
#include "foundation/str_to_int.h"

#include <gtest/gtest.h>

namespace {

TEST(StrToInt, ReadsLikeTheStandardConversion)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"44100", 44100},       {"  \t\r\n\v\f-12", -12}, {"+7", 7},
        {"88200 frames", 88200}, {"12a34", 12},           {"0x10", 0},
        {"", 0},                {"abc", 0},               {"-", 0},
        {"- 5", 0},             {"+-5", 0},               {"007", 7},
        {"2147483647", INT32_MAX},  {"2147483648", INT32_MAX},  {"99999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"-2147483649", INT32_MIN}, {"-99999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << '"' << c.text << '"';
    }
    // A null pointer reads as 0.
    EXPECT_EQ(StrToInt(nullptr), 0);
}

}  // namespace
