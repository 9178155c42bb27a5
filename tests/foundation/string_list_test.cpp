/*
 * Tests for cStringList, which splits a block of text into trimmed lines, and cParams, which
 * splits a string into trimmed tokens at any of the given separator characters. Both return an
 * empty string for an index outside their contents, and a new Load or Parse replaces what was held
 * before.
 */
#include "foundation/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects each line, index 0 to GetCount() - 1, so whole lists compare at once.
std::vector<std::string> Lines(const cStringList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        out.push_back(list.GetLine(i));
    }
    return out;
}

TEST(StringList, SplitsLinesTrimmedAtBothEnds)
{
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\n\r\n  b \t\r\nc", {"a", "", "b", "c"}},
        {"x\ry\nz\n", {"x", "y", "z"}},
        {"\n", {""}},
        {"\r\r\n\n", {"", "", ""}},
        {"\n\r", {"", ""}},  // LF then a lone CR: two breaks
        {"last", {"last"}},
        {"a\n \t ", {"a", ""}},
        {"\t k = v \t", {"k = v"}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},  // a NUL byte ends the text
        // Shift-JIS characters pass whole, whatever their trail bytes.
        {"\x83\x5C\x82\xA0\r\n\x95\x5C", {"\x83\x5C\x82\xA0", "\x95\x5C"}},
    };
    // Breaks are CR LF, lone CR or lone LF: "\r\r\n\n" is CR, CR LF and LF, three breaks and three
    // empty lines; a break at the very end adds no empty last line. The size is passed explicitly
    // so an embedded NUL can be tested.
    for (const auto& c : cases) {
        cStringList list;
        EXPECT_TRUE(list.Load(c.text.data(), c.text.size())) << testing::PrintToString(c.text);
        EXPECT_EQ(Lines(list), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(StringList, FailedLoadLeavesTheListEmpty)
{
    cStringList list;
    ASSERT_TRUE(list.Load("a\nb", 3));
    ASSERT_EQ(list.GetCount(), 2);
    // A zero length or a null text fails and also clears the earlier lines.
    EXPECT_FALSE(list.Load("x", 0));
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_TRUE(list.Load("a", 1));
    EXPECT_FALSE(list.Load(nullptr, 5));
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(StringList, ReloadReplacesAndClearEmpties)
{
    cStringList list;
    ASSERT_TRUE(list.Load("1\n2\n3", 5));
    ASSERT_TRUE(list.Load("z", 1));
    EXPECT_EQ(Lines(list), std::vector<std::string>{"z"});
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_STREQ(list.GetLine(0), "");
}

TEST(StringList, IndexOutsideTheLinesGivesEmptyText)
{
    cStringList list;
    ASSERT_TRUE(list.Load("a\nb", 3));
    // 1 << 30 lies far past the two lines; -1 checks the negative side.
    for (int index : {2, -1, 1 << 30}) {
        EXPECT_STREQ(list.GetLine(index), "") << index;
    }
    EXPECT_STREQ(list.GetLine(1), "b");
}

TEST(Params, TokenizesAtSeparatorsAndAnswersEmptyPastTheEnd)
{
    const struct {
        std::string text;
        const char* separators;
        std::vector<std::string> tokens;
    } cases[] = {
        {"  a , b ,, c  ", ",", {"a", "b", "", "c"}},
        {"img 1 bg01.png", " ", {"img", "1", "bg01.png"}},
        {"SPOT:a/b", ":/", {"SPOT", "a", "b"}},
        {" \t ", ",", {}},
        {"x,", ",", {"x"}},
    };
    for (const auto& c : cases) {
        // A trailing separator adds no empty token, and all-blank text gives none.
        cParams params(c.text, c.separators);
        ASSERT_EQ(params.Count(), static_cast<int>(c.tokens.size())) << c.text;
        for (int i = 0; i < params.Count(); ++i) {
            EXPECT_EQ(params.Get(i), c.tokens[i]) << c.text << " token " << i;
        }
        EXPECT_STREQ(params.Get(params.Count()), "") << c.text;
        EXPECT_STREQ(params.Get(-1), "") << c.text;
    }
}

TEST(Params, ParseReplacesTheTokens)
{
    cParams params;
    EXPECT_EQ(params.Count(), 0);
    EXPECT_STREQ(params.Get(0), "");
    // The second Parse drops "a", "b" and "c", leaving only "d".
    params.Parse("a,b,c", ",");
    params.Parse("d", ",");
    ASSERT_EQ(params.Count(), 1);
    EXPECT_STREQ(params.Get(0), "d");
}

}  // namespace
