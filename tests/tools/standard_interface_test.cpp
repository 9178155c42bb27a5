// The interface files of the builder load through the engine's layout reader with their named
// pictures, rectangles and hot spots, in both the MNG and the layered form.
#include "tools/gamebuilder/standard_interface.h"

#include "foundation/buf.h"
#include "foundation/stream.h"
#include "foundation/whole_file.h"
#include "graphics/canvas.h"
#include "graphics/decoders/image_loader.h"
#include "graphics/multi_image.h"
#include "graphics/spot_map.h"
#include "graphics/sprite.h"
#include "test_pointer.h"
#include "tools/game_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gamebuilder::Game;

// Streams the name into each failure so a wrong field points at the rectangle it belongs to.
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
    // Each caller passes its own folder name, so tests writing the same file name do not share
    // output.
    Folder folder(folderName);
    Game game;
    game.Image(fileName, gamebuilder::MessageWindowLayout());
    WriteGame(game, folder);
    ASSERT_TRUE(layout.Load(folder.Literal(fileName).c_str()));
}

void ExpectMessageWindow(cMultiImage& layout)
{
    // GetImage gives a picture without pixels for a name that is no picture, as the TEXT check
    // below shows, so only the null check proves BASE was loaded.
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

    // SetFocus moves the pointer to the focused spot, and pointer then reads that position, so
    // pointer.y tells where each button's middle lies.
    TestPointer pointer;
    cSpotMap spots = layout.GetSpotMap();
    // Every spot is enabled first so that each of the nine buttons can take the focus.
    spots.EnableAll();
    // Each of the nine words must take the focus and then be the spot found under the pointer,
    // which shows its mask covers its own middle.
    for (int i = 0; i < 9; ++i) {
        const char* word = gamebuilder::kMessageButtons[i];
        ASSERT_TRUE(spots.SetFocus(word)) << word;
        EXPECT_EQ(pointer.y, 436) << word << ": the pointer on the button's middle";
        const char* hovered = spots.GetHovered();
        ASSERT_NE(hovered, nullptr) << word;
        EXPECT_STREQ(hovered, word);
    }
    // The two points differ only by three pixels in y, so whether QSAVE is hit there depends on
    // its mask's rounded corner rather than on its rectangle.
    pointer.SetPos(300, 430);
    EXPECT_STREQ(spots.GetHovered(), "QSAVE");
    pointer.SetPos(300, 427);
    EXPECT_EQ(spots.GetHovered(), nullptr) << "the rounded corner is outside the mask";
}

TEST(StandardInterface, MessageWindowLoadsWithItsNamedFramesAndButtons)
{
    cMultiImage layout;
    // Writes the MNG form; the layered test below puts the PSD form through the same checks.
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
    // plain is drawn before any spot is enabled or focused, and focused after LOG has the focus
    // and its help is drawn, so the two canvases differ only by the focus look and the label.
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
    // Compares the summed colour bytes, so any channel growing lighter counts.
    EXPECT_GT(after[0] + after[1] + after[2], before[0] + before[1] + before[2]) << "lighter when focused";
    const uint8_t* help = focused.GetPixelAt(541, 405);
    EXPECT_NE(help[0] + help[1] + help[2], 0) << "the help label is drawn";
    // Without DrawHelp nothing is drawn at the label's point, so its first byte stays 0.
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
    // For n = 2 the rows are 52 high. The frame starts 30 left of and 20 above the rows and is 60
    // wider, so the rows have 30 pixels on each side.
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
    // Only three counts were built, so the name BASE4 gives a picture without pixels instead of a
    // failure.
    EXPECT_EQ(layout.GetImage("BASE4").GetPixels(), nullptr);
}

TEST(StandardInterface, IndicatorsAreLoopingAnimations)
{
    Folder folder("indicators");
    Game game;
    // Writes the three indicator animations along with the rest of the standard interface; each
    // loads as an animation 24 pixels wide.
    gamebuilder::AddStandardInterface(game);
    WriteGame(game, folder);
    for (const char* kind : {"wait", "skip", "auto"}) {
        cSpriteAnime anime;
        ASSERT_TRUE(anime.Load(folder.Literal("sys_anime_" + std::string(kind) + ".mng").c_str())) << kind;
        EXPECT_EQ(anime.GetImage().GetWidth(), 24) << kind;
    }
    // A kind outside the three named ones, here "other", throws std::invalid_argument.
    EXPECT_THROW(gamebuilder::IndicatorAnimation("other"), std::invalid_argument);
}

TEST(StandardInterface, BacklogHasFourSlotsFromTheBottomUpABarAndItsButtons)
{
    Folder folder("backlog");
    Game game;
    gamebuilder::AddStandardInterface(game);
    game.Image("sys_if_log_face.mng", gamebuilder::BacklogFaces({"YO", "ETC"}));
    WriteGame(game, folder);
    cMultiImage layout;
    ASSERT_TRUE(layout.Load(folder.Literal("sys_if_log.mng").c_str()));
    ASSERT_NE(layout.GetImage("BASE").GetPixels(), nullptr);
    for (int slot = 0; slot < 4; ++slot) {
        const std::string number = std::to_string(slot);
        const cRect& face = layout.GetRect(("FACE" + number).c_str());
        const cRect& text = layout.GetRect(("TEXT" + number).c_str());
        EXPECT_EQ(face.w, 100) << slot;
        EXPECT_GT(text.x, face.x + face.w) << "the text beside the face";
        EXPECT_GE(text.h, 20 * 5) << "a name and four lines";
        // Slot 0 is the lowest, and each slot's TEXT lies 138 pixels above the previous slot's.
        // For example, with TEXT0 at y Y, TEXT3 is at Y - 414.
        if (slot > 0) {
            EXPECT_EQ(layout.GetRect(("TEXT" + std::to_string(slot - 1)).c_str()).y - text.y, 138)
                << "slot " << slot << " above slot " << slot - 1;
        }
    }
    const cRect& bar = layout.GetRect("BAR");
    cSpritePlain cursor;
    ASSERT_TRUE(cursor.Load(folder.Literal("sys_if_log_cur.png").c_str()));
    // The cursor picture matches the bar's width and has the fixed kBacklogCursorHeight, and the
    // bar is checked to be taller than it.
    EXPECT_EQ(cursor.GetImage().GetWidth(), bar.w);
    EXPECT_EQ(cursor.GetImage().GetHeight(), gamebuilder::kBacklogCursorHeight);
    EXPECT_GT(bar.h, gamebuilder::kBacklogCursorHeight);

    TestPointer pointer;
    cSpotMap buttons = layout.GetSpotMap();
    buttons.EnableAll();
    // Focusing a button moves the pointer to it, so the pointer's y places UP above the bar's top
    // and DOWN below its bottom edge.
    ASSERT_TRUE(buttons.SetFocus("UP"));
    EXPECT_LT(pointer.y, bar.y) << "UP above the bar";
    ASSERT_TRUE(buttons.SetFocus("DOWN"));
    EXPECT_GT(pointer.y, bar.y + bar.h) << "DOWN below it";

    cMultiImage faces;
    ASSERT_TRUE(faces.Load(folder.Literal("sys_if_log_face.mng").c_str()));
    for (const char* key : {"YO", "ETC"}) {
        cImage& face = faces.GetImage(key);
        EXPECT_EQ(face.GetWidth(), 100) << key;
        // Each face picture lies at 0, 0, so where it appears is left to the slot's FACE
        // rectangle.
        EXPECT_EQ(face.GetX(), 0) << key << ": faces are drawn at their own place in the slot";
        EXPECT_EQ(face.GetY(), 0) << key;
    }
}

TEST(StandardInterface, MapSidesPlaceTheirFourPlacesWhereTheArrowKeysPointAndHaveTheirButtons)
{
    for (bool indoor : {true, false}) {
        // SCOPED_TRACE adds the current indoor value to every failure in this pass, and each pass
        // writes into its own folder.
        SCOPED_TRACE(indoor);
        Folder folder(indoor ? "map_indoor" : "map_outdoor");
        Game game;
        game.Image("map/side.mng", gamebuilder::MapLayout(indoor));
        WriteGame(game, folder);
        cMultiImage layout;
        ASSERT_TRUE(layout.Load(folder.Literal("map/side.mng").c_str()));
        EXPECT_EQ(layout.GetImage("BASE").GetWidth(), 800);
        // P0 to P3 are the places and C0 to C3 their character rectangles. Only the places'
        // relative order is checked: 0 at the top, 1 at the left, 2 at the right, 3 at the bottom.
        cRect places[4];
        for (int k = 0; k < 4; ++k) {
            places[k] = layout.GetRect(("P" + std::to_string(k)).c_str());
            const cRect& character = layout.GetRect(("C" + std::to_string(k)).c_str());
            EXPECT_GT(places[k].w, 0) << k;
            EXPECT_GT(character.h, 0) << k;
        }
        EXPECT_LT(places[0].y, places[1].y) << "0 at the top";
        EXPECT_LT(places[1].x, places[0].x) << "1 at the left";
        EXPECT_GT(places[2].x, places[0].x) << "2 at the right";
        EXPECT_GT(places[3].y, places[2].y) << "3 at the bottom";
        TestPointer pointer;
        cSpotMap spots = layout.GetSpotMap();
        spots.EnableAll();
        for (const char* button : {"SIDE", "QLOAD"}) {
            ASSERT_TRUE(spots.SetFocus(button)) << button;
            const char* hovered = spots.GetHovered();
            ASSERT_NE(hovered, nullptr) << button;
            EXPECT_STREQ(hovered, button);
        }
    }
}

TEST(StandardInterface, MapIconsAreTitledByPartAndCharactersAnimate)
{
    Folder folder("map_pieces");
    Game game;
    game.Image("icon.mng", gamebuilder::MapIcon("書斎"));
    game.Image("char.mng", gamebuilder::MapCharacter(fixtures::Colour::Rgb(0xC83C50), fixtures::Colour::Rgb(0x2A1E1E)));
    WriteGame(game, folder);
    cBuf file;
    // The icon is read as a raw image list rather than through cMultiImage, so the frames' own
    // titles show: bare part names with no SPOT prefix, each at x 0.
    ASSERT_TRUE(LoadWholeFile(file, folder.Literal("icon.mng").c_str()));
    cStream stream(file.GetData(), file.GetSize());
    cImageList icon;
    ASSERT_TRUE(ReadImageList(stream, icon));
    std::string titles;
    for (const cImage& frame : icon.frames) {
        titles += std::string(frame.GetTitle()) + " ";
        EXPECT_EQ(frame.GetX(), 0);
    }
    // Each title is followed by a space when joined, hence the space at the end.
    EXPECT_EQ(titles, "mask enable focus active disable ");

    cSpriteAnime character;
    ASSERT_TRUE(character.Load(folder.Literal("char.mng").c_str()));
    EXPECT_EQ(character.GetImage().GetWidth(), 36);
}

TEST(StandardInterface, ImageMenuHasACardPerItemWithAFourFrameFocus)
{
    // The menu gets a heading and two items, each with a key, a text and a colour.
    const gamebuilder::Layout menu = gamebuilder::ImageMenuLayout(
        "どこへ", {{"A", "公園", fixtures::Colour::Rgb(0x3C8C50)}, {"B", "駅", fixtures::Colour::Rgb(0x3C64B4)}});
    Folder folder("image_menu");
    Game game;
    game.Image("menu.mng", menu);
    WriteGame(game, folder);
    cMultiImage layout;
    ASSERT_TRUE(layout.Load(folder.Literal("menu.mng").c_str()));
    EXPECT_EQ(layout.GetImage("BASE").GetHeight(), 600);
    int focusFrames = 0;
    // Counts in the builder's own frame list, not in the decoded file: card B must have exactly
    // four frames titled as its focus.
    for (const gamebuilder::TitledPicture& frame : menu.Frames()) {
        focusFrames += frame.title == "SPOT:B:focus";
    }
    EXPECT_EQ(focusFrames, 4);
    TestPointer pointer;
    cSpotMap spots = layout.GetSpotMap();
    spots.EnableAll();
    ASSERT_TRUE(spots.SetFocus("A"));
    // Keeps A's focused x so that B's can be compared; B lying further right shows the cards sit
    // in a row.
    const int32_t ax = pointer.x;
    ASSERT_TRUE(spots.SetFocus("B"));
    EXPECT_GT(pointer.x, ax) << "cards in a row";
    const char* hovered = spots.GetHovered();
    ASSERT_NE(hovered, nullptr);
    // No mask frame is written for a card, yet B is still found under the pointer.
    EXPECT_STREQ(hovered, "B") << "a card without a mask is hit by its shape";
}

}  // namespace
