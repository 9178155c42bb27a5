// The choice box set up from a layout file the builder writes, driven frame by frame through the
// event pump, drawn into a screen and read back.
#include "game/boxes/select_box.h"

#include "game/box_test_support.h"
#include "graphics/multi_image.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::Colour;
using fixtures::Picture;

const Colour kBlack{0, 0, 0};

// A frame whose every column has a colour of its own: red and green count the column.
Picture Ramp(int32_t w, int32_t h)
{
    Picture ramp(w, h);
    for (int32_t x = 0; x < w; ++x) {
        ramp.Fill(x, 0, 1, h, Colour{uint8_t(x & 255), uint8_t(x >> 8), 200});
    }
    return ramp;
}

int32_t RampColumn(Colour c)
{
    return c.b == 200 ? c.r + 256 * c.g : -1;
}

// One row of narrowing: the frame for n choices and the area its rows may take.
struct Narrowing {
    int n;
    cRect base;   // the frame as the file holds it
    cRect area;   // TEXT<n>
    std::string longest;
    cRect rows;   // where the rows end up (row height 26 each)
    int32_t boxX, boxW;  // the frame as drawn
};

const Narrowing kNarrowings[] = {
    // 20 bytes make 300 pixels of an area of 600: 300 cut, the frame 240 narrower.
    {3, {70, 100, 660, 118}, {100, 120, 600, 78}, "一二三四五六七八九十", {250, 120, 300, 78}, 190, 420},
    // Wider than the area: nothing is narrowed.
    {2, {270, 280, 260, 92}, {300, 300, 200, 52}, "一二三四五六七八九十", {300, 300, 200, 52}, 270, 260},
    // 4 bytes make 92 pixels of 760: the cut stops at 400, the frame loses 340.
    {1, {10, 430, 780, 66}, {20, 450, 760, 26}, "abcd", {220, 450, 360, 26}, 180, 440},
};

std::vector<std::string> Lines(const std::vector<std::string>& texts)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < texts.size(); ++i) {
        lines.push_back(StrFormat("%s\t%d", texts[i].c_str(), int(i + 1)));
    }
    return lines;
}

class SelectBoxTest : public BoxTest {
protected:
    void TearDown() override
    {
        box->Clear();
        BoxTest::TearDown();
    }

    void UseStandardBox(const std::string& name)
    {
        gamebuilder::Game game;
        game.Image("sys_if_select.mng", gamebuilder::ChoiceBoxLayout());
        UseGame(game, name);
    }

    // The label Input gives in a frame of the choice mode with the pointer at (x, y).
    std::string HoveredAt(int32_t x, int32_t y)
    {
        PointAt(GAMEMODE_SELECT, x, y);
        return Shown(box->Input());
    }

    // The label Input gives in a frame after the key, and in the frame after that, where the
    // pointer the key moved is sampled.
    std::string InputAfterKey(const char* key)
    {
        Key(GAMEMODE_SELECT, key);
        return Shown(box->Input());
    }
    std::string NextFrame()
    {
        Frame(GAMEMODE_SELECT);
        return Shown(box->Input());
    }

    cSelectBox* const box = cSelectBox::Instance();
    cScreen screen;
};

TEST_F(SelectBoxTest, RowsAndFrameAreNarrowedToTheLongestChoice)
{
    gamebuilder::Layout layout;
    for (const Narrowing& c : kNarrowings) {
        layout.Image("BASE" + std::to_string(c.n), c.base.x, c.base.y, Ramp(c.base.w, c.base.h))
            .Rect("TEXT" + std::to_string(c.n), c.area.x, c.area.y, c.area.w, c.area.h);
    }
    gamebuilder::Game game;
    game.Image("sys_if_select.mng", layout);
    UseGame(game, "select_narrow");

    for (const Narrowing& c : kNarrowings) {
        SCOPED_TRACE(c.n);
        std::vector<std::string> texts(size_t(c.n), "はい");
        texts[size_t(c.n) / 2] = c.longest;
        ASSERT_TRUE(box->Setup(Lines(texts)));
        for (int j = 0; j < c.n; ++j) {
            const std::string label = std::to_string(j + 1);
            const int32_t y = c.rows.y + 26 * j + 13;
            EXPECT_EQ(HoveredAt(c.rows.x, y), label);
            EXPECT_EQ(HoveredAt(c.rows.x + c.rows.w - 1, y), label);
            EXPECT_EQ(HoveredAt(c.rows.x - 1, y), "(none)");
            EXPECT_EQ(HoveredAt(c.rows.x + c.rows.w, y), "(none)");
        }

        // Along a line above the rows only the frame shows: its left half from the frame's left
        // edge and its right half up to the frame's right edge.
        PointAt(GAMEMODE_SELECT, 0, 0);
        box->Input();
        screen.Fill(RgbColor{0, 0, 0});
        ASSERT_TRUE(box->Draw(screen));
        const int32_t y = c.base.y + 5;
        const int32_t half = c.boxW / 2;
        for (int32_t x = 0; x < screen.GetWidth(); ++x) {
            const Colour got = ScreenPixel(screen, x, y);
            const int32_t column = x - c.boxX;
            if (column < 0 || column >= c.boxW) {
                ASSERT_EQ(got, kBlack) << "x " << x << " is outside the frame: " << Describe(got);
            } else if (column < half) {
                ASSERT_EQ(RampColumn(got), column) << "x " << x;
            } else if (column >= c.boxW - half) {
                ASSERT_EQ(RampColumn(got), c.base.w - (c.boxW - column)) << "x " << x;
            }
        }
    }
}

TEST_F(SelectBoxTest, WithoutAFrameTheRowsSpanTheScreenFromTheTop)
{
    gamebuilder::Game game;
    game.Image("sys_if_select.mng", gamebuilder::ChoiceBoxLayout(3));
    UseGame(game, "select_frameless");
    ASSERT_TRUE(box->Setup(Lines({"東", "西", "南", "北"})));
    EXPECT_EQ(HoveredAt(0, 13), "1");
    EXPECT_EQ(HoveredAt(799, 13), "1");
    EXPECT_EQ(HoveredAt(400, 26 * 3 + 25), "4");
    EXPECT_EQ(HoveredAt(400, 26 * 4), "(none)");
}

TEST_F(SelectBoxTest, UpAndDownMoveTheHighlightAroundTheRows)
{
    UseStandardBox("select_keys");
    ASSERT_TRUE(box->Setup(Lines({"右へ行く", "左へ行く", "戻る"})));
    EXPECT_EQ(HoveredAt(0, 0), "(none)");
    // The keys put the pointer on a row; the next frame finds it there.
    const char* const keys[] = {"Down", "Down", "Down", "Down", "Up", "Up"};
    const char* const expected[] = {"1", "2", "3", "1", "3", "2"};
    for (int i = 0; i < 6; ++i) {
        InputAfterKey(keys[i]);
        EXPECT_EQ(NextFrame(), expected[i]) << "after key " << i;
    }
    EXPECT_EQ(InputAfterKey("Return"), "2");
    EXPECT_EQ(events->GetCommand(), CLICK);
}

TEST_F(SelectBoxTest, AutoCursorPutsThePointerOnTheFirstRow)
{
    UseStandardBox("select_auto");
    PointAt(GAMEMODE_SELECT, 0, 0);
    ASSERT_TRUE(box->Setup(Lines({"はい", "いいえ"})));
    Frame(GAMEMODE_SELECT);
    EXPECT_EQ(box->Input(), nullptr) << "no row until the pointer moves over one";

    gOption.AutoCursor = 1;
    ASSERT_TRUE(box->Setup(Lines({"はい", "いいえ"})));
    Frame(GAMEMODE_SELECT);
    const char* label = box->Input();
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label, "1");
}

TEST_F(SelectBoxTest, ClickChoosesTheRowUnderThePointerDrawnHighlighted)
{
    UseStandardBox("select_mouse");
    ASSERT_TRUE(box->Setup(Lines({"はい", "いいえ", "わからない"})));
    cMultiImage layout;
    ASSERT_TRUE(layout.Load("sys_if_select.mng"));
    const cRect& area = layout.GetRect("TEXT3");
    // "わからない" is 10 bytes: the rows keep 170 pixels in the middle of the area.
    const int32_t cut = area.w - (10 * 13 + 40);
    const int32_t rowX = area.x + cut / 2, rowRight = rowX + area.w - cut - 1;
    const int32_t secondY = area.y + 26 + 13;

    EXPECT_EQ(Click(GAMEMODE_SELECT, rowX + 40, secondY), CLICK);
    const char* label = box->Input();
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label, "2");

    ASSERT_TRUE(box->Draw(screen));
    EXPECT_EQ(ScreenPixel(screen, rowRight, secondY), (Colour{255, 255, 255})) << "a white bar under the pointer";
    const Colour first = ScreenPixel(screen, rowRight, secondY - 26);
    EXPECT_NE(first, (Colour{255, 255, 255})) << "the frame shows through the other rows";
    // Black text on the bar, white text over the frame.
    bool blackInk = false, whiteInk = false;
    for (int32_t x = rowX + 20; x < rowX + 80; ++x) {
        for (int32_t dy = -12; dy < 12; ++dy) {
            blackInk |= ScreenPixel(screen, x, secondY + dy) == kBlack;
            const Colour ink = ScreenPixel(screen, x, secondY - 26 + dy);
            whiteInk |= ink.r > 240 && ink.g > 240 && ink.b > 240;
        }
    }
    EXPECT_TRUE(blackInk);
    EXPECT_TRUE(whiteInk);
}

TEST_F(SelectBoxTest, RowsAnswerTheNumbersOfTheChoicesTheyShow)
{
    // The kernel leaves out choices whose condition fails; the others keep their numbers.
    UseStandardBox("select_gaps");
    gOption.AutoCursor = 1;
    ASSERT_TRUE(box->Setup({"北へ\t1", "南へ\t4"}));
    EXPECT_EQ(NextFrame(), "1");
    EXPECT_EQ(InputAfterKey("Down"), "1");
    EXPECT_EQ(NextFrame(), "4");
}

TEST_F(SelectBoxTest, ChoiceTextEndsAtAnAsciiSpace)
{
    UseStandardBox("select_space");
    PointAt(GAMEMODE_SELECT, 0, 0);
    ASSERT_TRUE(box->Setup({"abc\t1"}));
    cScreen plain;
    ASSERT_TRUE(box->Draw(plain));
    ASSERT_TRUE(box->Setup({"abc def\t1"}));
    ASSERT_TRUE(box->Draw(screen));
    EXPECT_TRUE(SameArea(screen, plain, cRect(0, 0, 800, 600)));
}

TEST_F(SelectBoxTest, NoChoicesOrNoLayoutFileCannotBeSetUp)
{
    UseStandardBox("select_fail");
    EXPECT_FALSE(box->Setup({}));
    UseGame(gamebuilder::Game(), "select_nofile");
    EXPECT_FALSE(box->Setup({"はい\t1"}));
}

TEST_F(SelectBoxTest, ClearLeavesNothingToDrawOrChoose)
{
    UseStandardBox("select_clear");
    gOption.AutoCursor = 1;
    ASSERT_TRUE(box->Setup(Lines({"はい", "いいえ"})));
    box->Clear();
    Frame(GAMEMODE_SELECT);
    EXPECT_EQ(box->Input(), nullptr);
    ASSERT_TRUE(box->Draw(screen));
    cScreen untouched;
    EXPECT_TRUE(SameArea(screen, untouched, cRect(0, 0, 800, 600)));
}

}  // namespace
