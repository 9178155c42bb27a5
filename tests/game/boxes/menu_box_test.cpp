// The image menu on a menu file the builder writes, driven frame by frame through the event pump,
// its focus animation drawn under a hand-driven clock.
#include "game/boxes/menu_box.h"

#include "game/box_test_support.h"
#include "platform/media/clock.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using fixtures::Colour;

class MenuBoxTest : public BoxTest {
protected:
    void SetUp() override
    {
        BoxTest::SetUp();
        menu = gamebuilder::ImageMenuLayout("どこへ行こうか", {{"A", "公園", Colour::Rgb(0x3C8C50)},
                                                              {"B", "商店街", Colour::Rgb(0xB4643C)},
                                                              {"C", "駅", Colour::Rgb(0x3C64B4)}});
        gamebuilder::Game game;
        game.Image("menu/town.mng", menu);
        UseGame(game, "menu");
    }
    void TearDown() override
    {
        box->Clear();
        platform::SetClockHook(nullptr);
        BoxTest::TearDown();
    }

    // Each card's place and size come from its "SPOT:<name>:enable" frame in the layout built in
    // SetUp, so the helpers below follow the layout rather than fixed coordinates.
    const gamebuilder::TitledPicture& Card(const std::string& spot) { return FrameOf(menu, "SPOT:" + spot + ":enable"); }
    // The pointer target is the card's centre: a card at x 100 that is 60 wide gives 100 + 30 =
    // 130. MidY works the same way on y and the height.
    int32_t MidX(const std::string& spot) { return Card(spot).x + Card(spot).picture.Width() / 2; }
    int32_t MidY(const std::string& spot) { return Card(spot).y + Card(spot).picture.Height() / 2; }

    std::string HoveredOver(const std::string& spot)
    {
        PointAt(GAMEMODE_MODAL, MidX(spot), MidY(spot));
        // One modal pass with the pointer on the card's centre. The tests read "(none)" when that
        // spot is not among the choices.
        return Shown(box->Input());
    }
    std::string NextFrame()
    {
        Frame(GAMEMODE_MODAL);
        return Shown(box->Input());
    }
    // The key is taken in a pass of its own, and that pass's result is dropped. A plain frame
    // after it then reports which spot the key moved the focus onto.
    std::string AfterKey(const char* key)
    {
        Key(GAMEMODE_MODAL, key);
        box->Input();
        return NextFrame();
    }

    // A const pointer to the one shared instance. Every test reaches the same box, which is why
    // TearDown clears it.
    cMenuBox* const box = cMenuBox::Instance();
    gamebuilder::Layout menu;
    cScreen screen;
};

TEST_F(MenuBoxTest, OnlyTheSpotsOfTheChoicesAreShownAndAnswerTheirNumbers)
{
    // Each choice is "<spot>\t<label>". A is not listed, so its card is neither shown nor hit.
    ASSERT_TRUE(box->Setup({"B\t1", "C\t2"}, "menu/town.mng"));
    EXPECT_EQ(HoveredOver("A"), "(none)");
    EXPECT_EQ(HoveredOver("B"), "1");
    EXPECT_EQ(HoveredOver("C"), "2");

    // The pointer is moved off every card first, so no card is drawn in its focus look.
    PointAt(GAMEMODE_MODAL, 0, 0);
    box->Input();
    cScreen bare;
    // bare gets the backdrop alone, while screen gets the backdrop and then the spots. Any
    // difference inside a card's area therefore comes from DrawSpots.
    ASSERT_TRUE(box->DrawImage(bare));
    ASSERT_TRUE(box->DrawImage(screen));
    ASSERT_TRUE(box->DrawSpots(screen));
    const auto area = [&](const std::string& spot) {
        const gamebuilder::TitledPicture& card = Card(spot);
        return cRect(card.x, card.y, card.picture.Width(), card.picture.Height());
    };
    EXPECT_TRUE(SameArea(screen, bare, area("A"))) << "A is not drawn";
    EXPECT_FALSE(SameArea(screen, bare, area("B")));
    EXPECT_FALSE(SameArea(screen, bare, area("C")));
    const gamebuilder::TitledPicture& backdrop = FrameOf(menu, "IMAGE:BASE");
    EXPECT_EQ(ScreenPixel(bare, 5, 5), backdrop.picture.At(5, 5));
}

TEST_F(MenuBoxTest, AutoCursorPointsAtTheFirstShownSpot)
{
    // With AutoCursor set, the first frame moves the pointer onto the centre of the first shown
    // spot and reports that spot.
    gOption.AutoCursor = 1;
    ASSERT_TRUE(box->Setup({"B\t1", "C\t2"}, "menu/town.mng"));
    EXPECT_EQ(NextFrame(), "1");
    EXPECT_EQ(events->GetMouseX(), MidX("B"));
    EXPECT_EQ(events->GetMouseY(), MidY("B"));

    // Once A is listed, A is the first shown spot, and it answers "1" because it is the first
    // choice.
    ASSERT_TRUE(box->Setup({"A\t1", "C\t2"}, "menu/town.mng"));
    EXPECT_EQ(NextFrame(), "1");
}

TEST_F(MenuBoxTest, ArrowKeysWalkTheShownSpots)
{
    // From nothing the walk forwards starts at the first shown spot, past the hidden A, and the
    // walk backwards at the last one.
    const std::pair<const char*, const char*> firstKeys[] = {{"Right", "1"}, {"Down", "1"}, {"Left", "2"}, {"Up", "2"}};
    // Every key starts from a fresh setup with the pointer on no card, so the focus begins on
    // nothing.
    for (const auto& [key, label] : firstKeys) {
        ASSERT_TRUE(box->Setup({"B\t1", "C\t2"}, "menu/town.mng"));
        PointAt(GAMEMODE_MODAL, 0, 0);
        EXPECT_EQ(AfterKey(key), label) << key;
    }
    ASSERT_TRUE(box->Setup({"B\t1", "C\t2"}, "menu/town.mng"));
    PointAt(GAMEMODE_MODAL, 0, 0);
    // From nothing, Left lands on C. Up then goes back to B, Right forward to C, and Down from C
    // wraps to B, never stopping on the hidden A.
    EXPECT_EQ(AfterKey("Left"), "2");
    EXPECT_EQ(AfterKey("Up"), "1");
    EXPECT_EQ(AfterKey("Right"), "2");
    EXPECT_EQ(AfterKey("Down"), "1") << "wraps past the hidden spot";
    // Return is taken as a click, and the next Input returns the focused spot's label as a C
    // string.
    EXPECT_EQ(Key(GAMEMODE_MODAL, "Return"), CLICK);
    const char* label = box->Input();
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label, "1");
}

TEST_F(MenuBoxTest, FocusLookSwingsBackAndForthAtSixteenFramesASecond)
{
    // The clock starts at 1000 ms, and every time below is an offset from that start.
    platform::ManualClock clock(1000);
    platform::SetClockHook(&clock);
    ASSERT_TRUE(box->Setup({"B\t1", "C\t2"}, "menu/town.mng"));
    ASSERT_EQ(HoveredOver("B"), "1");
    const std::vector<const gamebuilder::TitledPicture*> focus = FramesOf(menu, "SPOT:B:focus");
    ASSERT_EQ(focus.size(), 4u);
    // The left edge of the card, where every focus frame has its own opaque colour.
    const int32_t x = 1, y = focus[0]->picture.Height() / 2;
    // 1000 / 16 ms a frame: 0, 1, 2, 3, then back 2, 1, 0 and on again.
    const uint32_t times[] = {0, 63, 125, 188, 250, 313, 375, 438};
    // At 62.5 ms a frame, floor(t / 62.5) counts 0 to 7. Over four pictures the swing runs
    // 0,1,2,3,2,1 and repeats, so count 6 maps to 0 and count 7 to 1.
    const int frames[] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int i = 0; i < 8; ++i) {
        clock.Set(1000 + times[i]);
        ASSERT_TRUE(box->DrawSpots(screen));
        // The pixel is compared with Near rather than equality, against the matching focus picture
        // at the same card-relative point.
        const Colour expected = focus[size_t(frames[i])]->picture.At(x, y);
        const Colour got = ScreenPixel(screen, Card("B").x + x, Card("B").y + y);
        EXPECT_TRUE(Near(got, expected)) << "at " << times[i] << " ms: " << Describe(got) << ", frame "
                                         << frames[i] << " is " << Describe(expected);
    }
}

TEST_F(MenuBoxTest, AMissingFileGivesAnEmptyMenuAndNoChoicesNoMenu)
{
    // An empty choice list makes Setup fail. A menu file that does not exist still sets up, but
    // nothing is hit and the whole 800x600 screen stays equal to a fresh one.
    EXPECT_FALSE(box->Setup({}, "menu/town.mng"));
    ASSERT_TRUE(box->Setup({"B\t1"}, "menu/nowhere.mng"));
    EXPECT_EQ(HoveredOver("B"), "(none)");
    ASSERT_TRUE(box->DrawImage(screen));
    ASSERT_TRUE(box->DrawSpots(screen));
    cScreen untouched;
    EXPECT_TRUE(SameArea(screen, untouched, cRect(0, 0, 800, 600)));
}

}  // namespace
