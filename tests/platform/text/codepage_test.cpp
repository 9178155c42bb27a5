#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// This folder is compiled without the Shift-JIS literal charset: CP932 bytes are written as
// escapes, UTF-8 as the source's own text.
struct Pair {
    const char* cp932;
    const char* utf8;
};

TEST(Codepage, ConvertsBothWaysByteForByte)
{
    const Pair cases[] = {
        {"", ""},
        {"save\\a~.sav", "save\\a~.sav"},      // 0x5C and 0x7E stay themselves
        {"\x83\x5C", "ソ"},                     // trail byte 0x5C
        {"\x83\x5C\x83\x74\x83\x67", "ソフト"},
        {"\xB1\xDD", "ｱﾝ"},                     // half-width katakana, one byte each
        {"\x81\x60", "～"},                     // U+FF5E, the one that comes back as itself
        // U+00E9: 233 / 1880 = 0 -> F0 40; 233 % 1880 = 233 = 188 + 45 -> F1, trail 0x40 + 45
        {"jos\xF0\x40\xF1\x6D", "josé"},
        // U+1F600 = 128512: 128512 / 1880 = 68 -> F0, trail 0x80 + (68 - 63);
        // 128512 % 1880 = 672 = 3 * 188 + 108 -> F3, trail 0x80 + (108 - 63)
        {"\xF0\x85\xF3\xAD", "😀"},
    };
    for (const Pair& c : cases) {
        std::string out;
        ASSERT_TRUE(platform::Cp932ToUtf8(c.cp932, out)) << c.utf8;
        EXPECT_EQ(out, c.utf8);
        ASSERT_TRUE(platform::Utf8ToCp932(c.utf8, out)) << c.utf8;
        EXPECT_EQ(out, c.cp932) << c.utf8;
    }
}

TEST(Codepage, CharactersThatCp932FoldsTravelEscapedAndComeBackUnchanged)
{
    // Each of these has a CP932 code that decodes to another character; the yen sign would
    // even become a backslash.
    const char* names[] = {"¥", "‾", "〜", "‖", "¬x", "—", "−", "\xEE\x80\x80" /* U+E000 */, "é\\"};
    for (const char* name : names) {
        std::string cp932;
        ASSERT_TRUE(platform::Utf8ToCp932(name, cp932)) << name;
        std::string back;
        ASSERT_TRUE(platform::Cp932ToUtf8(cp932, back)) << name;
        EXPECT_EQ(back, name);
        // Every byte outside ASCII belongs to a user-defined escape, so no 0x5C appears
        // that is not the name's own backslash.
        for (size_t i = 0; i < cp932.size(); ++i) {
            uint8_t b = static_cast<uint8_t>(cp932[i]);
            if (b >= 0x80) {
                EXPECT_TRUE(b >= 0xF0 && b <= 0xF9) << name << " byte " << i;
                ++i;
            }
        }
    }
}

TEST(Codepage, RefusesWhatHasNoCounterpart)
{
    const char* badCp932[] = {
        "\x81",                  // lead byte at the end
        "\x80",                  // undefined single byte
        "\x81\x20",              // trail byte out of range
        "\xF0\x40",              // half an escape
        "\xF0\x40\x81\x40",      // escape followed by an ordinary character
        "\xF0\x40\xF0\x82",      // escape of 'A', which CP932 holds itself
        "\xF0\x40\xF0\x7F",      // 0x7F is no trail byte
        "\xF9\xFC\xF9\xFC",      // beyond U+10FFFF
    };
    std::string out;
    for (const char* text : badCp932) {
        EXPECT_FALSE(platform::Cp932ToUtf8(text, out)) << testing::PrintToString(text);
    }
    const char* badUtf8[] = {
        "\xC3",          // cut short
        "\xC0\x80",      // overlong NUL
        "\xED\xA0\x80",  // a surrogate
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "a\xFF",
    };
    for (const char* text : badUtf8) {
        EXPECT_FALSE(platform::Utf8ToCp932(text, out)) << testing::PrintToString(text);
    }
}

}  // namespace
