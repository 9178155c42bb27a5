#include "graphics/spot_map.h"

#include "fake_pointer.h"
#include "graphics/canvas.h"
#include "installed_clock.h"
#include "platform/media/clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// A w x h image of one value in every byte, at (x, y).
cImage Solid(int channels, int x, int y, int w, int h, uint8_t value)
{
    cImage image;
    EXPECT_TRUE(image.Create(channels, w, h));
    std::memset(image.GetPixels(), value, size_t(image.GetByteSize()));
    image.SetPosition(x, y);
    return image;
}

// A 10 x 10 mask at (x, y), opaque everywhere.
cImage Box(int x, int y)
{
    return Solid(3, x, y, 10, 10, 255);
}

class SpotMapTest : public ::testing::Test {
protected:
    std::string Hovered(int x, int y)
    {
        pointer.x = x;
        pointer.y = y;
        const char* name = map.GetHovered();
        return name ? name : "(none)";
    }

    // Spots named by the letters, 10 x 10 masks side by side from x = 0, all enabled.
    void AddRow(const std::string& names)
    {
        int x = 0;
        for (char c : names) {
            map.Add(std::string(1, c).c_str(), "mask", Box(x, 0));
            x += 10;
        }
        map.EnableAll();
    }

    FakePointer pointer;
    cSpotMap map;
};

}  // namespace

TEST_F(SpotMapTest, MasksAreHitByRectangleOrByAlpha)
{
    struct Case {
        int channels;
        uint8_t fill;  // every byte, so also the alpha of 2 and 4 channels
        int x;
        int y;
        bool hit;
    };
    // Masks of 4 x 3 at (10, 20).
    const Case cases[] = {
        {3, 0, 10, 20, true},  {3, 0, 13, 22, true},  {3, 0, 14, 20, false}, {3, 0, 10, 23, false},
        {3, 0, 9, 20, false},  {3, 0, 10, 19, false}, {1, 0, 12, 21, true},  {4, 0, 12, 21, false},
        {4, 1, 12, 21, true},  {2, 0, 12, 21, false}, {2, 7, 12, 21, true},  {4, 9, 14, 21, false},
    };
    for (const Case& c : cases) {
        cSpotMap one;
        one.Add("S", "mask", Solid(c.channels, 10, 20, 4, 3, c.fill));
        one.EnableAll();
        pointer.x = c.x;
        pointer.y = c.y;
        EXPECT_EQ(one.GetHovered() != nullptr, c.hit)
            << c.channels << " channels of " << int(c.fill) << " at " << c.x << "," << c.y;
    }
}

TEST_F(SpotMapTest, AlphaIsReadPerPixel)
{
    cImage mask = Solid(4, 0, 0, 2, 1, 255);
    mask.GetPixelAt(1, 0)[0] = 0;  // the right pixel is transparent, its colour bytes are not
    map.Add("S", "mask", mask);
    map.EnableAll();
    EXPECT_EQ(Hovered(0, 0), "S");
    EXPECT_EQ(Hovered(1, 0), "(none)");
}

TEST_F(SpotMapTest, EnableLookIsHitOnlyUntilAMaskArrives)
{
    map.Add("S", "enable", Box(0, 0));
    map.EnableAll();
    EXPECT_EQ(Hovered(5, 5), "S");
    map.Add("S", "mask", Box(50, 50));
    EXPECT_EQ(Hovered(5, 5), "(none)");
    EXPECT_EQ(Hovered(55, 55), "S");
}

TEST_F(SpotMapTest, OverlappingSpotsHoverTheNameThatSortsFirstByBytes)
{
    struct Case {
        const char* first;
        const char* second;
        const char* winner;
    };
    const Case cases[] = {
        {"B", "A", "A"},
        {"a", "B", "B"},              // capitals sort before small letters
        {"AB", "A", "A"},             // a prefix first
        {"\x82\xA0", "z", "z"},       // bytes compared unsigned
        {"save", "SAVE", "SAVE"},     // two spots: names are case-sensitive
    };
    for (const Case& c : cases) {
        cSpotMap overlap;
        overlap.Add(c.first, "mask", Box(0, 0));
        overlap.Add(c.second, "mask", Box(5, 5));
        overlap.EnableAll();
        pointer.x = 7;
        pointer.y = 7;
        const char* name = overlap.GetHovered();
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, c.winner) << c.first << " over " << c.second;
    }
}

TEST_F(SpotMapTest, NewSpotsAreDisabledAndHiddenOrDisabledOnesAreNeverHovered)
{
    map.Add("S", "mask", Box(0, 0));
    EXPECT_EQ(Hovered(5, 5), "(none)");
    map.EnableAll();
    EXPECT_EQ(Hovered(5, 5), "S");
    map.Hide("S");
    EXPECT_EQ(Hovered(5, 5), "(none)");
    map.ShowAll();
    EXPECT_EQ(Hovered(5, 5), "S");
    map.HideAll();
    EXPECT_EQ(Hovered(5, 5), "(none)");
    map.Show("S");
    map.Disable("S");
    EXPECT_EQ(Hovered(5, 5), "(none)");
    map.Enable("S");
    EXPECT_EQ(Hovered(5, 5), "S");
}

// A hidden or a disabled spot is never focused, not even from no current spot: the first walk
// goes to the first spot that can be chosen.
TEST_F(SpotMapTest, FocusNextSkipsHiddenAndDisabledSpotsAndWraps)
{
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "disabled");
        map.Clear();
        pointer.moves.clear();
        AddRow("ABC");
        if (hidden) {
            map.Hide("A");
        } else {
            map.Disable("A");
        }
        map.FocusNext();
        ASSERT_EQ(pointer.moves.size(), 1u);
        EXPECT_EQ(pointer.moves.back(), std::make_pair(15, 5));
        const int expected[] = {25, 15, 25};  // C, then round past A
        for (int x : expected) {
            map.FocusNext();
            EXPECT_EQ(pointer.moves.back(), std::make_pair(x, 5));
        }
    }
}

TEST_F(SpotMapTest, FocusNextStaysOnTheOnlyLiveSpotAndFocusesNothingWithoutOne)
{
    AddRow("ABC");
    map.Disable("A");
    map.Hide("C");
    ASSERT_TRUE(map.SetFocus("B"));
    map.FocusNext();
    EXPECT_EQ(pointer.moves.back(), std::make_pair(15, 5));
    map.Disable("B");
    const size_t moves = pointer.moves.size();
    map.FocusNext();  // nothing live: no current spot, the pointer stays
    map.FocusNext();
    EXPECT_EQ(pointer.moves.size(), moves);
    map.Show("C");
    map.FocusNext();  // from none: the first live spot
    EXPECT_EQ(pointer.moves.back(), std::make_pair(25, 5));
}

TEST_F(SpotMapTest, FocusPrevWalksBackwardsAndWraps)
{
    AddRow("ABC");
    ASSERT_TRUE(map.SetFocus("B"));
    map.FocusPrev();
    EXPECT_EQ(pointer.moves.back(), std::make_pair(5, 5));
    map.FocusPrev();
    EXPECT_EQ(pointer.moves.back(), std::make_pair(25, 5));
    map.Disable("B");
    map.FocusPrev();
    EXPECT_EQ(pointer.moves.back(), std::make_pair(5, 5));
}

TEST_F(SpotMapTest, FocusPrevFromNoCurrentSpotTakesTheLastLiveOneAndWithoutOneLeavesNone)
{
    AddRow("ABC");
    map.Hide("C");
    map.FocusPrev();
    EXPECT_EQ(pointer.moves.back(), std::make_pair(15, 5));
    map.Disable("A");
    map.Disable("B");
    const size_t moves = pointer.moves.size();
    map.FocusPrev();  // nothing live: no current spot, the pointer stays
    map.FocusPrev();
    map.FocusNext();
    EXPECT_EQ(pointer.moves.size(), moves);
}

TEST_F(SpotMapTest, SetFocusRefusesHiddenAndDisabledSpotsAndKeepsTheCurrentOne)
{
    AddRow("ABC");
    ASSERT_TRUE(map.SetFocus("A"));
    map.Hide("B");
    map.Disable("C");
    EXPECT_FALSE(map.SetFocus("B"));
    EXPECT_FALSE(map.SetFocus("C"));
    EXPECT_FALSE(map.SetFocus("D"));
    EXPECT_FALSE(map.SetFocus(nullptr));
    EXPECT_EQ(pointer.moves.size(), 1u);
    map.Show("B");
    map.FocusNext();  // still from A
    EXPECT_EQ(pointer.moves.back(), std::make_pair(15, 5));
}

TEST_F(SpotMapTest, PointerGoesToTheMiddleOfTheMaskOrOfTheNormalLook)
{
    map.Add("A", "mask", Solid(1, 10, 20, 5, 3, 1));
    map.Add("B", "enable", Solid(3, -9, 40, 7, 2, 1));
    map.EnableAll();
    ASSERT_TRUE(map.SetFocus("A"));
    EXPECT_EQ(pointer.moves.back(), std::make_pair(12, 21));
    ASSERT_TRUE(map.SetFocus("B"));
    EXPECT_EQ(pointer.moves.back(), std::make_pair(-6, 41));
}

TEST_F(SpotMapTest, PartNamesIgnoreCaseAndUnknownOnesMakeNoSpot)
{
    map.Add("A", "MASK", Box(0, 0));
    map.Add("B", "shadow", Box(20, 0));
    map.Add(nullptr, "mask", Box(40, 0));
    map.Add("C", nullptr, Box(40, 0));
    map.EnableAll();
    EXPECT_EQ(Hovered(5, 5), "A");
    map.FocusNext();
    map.FocusNext();  // A is the only spot: the focus stays on it
    ASSERT_EQ(pointer.moves.size(), 2u);
    EXPECT_EQ(pointer.moves[1], std::make_pair(5, 5));
}

TEST_F(SpotMapTest, CopiesShareTheSpots)
{
    cSpotMap copy = map;
    copy.Add("S", "mask", Box(0, 0));
    map.EnableAll();
    EXPECT_EQ(Hovered(5, 5), "S");
    copy.Clear();
    EXPECT_EQ(Hovered(5, 5), "(none)");
}

TEST_F(SpotMapTest, NoInstalledPointerHoversNothingAndMovesNothing)
{
    AddRow("AB");
    cSpotMap::SetPointer(nullptr);
    EXPECT_EQ(map.GetHovered(), nullptr);
    EXPECT_FALSE(map.IsHovered("A"));
    map.FocusNext();
    EXPECT_TRUE(map.SetFocus("B"));
    EXPECT_TRUE(pointer.moves.empty());
}

namespace {

// Looks of one spot told apart by their grey level, all on the same 2 x 2 place.
enum Look : uint8_t { kCanvas = 0, kEnable = 10, kDisable = 20, kFocus = 30, kActive = 40, kLabel = 50 };

class SpotLooks : public SpotMapTest {
protected:
    void SetUp() override
    {
        SpotMapTest::SetUp();
        ASSERT_TRUE(canvas.Create(1, 40, 2));
    }

    // Adds a spot at x with the looks given; the mask covers the same place.
    void AddSpot(const char* name, int x, std::initializer_list<Look> looks)
    {
        map.Add(name, "mask", Solid(1, x, 0, 2, 2, 1));
        for (Look look : looks) {
            const char* part = look == kEnable    ? "enable"
                               : look == kDisable ? "disable"
                               : look == kFocus   ? "focus"
                               : look == kActive  ? "active"
                                                  : "label";
            // Labels pop up beside the spot so they never hide its look.
            map.Add(name, part, Solid(1, look == kLabel ? x + 2 : x, 0, 2, 2, look));
        }
    }

    int At(int x)
    {
        return canvas.GetPixelAt(x, 0)[0];
    }

    int Drawn(int x)
    {
        std::memset(canvas.GetPixels(), kCanvas, size_t(canvas.GetByteSize()));
        map.Draw(canvas);
        return At(x);
    }

    int Help(int x)
    {
        std::memset(canvas.GetPixels(), kCanvas, size_t(canvas.GetByteSize()));
        map.DrawHelp(canvas);
        return At(x);
    }

    cCanvas canvas;
};

}  // namespace

TEST_F(SpotLooks, EachSpotIsDrawnInTheLookOfItsState)
{
    AddSpot("A", 0, {kEnable, kDisable, kFocus, kActive});
    EXPECT_EQ(Drawn(0), kDisable);  // new spots are disabled
    map.EnableAll();
    EXPECT_EQ(Drawn(0), kEnable);
    EXPECT_EQ(Hovered(0, 0), "A");
    EXPECT_EQ(Drawn(0), kFocus);
    pointer.down = true;
    EXPECT_EQ(Drawn(0), kActive);
    map.Hide("A");
    EXPECT_EQ(Drawn(0), kCanvas);
}

TEST_F(SpotLooks, MissingLooksFallBackToTheNormalOne)
{
    AddSpot("A", 0, {kEnable});
    AddSpot("B", 4, {kEnable, kFocus});
    EXPECT_EQ(Drawn(0), kEnable);  // disabled without a disabled look
    map.EnableAll();
    EXPECT_EQ(Hovered(0, 0), "A");
    pointer.down = true;
    EXPECT_EQ(Drawn(0), kEnable);  // pressed without an active or focus look
    EXPECT_EQ(Hovered(4, 0), "B");
    EXPECT_EQ(Drawn(4), kFocus);   // pressed without an active look
}

TEST_F(SpotLooks, PinnedSpotShowsPressedAndTheOthersDisabledUntilTheNextHover)
{
    AddSpot("AUTO", 0, {kEnable, kDisable, kFocus});
    AddSpot("SKIP", 4, {kEnable, kDisable, kFocus, kActive, kLabel});
    AddSpot("SAVE", 8, {kEnable});
    map.EnableAll();
    EXPECT_EQ(Hovered(4, 0), "SKIP");
    EXPECT_EQ(Help(6), kLabel);
    pointer.x = 100;  // the pin does not need the pointer on the spot
    EXPECT_FALSE(map.IsHovered("SKIP"));
    EXPECT_EQ(Help(6), kCanvas);
    map.Draw(canvas);
    EXPECT_EQ(At(0), kDisable);
    EXPECT_EQ(At(4), kActive);
    EXPECT_EQ(At(8), kEnable);  // no disabled look
    EXPECT_EQ(Hovered(100, 0), "(none)");
    EXPECT_EQ(Drawn(0), kEnable);
    EXPECT_EQ(Drawn(4), kEnable);
    pointer.x = 5;
    EXPECT_TRUE(map.IsHovered("SKIP"));
    EXPECT_FALSE(map.IsHovered("NONE"));
}

TEST_F(SpotLooks, HelpLabelFollowsTheCurrentSpotAndAddingForgetsIt)
{
    AddSpot("A", 0, {kEnable, kLabel});
    map.EnableAll();
    EXPECT_EQ(Help(2), kCanvas);
    EXPECT_EQ(Hovered(0, 0), "A");
    EXPECT_EQ(Help(2), kLabel);
    map.Add("A", "other", Solid(1, 0, 0, 1, 1, 1));
    EXPECT_EQ(Help(2), kCanvas);
}

TEST_F(SpotLooks, FocusLookAnimatesAtTheRateSetForIt)
{
    platform::ManualClock clock{5000};
    const InstalledClock installed(clock);
    AddSpot("A", 0, {kEnable, kFocus, kActive});
    map.Add("A", "focus", Solid(1, 0, 0, 2, 2, 31));
    map.EnableAll();
    map.SetAnimation("A", 10, false);
    ASSERT_TRUE(map.SetFocus("A"));
    const int expected[] = {kFocus, 31, kFocus, 31};
    for (int level : expected) {
        EXPECT_EQ(Drawn(0), level);
        clock.Advance(100);
    }
}
