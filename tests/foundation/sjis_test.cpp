#include "foundation/sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Sjis, LeadBytesAreTheTwoDoubleByteRanges)
{
    for (int b = 0; b < 256; ++b) {
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(IsSjisLead(static_cast<uint8_t>(b)), lead) << "byte " << b;
    }
}

struct ConversionCase {
    std::string bytes;
    std::u16string codes;
    std::string back;  // CodesToSjis(codes)
};

TEST(Sjis, BytesAndCodesConvertBothWays)
{
    const ConversionCase cases[] = {
        {"", u"", ""},
        {"abc", u"abc", "abc"},
        // 0x82A0 is one character, then a real backslash.
        {"\x82\xA0\x5C", {0x82A0, 0x005C}, "\x82\xA0\x5C"},
        // A double-byte character whose trail is 0x5C stays one code.
        {"\x83\x5C", {0x835C}, "\x83\x5C"},
        // Half-width katakana is single-byte.
        {"\xB1", {0x00B1}, "\xB1"},
        // A lead byte at the end pairs with the terminator; converting back ends after the lead.
        {"a\x82", {u'a', 0x8200}, "a\x82"},
        // A NUL byte ends the text.
        {std::string("ab\0cd", 5), u"ab", "ab"},
        // A NUL taken as a trail does not end it.
        {std::string("\x82\0z", 3), {0x8200, u'z'}, "\x82"},
    };
    for (const ConversionCase& c : cases) {
        std::u16string codes = SjisToCodes(c.bytes);
        ASSERT_EQ(codes.size(), c.codes.size()) << "bytes " << testing::PrintToString(c.bytes);
        for (size_t i = 0; i < codes.size(); ++i) {
            EXPECT_EQ(codes[i], c.codes[i]) << "bytes " << testing::PrintToString(c.bytes) << " index " << i;
        }
        EXPECT_EQ(CodesToSjis(c.codes), c.back) << "bytes " << testing::PrintToString(c.bytes);
    }
}

TEST(Sjis, TrailBackslashIsNeverFoundAsACharacter)
{
    // "表\" : 0x95 0x5C is one character, then a real backslash.
    CodeString codes = SjisToCodes("\x95\x5C\x5C");
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes.find(u'\\'), 1u);
    EXPECT_EQ(SjisToCodes("\x83\x5C").find(u'\\'), CodeString::npos);
}

TEST(Sjis, CodesToSjisStopsAtTheFirstZeroByte)
{
    EXPECT_EQ(CodesToSjis(std::u16string{u'a', 0, u'b'}), "a");
    EXPECT_EQ(CodesToSjis(std::u16string{0x8140, 0x9F00, u'x'}), "\x81\x40\x9F");
}

TEST(Sjis, JapaneseLiteralsBecomeShiftJisAndRoundTrip)
{
    // The engine's sources are compiled with CP932 literals: "警告" is 0x8C 0x78 0x8D 0x90.
    std::string text = "警告";
    ASSERT_EQ(text, "\x8C\x78\x8D\x90");
    CodeString codes = SjisToCodes(text);
    EXPECT_EQ(codes, (CodeString{0x8C78, 0x8D90}));
    EXPECT_EQ(CodesToSjis(codes), text);
}

}  // namespace
