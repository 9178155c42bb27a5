// The interface files of the builder load through the engine's layout reader with their named
// pictures, rectangles and hot spots, in both the MNG and the layered form.
#include "tools/gamebuilder/standard_interface.h"

#include "graphics/canvas.h"
#include "graphics/multi_image.h"
#include "graphics/spot_map.h"
#include "graphics/sprite.h"
#include "test_pointer.h"
#include "tools/game_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gamebuilder::Game;

void ExpectRect(const cRect& rect, int32_t x, int32_t y, int32_t w, int32_t h, const char* name)
{
    EXPECT_EQ(rect.x, x) << name;
    EXPECT_EQ(rect.y, y) << name;
    EXPECT_EQ(rect.w, w) << name;
    EXPECT_EQ(rect.h, h) << name;
}

// Loads the message window from a game written with it under the given name.
void LoadMessageWindow(const char* folderName, const char* fileName, cMultiImage& layout)
{
    Folder folder(folderName);
    Game game;
    game.Image(fileName, gamebuilder::MessageWindowLayout());
    WriteGame(game, folder);
    ASSERT_TRUE(layout.Load(folder.Literal(fileName).c_str()));
}

void ExpectMessageWindow(cMultiImage& layout)
{
    cImage& base = layout.GetImage("BASE");
    ASSERT_NE(base.GetPixels(), nullptr);
    EXPECT_EQ(base.GetX(), 16);
    EXPECT_EQ(base.GetY(), 420);
    EXPECT_EQ(base.GetWidth(), 768);
    ExpectRect(layout.GetRect("NAME"), 36, 428, 220, 28, "NAME");
    ExpectRect(layout.GetRect("TEXT"), 44, 464, 712, 124, "TEXT");
    ExpectRect(layout.GetRect("WAIT"), 744, 560, 24, 28, "WAIT");
    ExpectRect(layout.GetRect("SPOT"), 296, 400, 494, 50, "SPOT");
    EXPECT_EQ(layout.GetImage("TEXT").GetPixels(), nullptr) << "a rectangle is no picture";

    TestPointer pointer;
    cSpotMap spots = layout.GetSpotMap();
    spots.EnableAll();
    for (int i = 0; i < 9; ++i) {
        const char* word = gamebuilder::kMessageButtons[i];
        ASSERT_TRUE(spots.SetFocus(word)) << word;
        EXPECT_EQ(pointer.y, 436) << word << ": the pointer on the button's middle";
        const char* hovered = spots.GetHovered();
        ASSERT_NE(hovered, nullptr) << word;
        EXPECT_STREQ(hovered, word);
    }
    pointer.SetPos(300, 430);
    EXPECT_STREQ(spots.GetHovered(), "QSAVE");
    pointer.SetPos(300, 427);
    EXPECT_EQ(spots.GetHovered(), nullptr) << "the rounded corner is outside the mask";
}

TEST(StandardInterface, MessageWindowLoadsWithItsNamedFramesAndButtons)
{
    cMultiImage layout;
    LoadMessageWindow("message_window", "sys_if_main.mng", layout);
    ExpectMessageWindow(layout);
}

TEST(StandardInterface, LayeredMessageWindowLoadsTheSame)
{
    cMultiImage layout;
    LoadMessageWindow("message_window_psd", "sys_if_main.psd", layout);
    ExpectMessageWindow(layout);
}

TEST(StandardInterface, FocusedButtonIsDrawnInItsFocusLookWithItsHelpLabel)
{
    cMultiImage layout;
    LoadMessageWindow("message_window_draw", "sys_if_main.mng", layout);
    TestPointer pointer;
    cSpotMap spots = layout.GetSpotMap();
    cCanvas plain, focused;
    ASSERT_TRUE(plain.Create(3, 800, 600));
    ASSERT_TRUE(focused.Create(3, 800, 600));
    spots.Draw(plain);
    spots.EnableAll();
    ASSERT_TRUE(spots.SetFocus("LOG"));
    ASSERT_STREQ(spots.GetHovered(), "LOG");
    spots.Draw(focused);
    spots.DrawHelp(focused);
    // The face of the button left of its label, and the middle of the help label above it.
    const uint8_t* before = plain.GetPixelAt(520, 436);
    const uint8_t* after = focused.GetPixelAt(520, 436);
    EXPECT_GT(after[0] + after[1] + after[2], before[0] + before[1] + before[2]) << "lighter when focused";
    const uint8_t* help = focused.GetPixelAt(541, 405);
    EXPECT_NE(help[0] + help[1] + help[2], 0) << "the help label is drawn";
    EXPECT_EQ(plain.GetPixelAt(541, 405)[0], 0);
}

TEST(StandardInterface, ChoiceBoxHasAFrameAndRowsForEachCount)
{
    Folder folder("choice_box");
    Game game;
    game.Image("sys_if_select.mng", gamebuilder::ChoiceBoxLayout(3));
    WriteGame(game, folder);
    cMultiImage layout;
    ASSERT_TRUE(layout.Load(folder.Literal("sys_if_select.mng").c_str()));
    for (int n = 1; n <= 3; ++n) {
        const std::string number = std::to_string(n);
        cImage& base = layout.GetImage(("BASE" + number).c_str());
        const cRect& rows = layout.GetRect(("TEXT" + number).c_str());
        ASSERT_NE(base.GetPixels(), nullptr) << n;
        EXPECT_EQ(rows.h, 26 * n);
        EXPECT_EQ(base.GetWidth(), rows.w + 60) << "the frame keeps 60 pixels more than the rows";
        EXPECT_EQ(base.GetX() + 30, rows.x);
        EXPECT_EQ(base.GetY() + 20, rows.y);
    }
    EXPECT_EQ(layout.GetImage("BASE4").GetPixels(), nullptr);
}

TEST(StandardInterface, IndicatorsAreLoopingAnimations)
{
    Folder folder("indicators");
    Game game;
    gamebuilder::AddStandardInterface(game);
    WriteGame(game, folder);
    for (const char* kind : {"wait", "skip", "auto"}) {
        cSpriteAnime anime;
        ASSERT_TRUE(anime.Load(folder.Literal("sys_anime_" + std::string(kind) + ".mng").c_str())) << kind;
        EXPECT_EQ(anime.GetImage().GetWidth(), 24) << kind;
    }
    EXPECT_THROW(gamebuilder::IndicatorAnimation("other"), std::invalid_argument);
}

}  // namespace
