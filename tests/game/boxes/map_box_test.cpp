// The map box on the builder's two maps, place icons and characters, driven frame by frame
// through the event pump and drawn into a screen.
#include "game/boxes/map_box.h"

#include "game/box_test_support.h"
#include "game/program/command.h"
#include "game/recording_kernel.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::Colour;

// Five indoor places for the four indoor rectangles P0 to P3, so the last one has an icon but no
// rectangle; SetUp builds an icon for every place in both lists.
const char* const kIndoorPlaces[] = {"書斎", "台所", "寝室", "浴室", "玄関"};
const char* const kOutdoorPlaces[] = {"公園", "駅"};

class MapBoxTest : public BoxTest {
protected:
    void SetUp() override
    {
        BoxTest::SetUp();
        // indoor is kept because the tests look up its rectangles and spots; the game itself is
        // local and is handed to UseGame under the folder "map".
        indoor = gamebuilder::MapLayout(true);
        gamebuilder::Game game;
        game.Image("map/屋内.mng", indoor);
        game.Image("map/屋外.mng", gamebuilder::MapLayout(false));
        for (const char* place : kIndoorPlaces) {
            game.Image(std::string("map/icon/") + place + ".mng", gamebuilder::MapIcon(place));
        }
        for (const char* place : kOutdoorPlaces) {
            game.Image(std::string("map/icon/") + place + ".mng", gamebuilder::MapIcon(place));
        }
        // Kept only for its "enable" frame, which the first test compares with the drawn icon.
        icon = gamebuilder::MapIcon("書斎");
        game.Image("map/char/ユキ.mng", gamebuilder::MapCharacter(Colour::Rgb(0xC83C50), Colour::Rgb(0x2A1E1E)));
        UseGame(game, "map");
    }
    void TearDown() override
    {
        // box is a shared instance, so each test clears what its Setup built.
        box->Clear();
        BoxTest::TearDown();
    }

    // The middle of a rectangle or spot of the indoor map.
    static int32_t MidX(const gamebuilder::TitledPicture& frame) { return frame.x + frame.picture.Width() / 2; }
    static int32_t MidY(const gamebuilder::TitledPicture& frame) { return frame.y + frame.picture.Height() / 2; }
    const gamebuilder::TitledPicture& Place(int k) { return FrameOf(indoor, "RECT:P" + std::to_string(k)); }
    const gamebuilder::TitledPicture& Side() { return FrameOf(indoor, "SPOT:SIDE:mask"); }

    // One frame with the pointer at the point; Shown gives the hovered spot's number or name, or
    // "(none)".
    std::string HoveredAt(int32_t x, int32_t y)
    {
        PointAt(GAMEMODE_MAP, x, y);
        return Shown(box->Input());
    }
    std::string NextFrame()
    {
        Frame(GAMEMODE_MAP);
        return Shown(box->Input());
    }
    // The spot hovered once the key's focus has moved the pointer.
    std::string AfterKey(const char* key)
    {
        // The key's frame moves the focus and, with it, the pointer; the hovered spot is read one
        // frame later.
        Key(GAMEMODE_MAP, key);
        box->Input();
        return NextFrame();
    }
    std::string AtPlace(int k) { return HoveredAt(MidX(Place(k)), MidY(Place(k))); }
    std::string AtSide() { return HoveredAt(MidX(Side()), MidY(Side())); }

    cMapBox* const box = cMapBox::Instance();
    gamebuilder::Layout indoor;
    gamebuilder::Layout icon;
    cScreen screen;
};

TEST_F(MapBoxTest, OnlyTheFirstFourPlacesOfASideAreShownAtTheirRectangles)
{
    // Lines read side:place:character, a tab, then the choice's number; here places 1 to 5 are all
    // indoor.
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i) {
        lines.push_back(StrFormat("屋内:%s:\t%d", kIndoorPlaces[i], i + 1));
    }
    ASSERT_TRUE(box->Setup(lines));
    // Places fill the rectangles in order within their side, so P0 to P3 answer 1 to 4.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(AtPlace(k), std::to_string(k + 1)) << "place " << k;
    }
    // Nothing reaches a fifth place: the keys walk the four and the side button.
    EXPECT_EQ(AtSide(), "(none)") << "no outdoor places: the side button is hidden";
    // Whatever spot a key reaches, it is never the fifth place.
    for (const char* key : {"Up", "Left", "Right", "Down"}) {
        const std::string hovered = AfterKey(key);
        EXPECT_NE(hovered, "5") << key;
    }

    // The pointer at the corner hovers no icon, so the enable look is drawn; the sample sits 20
    // pixels in from the icon's right edge, at half its height.
    PointAt(GAMEMODE_MAP, 0, 0);
    box->Input();
    ASSERT_TRUE(box->DrawBase(screen));
    ASSERT_TRUE(box->DrawSpots(screen));
    const gamebuilder::TitledPicture& enable = FrameOf(icon, "enable");
    const int32_t ix = enable.picture.Width() - 20, iy = enable.picture.Height() / 2;
    EXPECT_EQ(ScreenPixel(screen, Place(0).x + ix, Place(0).y + iy), enable.picture.At(ix, iy))
        << "the icon's normal look at its place";
}

TEST_F(MapBoxTest, OutdoorChoicesAloneOpenOnTheEmptyIndoorMapWithItsSideButton)
{
    // Outdoor choices alone still open on the indoor map, which then shows no places but offers
    // the side button.
    ASSERT_TRUE(box->Setup({"屋外:公園:\t1", "屋外:駅:\t2"}));
    EXPECT_EQ(AtPlace(0), "(none)");
    EXPECT_EQ(AtSide(), "SIDE");
    ASSERT_TRUE(box->ToggleSide());
    EXPECT_EQ(AtPlace(0), "1");
    EXPECT_EQ(AtPlace(1), "2");
    EXPECT_EQ(AtSide(), "SIDE") << "the outdoor map keeps its side button";
    ASSERT_TRUE(box->ToggleSide());
    EXPECT_EQ(AtPlace(0), "(none)");
}

TEST_F(MapBoxTest, ChoicesOnBothSidesKeepTheirNumbers)
{
    // 台所 and 寝室 take P0 and P1 although they are listed second and fourth; the line with the
    // unknown side word is dropped without failing Setup.
    ASSERT_TRUE(box->Setup({"屋外:公園:\t1", "屋内:台所:\t2", "地下:倉庫:\t3", "屋内:寝室:\t4"}));
    EXPECT_EQ(AtPlace(0), "2");
    EXPECT_EQ(AtPlace(1), "4");
    EXPECT_EQ(AtPlace(2), "(none)") << "a side of neither word is not shown";
    ASSERT_TRUE(box->ToggleSide());
    EXPECT_EQ(AtPlace(0), "1");
}

TEST_F(MapBoxTest, CharactersStandBesideTheirPlacesAndAnEmptyFieldShowsNone)
{
    ASSERT_TRUE(box->Setup({"屋内:書斎:ユキ\t1", "屋内:台所:\t2"}));
    PointAt(GAMEMODE_MAP, 0, 0);
    box->Input();
    cScreen bare;
    // bare holds only the base, so any difference inside a character rectangle comes from
    // DrawSpots.
    ASSERT_TRUE(box->DrawBase(bare));
    ASSERT_TRUE(box->DrawBase(screen));
    ASSERT_TRUE(box->DrawSpots(screen));
    for (int k = 0; k < 2; ++k) {
        const gamebuilder::TitledPicture& at = FrameOf(indoor, "RECT:C" + std::to_string(k));
        const cRect area(at.x, at.y, at.picture.Width(), at.picture.Height());
        // C0, beside the place with a character, must differ from bare; C1, whose character field
        // is empty, must not.
        EXPECT_EQ(SameArea(screen, bare, area), k == 1) << "character " << k;
    }
}

TEST_F(MapBoxTest, ArrowKeysReachThePlacesAndTheSideButton)
{
    ASSERT_TRUE(box->Setup({"屋内:書斎:\t1", "屋内:台所:\t2", "屋内:寝室:\t3", "屋内:浴室:\t4", "屋外:公園:\t5"}));
    PointAt(GAMEMODE_MAP, 0, 0);
    // Up, Left and Right reach P0, P1 and P2 whatever is hovered. Down goes to the side button
    // when something is hovered, and to P3 (numbered 4) when nothing is.
    EXPECT_EQ(AfterKey("Up"), "1");
    EXPECT_EQ(AfterKey("Left"), "2");
    EXPECT_EQ(AfterKey("Right"), "3");
    EXPECT_EQ(AfterKey("Down"), "SIDE") << "something hovered: down goes to the side button";
    PointAt(GAMEMODE_MAP, 0, 0);
    EXPECT_EQ(AfterKey("Down"), "4") << "nothing hovered: down goes to place 3";

    // Three places: no place 3, so down from nothing and up from nothing on the other side
    // reach the side button.
    ASSERT_TRUE(box->Setup({"屋内:書斎:\t1", "屋内:台所:\t2", "屋内:寝室:\t3", "屋外:公園:\t4"}));
    PointAt(GAMEMODE_MAP, 0, 0);
    EXPECT_EQ(AfterKey("Down"), "SIDE");
    ASSERT_TRUE(box->ToggleSide());
    PointAt(GAMEMODE_MAP, 0, 0);
    EXPECT_EQ(AfterKey("Left"), "SIDE") << "the outdoor map has no place 1";
}

TEST_F(MapBoxTest, AutoCursorPutsThePointerOnTheFirstChoice)
{
    // With AutoCursor on, Setup moves the pointer to the choice numbered 1 when it lies on the
    // side shown; 書斎 is listed second but numbered 1.
    gOption.AutoCursor = 1;
    PointAt(GAMEMODE_MAP, 0, 0);
    ASSERT_TRUE(box->Setup({"屋内:台所:\t2", "屋内:書斎:\t1"}));
    EXPECT_EQ(NextFrame(), "1");
    // The first choice on the other side: nothing moves.
    PointAt(GAMEMODE_MAP, 0, 0);
    ASSERT_TRUE(box->Setup({"屋外:公園:\t1", "屋内:書斎:\t2"}));
    EXPECT_EQ(NextFrame(), "(none)");
}

TEST_F(MapBoxTest, QuickLoadButtonFollowsTheQuickSave)
{
    RecordingKernel kernel;
    // Each change of quickSave is broadcast before the box is expected to follow it.
    BroadcastState(true);
    ASSERT_TRUE(box->Setup({"屋内:書斎:\t1"}));
    const gamebuilder::TitledPicture& qload = FrameOf(indoor, "SPOT:QLOAD:mask");
    EXPECT_EQ(HoveredAt(MidX(qload), MidY(qload)), "(none)");
    kernel.quickSave = true;
    BroadcastState(true);
    EXPECT_EQ(HoveredAt(MidX(qload), MidY(qload)), "QLOAD");
    // A state change while the map is closed is followed at the next opening.
    box->Clear();
    kernel.quickSave = false;
    BroadcastState(true);
    ASSERT_TRUE(box->Setup({"屋内:書斎:\t1"}));
    EXPECT_EQ(HoveredAt(MidX(qload), MidY(qload)), "(none)");
}

TEST_F(MapBoxTest, MapsWithoutPlacesOrWithUnreadableFilesCannotBeSetUp)
{
    // Setup fails on no lines, on a side word naming neither map, on a place with no icon file
    // (SetUp makes none for 倉庫) and on a character with no animation file.
    EXPECT_FALSE(box->Setup({}));
    EXPECT_FALSE(box->Setup({"地下:倉庫:\t1"}));
    EXPECT_FALSE(box->Setup({"屋内:書斎:\t1", "屋内:倉庫:\t2"})) << "no icon for the place";
    EXPECT_FALSE(box->Setup({"屋内:書斎:ハル\t1"})) << "no animation for the character";
    // Only the side shown first is built: an unreadable place on the other side fails later.
    ASSERT_TRUE(box->Setup({"屋内:書斎:\t1", "屋外:倉庫:\t2"}));
    EXPECT_FALSE(box->ToggleSide());
}

}  // namespace
