/*
 * Tests cPathMap::Map, which rewrites a data name by the rules of the [PathMap] config section,
 * and StrReplaceChar. Each test loads a config through TestGame and then calls the Map helper,
 * which reports whether a rule matched and what Map left in its output string. Together the cases
 * fix the rule order, case handling, captures, the bypass for names that start with a separator,
 * and backslash output.
 */
#include "foundation/path_map.h"

#include "test_game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Outcome of one Map call: whether it reported a match, and the text it left in the output
// argument.
struct Mapped {
    bool matched;
    std::string out;
};

Mapped Map(const char* name)
{
    // The output starts as "untouched", so a call that never writes it, as with a null name, can
    // be seen.
    Mapped result{false, "untouched"};
    result.matched = cPathMap::Map(name, result.out);
    return result;
}

TEST(PathMap, NameBeginningWithASeparatorIsLiteralWhateverTheRules)
{
    // The catch-all rule would rewrite every name. Names that start with a separator still report
    // a match, but they skip the rule, lose the leading separator and get backslashes. "a" goes
    // through the rule.
    TestGame::Get().LoadConfig("[PathMap]\n* = other/\\1\n");
    for (const char* name : {"/system/config.ini", "\\system\\config.ini", "/system\\config.ini"}) {
        Mapped mapped = Map(name);
        EXPECT_TRUE(mapped.matched) << name;
        EXPECT_EQ(mapped.out, "system\\config.ini") << name;
    }
    EXPECT_EQ(Map("a").out, "other\\a");
}

TEST(PathMap, FirstMatchingRuleInSectionOrderWins)
{
    struct Case {
        const char* config;
        const char* name;
        const char* expected;
    };
    // The same two rules in opposite order. With the catch-all first, "a.png" goes to misc instead
    // of image.
    const char* pngFirst = "[PathMap]\n*.png = image/\\1.png\n* = misc/\\1\n";
    const char* starFirst = "[PathMap]\n* = misc/\\1\n*.png = image/\\1.png\n";
    const Case cases[] = {
        {pngFirst, "a.png", "image\\a.png"},
        {pngFirst, "dir/b.txt", "misc\\dir\\b.txt"},
        {starFirst, "a.png", "misc\\a.png"},
        {starFirst, "dir/b.txt", "misc\\dir\\b.txt"},
    };
    for (const Case& c : cases) {
        TestGame::Get().LoadConfig(c.config);
        Mapped mapped = Map(c.name);
        EXPECT_TRUE(mapped.matched) << c.config << c.name;
        EXPECT_EQ(mapped.out, c.expected) << c.config << c.name;
    }
}

TEST(PathMap, MaskIgnoresCaseCapturesKeepTheirCaseAndMissingOnesInsertNothing)
{
    // The mask has one wildcard, so \2 names no capture and adds nothing. \1 keeps "Sky_Night" as
    // written, although the mask is upper case.
    TestGame::Get().LoadConfig("[PathMap]\nBG/*.PNG = image/bg/\\1\\2.png\n");
    // Separators of the name are matched as "/" whichever way it was written.
    Mapped mapped = Map("bg\\Sky_Night.png");
    EXPECT_TRUE(mapped.matched);
    EXPECT_EQ(mapped.out, "image\\bg\\Sky_Night.png");
}

TEST(PathMap, UnmatchedNameStaysWithBackslashesAndRulesFollowEachLoad)
{
    TestGame::Get().LoadConfig("[PathMap]\n*.ogg = sound/\\1.ogg\n");
    // No rule matches, yet the output is still filled with the name converted to backslashes.
    Mapped mapped = Map("script/start.txt");
    EXPECT_FALSE(mapped.matched);
    EXPECT_EQ(mapped.out, "script\\start.txt");
    EXPECT_EQ(Map("bgm.ogg").out, "sound\\bgm.ogg");

    // A load without the section leaves no rules; a null name leaves out as it was.
    TestGame::Get().LoadConfig("[System]\nProductID=X\n");
    // With no [PathMap] section there is no rule, so the name passes through as it is.
    EXPECT_EQ(Map("bgm.ogg").out, "bgm.ogg");
    mapped = Map(nullptr);
    EXPECT_FALSE(mapped.matched);
    EXPECT_EQ(mapped.out, "untouched");
}

TEST(StrReplaceChar, TrailByteOfADoubleByteCharacterIsNotReplaced)
{
    // 0x83 0x5C is one character whose trail byte is a backslash.
    std::string text = "\x83\x5C\\a\\\x83\x5C";
    // Only the two standalone backslashes become slashes. The 0x5C bytes that follow a 0x83 lead
    // byte stay.
    StrReplaceChar(text, '\\', '/');
    EXPECT_EQ(text, "\x83\x5C/a/\x83\x5C");
}

}  // namespace
