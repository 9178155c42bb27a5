#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// U+DC00 + byte, two user-defined codes: 0xDC90 = 56464 = 30 * 1880 + 64 -> F0, trail 0x40 + 30;
// F0, trail 0x80 + (64 - 63). The trail bytes of ASCII's range have escapes of their own:
// 0xDC5C = 56412 = 30 * 1880 + 12 -> F0 5E, F0 4C.
constexpr const char* kEscaped90 = "\xF0\x5E\xF0\x81";
constexpr const char* kEscaped83 = "\xF0\x5E\xF0\x73";
constexpr const char* kEscaped95 = "\xF0\x5E\xF0\x86";
constexpr const char* kEscaped5C = "\xF0\x5E\xF0\x4C";
constexpr const char* kEscaped41 = "\xF0\x5D\xF9\xEE";  // 56385 = 29 * 1880 + 1865

// The ASCII characters of a text read as Shift-JIS: a lead byte and the trail byte after it are
// one character, whatever the trail's byte.
std::string AsciiCharacters(const std::string& text)
{
    std::string ascii;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<uint8_t>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
        if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) &&
            ((next >= 0x40 && next <= 0x7E) || (next >= 0x80 && next <= 0xFC))) {
            ++i;
        } else if (b < 0x80) {
            ascii += text[i];
        }
    }
    return ascii;
}

TEST(Codepage, NamesThatAreNotUtf8KeepTheirBytes)
{
    struct NameCase {
        std::string name;
        std::string cp932;
    };
    const NameCase cases[] = {
        {"g_\x90", std::string("g_") + kEscaped90},
        {"", ""},
        {"save", "save"},
        {"josé", "jos\xF0\x40\xF1\x6D"},  // UTF-8 as Utf8ToCp932 has it
        // Trail bytes 0x5C and 'A' travel escaped with their lead bytes, a name's own ASCII not.
        {"\x83\x5C", std::string(kEscaped83) + kEscaped5C},
        {"g_\x95\x5C", std::string("g_") + kEscaped95 + kEscaped5C},
        {"\x83\x41" "A", std::string(kEscaped83) + kEscaped41 + "A"},
        // A Shift-JIS folder name, ones with trail bytes in ASCII's range (ソ表, アーヂ, 十六夜),
        // a Latin-1 one, UTF-8 cut short, an encoded surrogate, UTF-8 beside stray bytes, a
        // lead byte before a byte that is no trail, and every byte that cannot begin UTF-8.
        {"g_\x90\xAF\x8C\xA9", ""},
        {"\x83\x5C\x95\x5Cx_g", ""},
        {"g_\x83\x41\x81\x5B\x83\x61", ""},
        {"\x8F\x5C\x98\x5A\x96\xE9\\", ""},
        {"caf\xE9", ""},
        {"a\xC3", ""},
        {"\xED\xA0\x80", ""},
        {"\xE6\x98\x9F\x90\xAF\xE3\x81", ""},
        // E3 81 83 would be UTF-8's ぃ: in a name that is not UTF-8 as a whole, 0xE381 and ソ.
        {"\xE3\x81\x83\x5C\x90", ""},
        {"\x83\x7F\x83\x3F", ""},
        {"\x80\xBF\xC0\xC1\xF5\xFE\xFF", ""},
    };
    for (const NameCase& c : cases) {
        std::string cp932;
        platform::NameToCp932(c.name, cp932);
        if (!c.cp932.empty() || c.name.empty()) {
            EXPECT_EQ(cp932, c.cp932) << testing::PrintToString(c.name);
        }
        std::string back;
        ASSERT_TRUE(platform::Cp932ToName(cp932, back)) << testing::PrintToString(c.name);
        EXPECT_EQ(back, c.name);
        // The CP932 form is an engine path's component: no trail byte of the name becomes a
        // backslash or a letter in it.
        EXPECT_EQ(AsciiCharacters(cp932), AsciiCharacters(c.name)) << testing::PrintToString(c.name);
    }
}

TEST(Codepage, CP932FormsThatWouldNameAFileTwiceAreRefused)
{
    // U+DCC3 and U+DCA9 are the escapes of C3 and A9, which together are the UTF-8 of "é":
    // 56515 = 30 * 1880 + 115; 56489 = 30 * 1880 + 89.
    const std::string c3 = "\xF0\x5E\xF0\xB4";
    const std::string a9 = "\xF0\x5E\xF0\x9A";
    std::string out;
    ASSERT_TRUE(platform::Cp932ToName(c3, out));
    EXPECT_EQ(out, "\xC3");
    ASSERT_TRUE(platform::Cp932ToName(std::string(kEscaped83) + kEscaped5C, out));
    EXPECT_EQ(out, "\x83\x5C");
    const std::string refused[] = {
        c3 + a9,
        // A name that is not UTF-8 has its bytes escaped, none of them kept as a character.
        c3 + "\x90\xAF",
        std::string("\xED\x40") + kEscaped90,
        // A trail byte after an escaped lead travels escaped, and only there.
        std::string(kEscaped83) + "\\",
        std::string(kEscaped83) + "A",
        kEscaped5C,
        std::string("g_") + kEscaped5C,
        kEscaped41,
        // 0x7F is no trail byte, so its escape stands for nothing.
        std::string(kEscaped83) + "\xF0\x5E\xF0\x6F",  // 0xDC7F = 30 * 1880 + 47
    };
    for (const std::string& cp932 : refused) {
        EXPECT_FALSE(platform::Cp932ToName(cp932, out)) << testing::PrintToString(cp932);
    }
    // Texts are not names: the escape of a byte is no character.
    EXPECT_FALSE(platform::Cp932ToUtf8(c3, out));
}

TEST(Codepage, NamesAreShownAsShiftJisWhereTheyAreNotUtf8)
{
    struct Shown {
        const char* name;
        const char* cp932;
    };
    const Shown cases[] = {
        {"/home/u/g_\x90\xAF\x8C\xA9/save", "/home/u/g_\x90\xAF\x8C\xA9/save"},
        // UTF-8 parts beside it stay UTF-8.
        {"/home/\xE6\x98\x9F/g_\x90\xAF", "/home/\x90\xAF/g_\x90\xAF"},
        {"/h/\x83\x5C\x83\x74\x83\x67", "/h/\x83\x5C\x83\x74\x83\x67"},
        // A lead byte without its trail, and bytes that are no CP932 character.
        {"caf\xE9", "caf?"},
        {"a\xFF\xB1", "a?\xB1"},
        {"\xF0\x40x", "?@x"},  // the user-defined area holds only escapes
    };
    for (const Shown& c : cases) {
        EXPECT_EQ(platform::ShownName(c.name), c.cp932) << testing::PrintToString(std::string(c.name));
    }
}

}  // namespace
