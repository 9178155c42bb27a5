/*
 * Feeds credit list text to ReadCreditList and compares the entries it appends. Each timed FG or
 * BG line gives one entry, with its time in milliseconds counted from a base. A line holding a
 * lone number replaces that base. Each call starts from base zero, appends to the vector it is
 * given, and drops entries later than 255 s without letting huge numbers wrap.
 */
#include "game/extras/kernel_demo_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cNode = cKernelDemo::cNode;

// Parses one whole text into a fresh vector, so each case stands alone.
std::vector<cNode> Read(const std::string& text)
{
    std::vector<cNode> nodes;
    ReadCreditList(text.data(), text.size(), nodes);
    return nodes;
}

std::string Describe(const cNode& node)
{
    return std::to_string(node.time) + " kind " + std::to_string(node.kind) + " '" + node.name + "' slot " +
           std::to_string(node.slot) + " speed " + std::to_string(node.speed) + " fade " + std::to_string(node.fade);
}

}  // namespace

TEST(CreditList, EachLineKindBecomesItsEntry)
{
    struct Case {
        const char* line;
        std::string expected;  // Describe of the one entry, "" for none
    };
    // The cases set out the kinds. FG with a slot and a name is 0, with only a slot 1, and alone
    // 2. BG needs a slot and is 3; its name becomes end_<name>.png, or stays empty without one.
    // Keywords ignore case, and runs of spaces or tabs split fields. The leading digits of a field
    // are read, so 2x gives 2, and a slot that is not a number reads as 0.
    const Case cases[] = {
        {"3 FG 0 title 1200", "3000 kind 0 'title' slot 0 speed 0 fade 1200"},
        {"3 fg 12 cast", "3000 kind 0 'cast' slot 12 speed 0 fade 0"},
        {"4\tFG\t2", "4000 kind 1 '' slot 2 speed 0 fade 0"},
        {"5 FG", "5000 kind 2 '' slot 0 speed 0 fade 0"},
        {"0 BG 1 sky -30 2000", "0 kind 3 'end_sky.png' slot 1 speed -30 fade 2000"},
        {"7   Bg   0   hill  40  -2000", "7000 kind 3 'end_hill.png' slot 0 speed 40 fade -2000"},
        {"8 BG 1", "8000 kind 3 '' slot 1 speed 0 fade 0"},
        {"9 BG", ""},
        {"9 XX 1 a 2", ""},
        {"; 3 FG 0 title", ""},
        {"FG 0 title", ""},
        {"-3 FG 0 title", ""},
        {"", ""},
        {"2x FG 7 a", "2000 kind 0 'a' slot 7 speed 0 fade 0"},
        {"3 FG nine a", "3000 kind 0 'a' slot 0 speed 0 fade 0"},
        {"3 FG 20 a", "3000 kind 0 'a' slot 20 speed 0 fade 0"},
    };
    for (const Case& c : cases) {
        const std::vector<cNode> nodes = Read(c.line);
        if (c.expected.empty()) {
            EXPECT_TRUE(nodes.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(nodes.size(), 1u) << c.line;
        EXPECT_EQ(Describe(nodes[0]), c.expected) << c.line;
    }
}

TEST(CreditList, ANumberAloneSetsTheBaseOfTheLinesAfterIt)
{
    // Lines end in CRLF here. The base 20 followed by 1 gives 21000, not 25 + 1.
    const std::vector<cNode> nodes = Read("3 FG 0 a\r\n5\r\n3 FG 0 b\r\n20\r\n1 FG\r\n");
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].time, 3000);
    EXPECT_EQ(nodes[1].time, 8000) << "a line holding only 5, then a show at 3 seconds";
    EXPECT_EQ(nodes[2].time, 21000) << "the base is replaced, not added to";
}

TEST(CreditList, EachListStartsAtBaseZero)
{
    std::vector<cNode> nodes;
    const std::string first = "100\n1 FG 0 a\n";
    const std::string second = "1 FG 10 b\n";
    ReadCreditList(first.data(), first.size(), nodes);
    ReadCreditList(second.data(), second.size(), nodes);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].time, 101000);
    EXPECT_EQ(nodes[1].time, 1000);
}

TEST(CreditList, EntriesPastTheShowsEndAreDroppedWithoutOverflow)
{
    // 255 s is the last time kept, whether written directly or as base 254 plus 1. 4294967296 must
    // be dropped rather than wrapped to a small time, and base 2147483647 drops even an offset of
    // 0.
    const std::vector<cNode> nodes =
        Read("255 FG 0 last\n256 FG 0 late\n4294967296 FG 0 huge\n2147483 FG 0 wraps32\n254\n1 FG 0 edge\n2 FG 0 beyond\n"
             "2147483647\n0 FG 0 base\n");
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].name, "last");
    EXPECT_EQ(nodes[0].time, 255000);
    EXPECT_EQ(nodes[1].name, "edge");
    EXPECT_EQ(nodes[1].time, 255000);
}

// The file alone bounds the entries: a long list is read to its end.
TEST(CreditList, ReadsEveryLine)
{
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += "1 FG 0 a" + std::to_string(i) + "\n";
    }
    const std::vector<cNode> nodes = Read(text);
    ASSERT_EQ(nodes.size(), 5000u);
    EXPECT_EQ(nodes.back().name, "a4999");
    EXPECT_TRUE(Read("").empty());
}
