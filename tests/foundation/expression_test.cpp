/*
 * Checks EvalExpression against a table of texts, each with an expected success and result, using
 * a resolver over a fixed set of names. Further tests cover evaluation without a resolver, the
 * exact names handed to the resolver, and a cap on parenthesis nesting. The table shows 32-bit
 * wrap-around arithmetic and a result of 0 on failure. It also shows that text stops counting at a
 * spaced line break or an unmatched closing parenthesis, and that missing closing parentheses are
 * accepted.
 */
#include "foundation/expression.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

// Names known to the resolver of the table below.
const std::map<std::string, int> kNames = {
    {"a", 3},
    {"b", -2},
    {"変数", 10},   // a Shift-JIS name
    {"a\rb", 5},   // CR inside a word belongs to the word
    {"big", INT_MAX},
};

// Looks the whole name up in kNames; an unknown name returns false with value untouched, and the
// table shows such a name fails the whole evaluation.
bool Resolve(const char* name, int& value)
{
    auto it = kNames.find(name);
    if (it == kNames.end()) {
        return false;
    }
    value = it->second;
    return true;
}

// One table row: the text, whether evaluation succeeds, and the value out must hold afterwards, 0
// for every failing row.
struct ExprCase {
    std::string text;
    bool ok;
    int value;
};

TEST(Expression, EvaluatesOrFailsAsTheTableSays)
{
    const ExprCase cases[] = {
        // precedence and associativity
        {"1 + 2 * 3", true, 7},
        {"(1 + 2) * 3", true, 9},
        {"10 - 4 - 3", true, 3},
        {"1 - 2 + 3", true, 2},
        {"10 % 4 * 3", true, 6},
        {"3 > 2 = 1", true, 1},
        {"1 | 0 & 0", true, 1},
        {"2 & 3", true, 1},
        {"0 | 0", true, 0},
        {"1 + 2 * 3 - 4 / 2 > 3 & 1 | 0", true, 1},
        // division rounds toward zero, remainder takes the left sign
        {"7 / -2", true, -3},
        {"7 % -2", true, 1},
        {"-7 % 2", true, -1},
        // comparisons
        {"1 > 1", true, 0},
        {"1 >= 1", true, 1},
        {"1 < 2", true, 1},
        {"1 <= 0", true, 0},
        {"2 == 2", true, 1},
        {"2 = 2", true, 1},
        {"2 != 2", true, 0},
        // unary operators
        {"!0", true, 1},
        {"!5", true, 0},
        {"!!5", true, 1},
        {"-(2+3)", true, -5},
        {"- -4", true, 4},
        {"- - - 1", true, -1},
        {"!-1", true, 0},
        {"2 * -3", true, -6},
        {"1 - -2", true, 3},
        // names and numbers
        {"a == 3", true, 1},
        {"a = 3", true, 1},
        {"b * b", true, 4},
        {"変数 + 1", true, 11},
        {"a\rb", true, 5},
        {"unknown", false, 0},
        {"a + unknown", false, 0},
        {"007", true, 7},
        // the end of the text
        {"(1 + 2", true, 3},
        {"1 + 2) * 5", true, 3},
        {"1 \n+ 5", true, 1},
        {"(1 \r\n+5)", true, 1},
        {"1\n+ 5", false, 0},  // a LF right after a word joins it: "1\n" is an unknown name
        {"\t 4 \t", true, 4},
        // malformed
        {"1 / 0", false, 0},
        {"1 % 0", false, 0},
        {"1 2", false, 0},
        {"1 +", false, 0},
        {"+ 1", false, 0},
        {"()", false, 0},
        {"", false, 0},
        {"1 && 1", false, 0},
        {"1 ! 2", false, 0},
        {"3 !", false, 0},
        {"!", false, 0},
        {"-", false, 0},
        {"(1 +) 2", false, 0},
        // 32-bit wrap-around and the edges of division
        {"2147483647 + 1", true, INT_MIN},
        {"big * 2", true, -2},
        {"65536 * 65536", true, 0},
        {"-(0 - 2147483647 - 1)", true, INT_MIN},
        {"(0 - 2147483647 - 1) / -1", true, INT_MIN},
        {"(0 - 2147483647 - 1) % -1", true, 0},
        {"99999999999", true, INT_MAX},
        {"4294967296", true, INT_MAX},
    };
    for (const ExprCase& c : cases) {
        // out starts at 77, so a row expecting 0 proves the evaluator wrote out, on failure as
        // well as on success.
        int out = 77;
        EXPECT_EQ(EvalExpression(out, c.text.c_str(), Resolve), c.ok) << testing::PrintToString(c.text);
        EXPECT_EQ(out, c.value) << testing::PrintToString(c.text);
    }
}

TEST(Expression, NamesFailWithoutAResolverAndReachItWhole)
{
    int out = 5;
    EXPECT_FALSE(EvalExpression(out, "a + 1", nullptr));
    // Without a resolver any name fails, and out is reset to 0 although it held 5.
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(EvalExpression(out, "1 + 1", nullptr));
    EXPECT_EQ(out, 2);

    std::vector<std::string> asked;
    auto record = [&asked](const char* name, int& value) {
        asked.push_back(name);
        value = 1;
        return true;
    };
    // "\x83\x5C" is one character whose trail byte would be a backslash.
    EXPECT_TRUE(EvalExpression(out, "f.x+\x83\x5C" "1*(g_2)", record));
    // Every name resolves to 1, so the text is 1 + 1 * 1 = 2. The recorded names show that dots,
    // underscores and digits stay inside a word, and that the two-byte character does not end one.
    EXPECT_EQ(out, 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"f.x", "\x83\x5C" "1", "g_2"}));
}

TEST(Expression, NestingIsCappedWithoutExhaustingTheStack)
{
    int out = 0;
    // Depth 256 is accepted. The deeper texts have no closing parentheses, which alone would be
    // accepted, so their failure comes from the depth; a million levels must fail without running
    // out of stack.
    for (int depth : {1, 256}) {
        std::string text = std::string(static_cast<size_t>(depth), '(') + "6" + std::string(static_cast<size_t>(depth), ')');
        EXPECT_TRUE(EvalExpression(out, text.c_str(), nullptr)) << depth;
        EXPECT_EQ(out, 6) << depth;
    }
    for (int depth : {257, 1000000}) {
        std::string text = std::string(static_cast<size_t>(depth), '(') + "6";
        EXPECT_FALSE(EvalExpression(out, text.c_str(), nullptr)) << depth;
        EXPECT_EQ(out, 0) << depth;
    }
}

}  // namespace
