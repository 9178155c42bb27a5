#include "platform/text/cp932_bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp932Bytes, LeadBytesAreExactlyTheTwoRanges)
{
    // The edges of both lead ranges, their neighbours, and half-width katakana (single bytes).
    struct Case {
        uint8_t byte;
        bool lead;
    };
    const Case cases[] = {
        {0x5C, false}, {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false}, {0xB1, false},
        {0xDF, false}, {0xE0, true},  {0xFC, true}, {0xFD, false}, {0xFF, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsCp932Lead(c.byte), c.lead) << "byte 0x" << std::hex << int{c.byte};
    }
}

TEST(Cp932Bytes, EqualityFoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(platform::EqualAsciiNoCase("FileVersion", "fILEvERSION"));
    EXPECT_FALSE(platform::EqualAsciiNoCase("a", "ab"));
    // '@' and '`' sit next to the letters and stay apart from them and from each other.
    EXPECT_FALSE(platform::EqualAsciiNoCase("@", "`"));
    EXPECT_FALSE(platform::EqualAsciiNoCase("[", "{"));
    // UTF-8 bytes above 0x7F are compared as they are: "é" (C3 A9) is not "É" (C3 89).
    EXPECT_FALSE(platform::EqualAsciiNoCase("\xC3\xA9", "\xC3\x89"));
    EXPECT_EQ(platform::FoldAscii('z'), 'Z');
    EXPECT_EQ(platform::FoldAscii('Z'), 'Z');
    EXPECT_EQ(platform::FoldAscii('{'), '{');
}

}  // namespace
