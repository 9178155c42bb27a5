/*
 * Table-driven unit tests for the string helpers: formatting, trimming, splitting, tokenizing,
 * exact and case-folded comparison, wildcard matching with captures, escape expansion and anchor
 * placement. Each test feeds a table of cases through one helper and tags each failure with its
 * input, printed with PrintToString where it may hold control or high bytes. WildcardMatch appends
 * its captures to a cParams, which Tokens turns into a vector so whole lists compare at once;
 * ExpandParams reads such a cParams back by index. Several cases fix the byte-wise handling of
 * double-byte characters, whose trail byte may equal an ASCII separator, backslash or letter.
 */
#include "foundation/str_util.h"
#include "foundation/string_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

// Copies every token of a cParams, by index from 0 to Count() - 1, into a vector so gtest can
// compare and print whole token lists.
std::vector<std::string> Tokens(const cParams& params)
{
    std::vector<std::string> out;
    for (int i = 0; i < params.Count(); ++i) {
        out.push_back(params.Get(i));
    }
    return out;
}

TEST(StrFormat, FormatsWithoutALengthLimit)
{
    EXPECT_EQ(StrFormat("%s(%d) %03x", "file", 12, 10), "file(12) 00a");
    EXPECT_EQ(StrFormat("%s", ""), "");
    // A 5000-wide field checks that no fixed buffer caps the output: 4999 padding blanks, then
    // '7', then '|', 5001 bytes in all.
    std::string wide = StrFormat("%5000d|", 7);
    ASSERT_EQ(wide.size(), 5001u);
    EXPECT_EQ(wide.substr(4999), "7|");
    EXPECT_EQ(wide.find_first_not_of(' '), 4999u);
}

TEST(StrTrim, DropsBlanksTabsAndLineBreaksAtBothEnds)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {" \t\r\n", ""},
        {" a b ", "a b"},
        {"\r\n\tx\t\r\n", "x"},
        {"x", "x"},
        {"\x82\x20", "\x82"},  // byte-wise: the trail 0x20 of a broken character is a blank
    };
    // PrintToString escapes control and high bytes, so a failing case stays readable.
    for (const auto& c : cases) {
        EXPECT_EQ(StrTrim(c.in), c.out) << testing::PrintToString(c.in);
    }
}

// StrSplit returns the text before the first separator and leaves the remainder in its argument;
// both are trimmed only when a separator was found.
TEST(StrSplit, CutsAtTheFirstSeparatorAndTrimsOnlyWhenOneIsFound)
{
    const struct {
        std::string text;
        const char* separators;
        std::string head, rest;
    } cases[] = {
        {"key = value = x", "=", "key", "value = x"},
        {"  abc  ", "=", "  abc  ", ""},
        {"a:b/c", "/:", "a", "b/c"},
        {"=x", "=", "", "x"},
        {"x=", "=", "x", ""},
        // The search does not skip trail bytes: 0x83 0x5C holds the separator "\".
        {"\x83\x5C" "b", "\\", "\x83", "b"},
    };
    for (const auto& c : cases) {
        // StrSplit changes its argument in place, so each case works on a copy of the table text.
        std::string text = c.text;
        // Worked cases: "key = value = x" with "=" gives head "key" and rest "value = x"; "  abc
        // " has no "=", so the head is the untrimmed input and the rest is empty.
        EXPECT_EQ(StrSplit(text, c.separators), c.head) << testing::PrintToString(c.text);
        EXPECT_EQ(text, c.rest) << testing::PrintToString(c.text);
    }
}

TEST(StrTokenize, KeepsInnerAndLeadingEmptiesButNotOneTrailing)
{
    const struct {
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a,,b,", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"   ", {}},
        {"", {}},
        {" a , b ,, c ", {"a", "b", "", "c"}},
        {"a,,", {"a", ""}},
        {"one", {"one"}},
    };
    for (const auto& c : cases) {
        // The vector starts with a stale entry to show that StrTokenize replaces its output
        // instead of appending.
        std::vector<std::string> out{"stale"};
        // Trace of "a,,b,": tokens "a", "" and "b", and the empty token after the final comma is
        // dropped; "a,," likewise keeps one empty token and drops only the last.
        StrTokenize(out, c.text, ",");
        EXPECT_EQ(out, c.tokens) << testing::PrintToString(c.text);
    }
}

TEST(StrEqual, ComparesBytesExactlyOrWithAsciiFolded)
{
    const struct {
        const char* a;
        const char* b;
        bool exact, noCase;
    } cases[] = {
        {"abc", "abc", true, true},
        {"abc", "ABC", false, true},
        {"abc", "abcd", false, false},
        {"", "", true, true},
        {"a_", "A_", false, true},
        {"@", "`", false, false},         // 0x40 and 0x60 are not letters
        {"[", "{", false, false},         // nor 0x5B and 0x7B
        // Byte-wise, like str_cmpi: a trail byte in a-z is folded too.
        {"\x82\x61", "\x82\x41", false, true},
    };
    // The std::string overload of StrEqualNoCase must agree with the C string one on every case.
    for (const auto& c : cases) {
        EXPECT_EQ(StrEqual(c.a, c.b), c.exact) << c.a << " / " << c.b;
        EXPECT_EQ(StrEqualNoCase(c.a, c.b), c.noCase) << c.a << " / " << c.b;
        EXPECT_EQ(StrEqualNoCase(std::string(c.a), std::string(c.b)), c.noCase) << c.a << " / " << c.b;
    }
}

TEST(StrCmpi, OrdersFoldedUnsignedBytesPrefixFirst)
{
    const struct {
        std::string a, b;
        int order;  // -1 a before b, 0 equal, 1 after
    } cases[] = {
        {"ABC", "abc", 0},
        {"a_b", "aZb", 1},
        {"ab", "abc", -1},
        {"", "a", -1},
        {"z", "\x82\xA0", -1},  // bytes are unsigned
        {"bgm", "BGN", -1},
    };
    const str_cmpi less;
    // Checking both less(a, b) and less(b, a) separates before, after and equal, where equal means
    // neither holds. "a_b" after "aZb" shows letters fold to upper case: 'Z' (0x5A) sorts before
    // '_' (0x5F), whereas 'z' (0x7A) would sort after it.
    for (const auto& c : cases) {
        EXPECT_EQ(less(c.a, c.b), c.order < 0) << c.a << " < " << c.b;
        EXPECT_EQ(less(c.b, c.a), c.order > 0) << c.b << " < " << c.a;
    }
}

TEST(StrCmpi, MapsNamesWithoutRegardToCase)
{
    // As a map comparator, keys differing only in case are one key: assigning "BGM" overwrites the
    // value 1 with 2 but keeps the spelling "Bgm" inserted first.
    std::map<std::string, int, str_cmpi> names;
    names["Bgm"] = 1;
    names["BGM"] = 2;
    names["a_b"] = 3;
    names["aZb"] = 4;
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.find("bgm")->second, 2);
    std::vector<std::string> order;
    for (const auto& [name, value] : names) {
        order.push_back(name);
    }
    // Iteration follows the upper-case fold: "aZb" before "a_b" since 0x5A < 0x5F, and "Bgm" last
    // as 'B' sorts after 'A'.
    EXPECT_EQ(order, (std::vector<std::string>{"aZb", "a_b", "Bgm"}));
}

// One row of the wildcard table; captures holds one entry per run of consecutive '*' and '?' in
// the pattern, in pattern order.
struct WildcardCase {
    const char* pattern;
    const char* text;
    bool ignoreCase;
    bool match;
    std::vector<std::string> captures;  // as appended, also when the match fails part way
};

TEST(WildcardMatch, MatchesAndCapturesEveryWildcardRun)
{
    // A pattern left over when the text runs out still matches ("x" against "", "ab*x" against
    // "ab"), but text left over when the pattern ends does not ("abc" against "abcd").
    const WildcardCase cases[] = {
        {"*.ogg", "BGM01.OGG", true, true, {"BGM01"}},
        {"*.ogg", "BGM01.OGG", false, false, {}},
        {"bg??_*", "bg01_sky.png", false, true, {"01", "sky.png"}},
        {"abc", "abcd", false, false, {}},
        {"abc", "abc", false, true, {}},
        {"a*c", "abxc", false, true, {"bx"}},
        {"a?", "a", false, true, {}},          // the text is used up first
        {"ab*x", "ab", false, true, {}},
        {"*.png", "a.png.png", false, false, {"a"}},  // the earliest place is never revised
        {"", "", false, true, {}},
        {"x", "", false, true, {}},
        {"", "a", false, false, {}},
        {"??", "a", false, false, {}},
        {"*", "anything", false, true, {"anything"}},
        {"?*?", "abc", false, true, {"abc"}},  // one run: its characters are one capture
        {"a*b*c", "aXbYbc", false, true, {"X", "Yb"}},
        {"*b", "aaa", false, false, {}},
        {"se/*", "SE/hit", true, true, {"hit"}},
        {"se/*", "SE/hit", false, false, {}},
        // A double-byte character is one text character; its trail 0x5C is not a backslash.
        {"?\\*", "\x83\x5C\\x", false, true, {"\x83\x5C", "x"}},
        {"\x83\x5C*", "\x83\x5C" "abc", true, true, {"abc"}},
        // Folding touches only a-z: 0x8261 and 0x8241 differ.
        {"\x82\x61", "\x82\x41", true, false, {}},
    };
    // Each case runs twice, once collecting captures and once with a null capture list, so the
    // result must not depend on capturing.
    for (const WildcardCase& c : cases) {
        cParams captures;
        EXPECT_EQ(WildcardMatch(c.pattern, c.text, c.ignoreCase, &captures), c.match)
            << c.pattern << " / " << c.text;
        EXPECT_EQ(Tokens(captures), c.captures) << c.pattern << " / " << c.text;
        EXPECT_EQ(WildcardMatch(c.pattern, c.text, c.ignoreCase, nullptr), c.match)
            << c.pattern << " / " << c.text;
    }
}

TEST(WildcardMatch, AppendsToCapturesWithoutClearing)
{
    cParams captures("old", ",");
    EXPECT_TRUE(WildcardMatch("*.*", "a.b", false, &captures));
    // Nothing is cleared: "old" from the constructor stays first, then the two captures of "*.*"
    // against "a.b".
    EXPECT_EQ(Tokens(captures), (std::vector<std::string>{"old", "a", "b"}));
}

TEST(WildcardMatch, LongTextsEndWithoutDeepWork)
{
    // 100000 'a's then 'b': "*b" must capture the whole run of 'a's, and the 50000-star pattern
    // ending in 'c' must fail without work or recursion growing with stars times text length.
    std::string text(100000, 'a');
    text += "b";
    cParams captures;
    EXPECT_TRUE(WildcardMatch("*b", text.c_str(), false, &captures));
    ASSERT_EQ(captures.Count(), 1);
    EXPECT_EQ(std::string(captures.Get(0)).size(), 100000u);
    EXPECT_FALSE(WildcardMatch(std::string(50000, '*').append("c").c_str(), text.c_str(), false, nullptr));
}

TEST(ExpandParams, ReplacesEscapesOnRealBackslashesOnly)
{
    cParams captures;
    captures.Add("x");
    captures.Add("y");
    const struct {
        const char* templ;
        std::string out;
    } cases[] = {
        {"bgm\\\\\\1.ogg", "bgm\\x.ogg"},
        {"a\\qb", "ab"},
        {"tail\\", "tail"},
        {"\\2\\1\\3|", "yx|"},        // a capture past the end is ""
        {"\\0z", "z"},
        {"a\\nb\\tc", "a\nb\tc"},
        {"plain", "plain"},
        {"", ""},
        // 0x83 0x5C is a character: its trail does not start an escape.
        {"\x83\x5C" "1", "\x83\x5C" "1"},
        {"\x83\x5C\\1", "\x83\x5Cx"},
    };
    // Escapes index captures from 1: backslash-1 gives "x", backslash-2 "y", backslash-3 and
    // backslash-0 give nothing; backslash-n and backslash-t give control characters, a doubled
    // backslash gives one, an unknown letter and a lone trailing backslash vanish.
    for (const auto& c : cases) {
        // Starting from "stale" shows the output is overwritten, not appended to.
        std::string out = "stale";
        EXPECT_TRUE(ExpandParams(out, c.templ, captures)) << c.templ;
        EXPECT_EQ(out, c.out) << c.templ;
    }
}

TEST(ApplyAnchor, PutsTheAnchorPointOnThePosition)
{
    const struct {
        int anchor;
        int x, y;
    } cases[] = {
        {0, 200, 100}, {1, 99, 100}, {2, 150, 100}, {3, 200, 49}, {4, 99, 49},
        {5, 150, 49},  {6, 200, 75}, {7, 99, 75},   {8, 150, 75}, {9, 200, 100},
        {-1, 200, 100},
    };
    for (const auto& c : cases) {
        int x = 200;
        int y = 100;
        // For a 101 by 51 box at (200, 100): anchors 1, 4 and 7 subtract the full width (x 99), 2,
        // 5 and 8 half of it, 101 / 2 = 50 (x 150); 3, 4 and 5 subtract the full height (y 49), 6,
        // 7 and 8 half, 51 / 2 = 25 (y 75); 0, 9 and -1 move nothing.
        ApplyAnchor(x, y, 101, 51, c.anchor);
        EXPECT_EQ(x, c.x) << "anchor " << c.anchor;
        EXPECT_EQ(y, c.y) << "anchor " << c.anchor;
    }
}

TEST(ApplyAnchor, HalvesRoundTowardZeroAndExtremesWrap)
{
    int x = 0;
    int y = 0;
    // Truncating division gives -3 / 2 = -1 and -5 / 2 = -2, so x becomes 0 - (-1) = 1 and y 0 -
    // (-2) = 2; flooring would give 2 and 3.
    ApplyAnchor(x, y, -3, -5, 8);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    x = INT_MIN;
    y = 0;
    ApplyAnchor(x, y, 1, 0, 1);
    EXPECT_EQ(x, INT_MAX);
}

}  // namespace
