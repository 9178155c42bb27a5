/*
 * Checks the text parsers of the extras rooms on in-memory buffers. CG page lines are split into
 * an expression and picture names, replay lines are split at their first dash into a spot and a
 * scene, and view lines are kept only when they have a base name and numbers in range. Page and
 * Joined let each case compare a whole parsed line as two plain strings. Each test builds its
 * input text, parses it once and checks fields of the returned vectors.
 */
#include "game/extras/kernel_room_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<cCgSlot> Page(const std::string& text)
{
    // Passes the bytes with an explicit size, so the parser never relies on a terminating null; an
    // empty string gives size 0.
    return ReadCgPage(text.data(), text.size());
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names) {
        // The first name goes in without a separator, so {"x", "y", "z"} gives "x|y|z" and an
        // empty list gives "", which matches the pictures of unfilled cases.
        out += (out.empty() ? "" : "|") + name;
    }
    return out;
}

}  // namespace

TEST(CgPageList, ALineSplitsAtItsFirstEqualsIntoExpressionAndPictures)
{
    struct Case {
        const char* line;
        const char* head;      // "" when the slot is not filled
        const char* pictures;  // joined by "|"
    };
    // Traces: "$a = b = c" splits at the first '=', so the later '=' becomes a picture. "$a == 1 =
    // p" splits inside "==", which leaves "= 1 = p", whose whitespace-separated words are the
    // pictures. A line with nothing before its '=' or nothing after it gives an unfilled slot.
    const Case cases[] = {
        {"$ev_mi01 = ev_mi01", "$ev_mi01", "ev_mi01"},
        {"  $a+$b=x \t y  z ", "$a+$b", "x|y|z"},
        {"$a = b = c", "$a", "b|=|c"},
        {"$a == 1 = p", "$a", "=|1|=|p"},
        {"no equals sign", "", ""},
        {"= picture", "", ""},
        {"$head =", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const std::vector<cCgSlot> slots = Page(c.line);
        // Each non-empty line makes exactly one slot, filled or not; only the empty text gives
        // none.
        ASSERT_EQ(slots.size(), std::string(c.line).empty() ? 0u : 1u) << c.line;
        if (slots.empty()) {
            continue;
        }
        // An empty head in the table means the slot must be unfilled, so head and pictures are
        // compared only for filled slots.
        EXPECT_EQ(slots[0].IsFilled(), *c.head != 0) << c.line;
        if (slots[0].IsFilled()) {
            EXPECT_EQ(slots[0].head, c.head) << c.line;
            EXPECT_EQ(Joined(slots[0].pictures), c.pictures) << c.line;
        }
    }
}

TEST(CgPageList, ALineWithoutAnEqualsSignStillTakesItsSlotNumber)
{
    // Slot numbers follow line positions under CR LF endings, so the line without '=' and the
    // blank line still put $d into slot 3.
    const std::vector<cCgSlot> slots = Page("$a = a\r\nnothing here\r\n\r\n$d = d e\r\n");
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_TRUE(slots[0].IsFilled());
    EXPECT_FALSE(slots[1].IsFilled());
    EXPECT_FALSE(slots[2].IsFilled()) << "an empty line is a slot too";
    EXPECT_EQ(Joined(slots[3].pictures), "d|e");
}

TEST(CgPageList, OnlyTheFirstNineLinesAreSlots)
{
    std::string text;
    // Twelve lines with one filled slot each. The result stops at kCgSlots, and slot 8 holding $x8
    // shows that no line before the cut was skipped or reordered.
    for (int i = 0; i < 12; ++i) {
        text += "$x" + std::to_string(i) + " = p" + std::to_string(i) + "\n";
    }
    const std::vector<cCgSlot> slots = Page(text);
    ASSERT_EQ(slots.size(), size_t(kCgSlots));
    EXPECT_EQ(slots[8].head, "$x8");
}

// Only the file bounds what a line gives: long names and expressions, and many pictures.
TEST(CgPageList, LongNamesAndExpressionsAndManyPicturesAreKept)
{
    const std::string longName(300, 'n');
    const std::string longHead = "$a" + std::string(1200, '1');
    std::string many = "$m =";
    for (int i = 0; i < 100; ++i) {
        many += " p" + std::to_string(i);
    }
    // Sizes: a 300-character picture name, an expression of "$a" plus 1200 digits, and 100
    // pictures p0 to p99 on one line.
    const std::string text = "$a = " + longName + " short\n" + longHead + " = p\n" + many + "\n";
    const std::vector<cCgSlot> slots = Page(text);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(Joined(slots[0].pictures), longName + "|short");
    EXPECT_EQ(slots[1].head, longHead);
    EXPECT_TRUE(slots[1].IsFilled());
    ASSERT_EQ(slots[2].pictures.size(), 100u);
    EXPECT_EQ(slots[2].pictures.back(), "p99");
}

TEST(ReplayList, TheSceneIsThePartAfterTheFirstDash)
{
    // Traces: "2 - scene-b " splits at its first dash, and both parts lose their surrounding
    // spaces, so the dash inside the scene name stays. "3" has no dash and "4-" has nothing after
    // it, so both give an empty scene.
    const std::string text = "1-scene_a\r\n2 - scene-b \r\n3\r\n4-\r\n";
    const std::vector<cReplayLine> lines = ReadReplayList(text.data(), text.size());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].spot, "1-scene_a");
    EXPECT_EQ(lines[0].scene, "scene_a");
    EXPECT_EQ(lines[1].spot, "2 - scene-b");
    EXPECT_EQ(lines[1].scene, "scene-b");
    EXPECT_EQ(lines[2].scene, "") << "never locked";
    EXPECT_EQ(lines[3].scene, "");
    // ReplayScene applies the same split to a single spot string, without a file.
    EXPECT_EQ(ReplayScene("7-OP"), "OP");
}

TEST(ReplayList, EveryLineIsKeptWhateverItsLength)
{
    // A 601-character line followed by 5000 short ones, so neither line length nor line count is
    // capped.
    const std::string longLine = std::string(300, '1') + "-" + std::string(300, 's');
    std::string text = longLine + "\n";
    for (int i = 0; i < 5000; ++i) {
        text += "1-s\n";
    }
    const std::vector<cReplayLine> lines = ReadReplayList(text.data(), text.size());
    ASSERT_EQ(lines.size(), 5001u);
    EXPECT_EQ(lines[0].spot, longLine);
    EXPECT_EQ(lines[0].scene, std::string(300, 's'));
}

TEST(ViewList, OnlyLinesWithABaseNameAndNumbersInRangeCount)
{
    struct Case {
        const char* line;
        bool kept;
    };
    // The cases bound the list number to 0 to 2 and the frame count to 1 to 16, and they drop a
    // line missing its frame count. A list field that is not a number ("x") is still kept.
    const Case cases[] = {
        {"MRMR st_mi 0 3", true},      {"MRMR\tst_mi\t2\t16", true}, {"MRMR st_mi 3 1", false},
        {"MRMR st_mi -1 1", false},    {"MRMR st_mi 0 0", false},    {"MRMR st_mi 0 17", false},
        {"MRMR st_mi 0", false},       {"MRMR", false},              {"", false},
        {"MRMR st_mi x 2", true},
    };
    for (const Case& c : cases) {
        const std::string text = c.line;
        EXPECT_EQ(ReadViewList(text.data(), text.size()).size(), c.kept ? 1u : 0u) << c.line;
    }
    const std::string longNames = std::string(300, 'g') + " " + std::string(300, 'b') + " 0 1";
    EXPECT_EQ(ReadViewList(longNames.data(), longNames.size()).size(), 1u) << "names of any length";
    // Fields are read in the order group, base, list, frames, separated by whitespace.
    const std::string text = "MRMR st_mi 1 3\nMRYO st_yo 0 2\n";
    const std::vector<cViewLine> lines = ReadViewList(text.data(), text.size());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].group, "MRMR");
    EXPECT_EQ(lines[0].base, "st_mi");
    EXPECT_EQ(lines[0].list, 1);
    EXPECT_EQ(lines[0].frames, 3);
}
