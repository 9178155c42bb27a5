// Layout files written by the game builder, loaded by the engine's layout reader: named pictures,
// rectangles and working buttons, in both the MNG and the layered form.
#include "graphics/multi_image.h"

#include "foundation/test_game.h"
#include "graphics/fake_pointer.h"
#include "tools/gamebuilder/layout.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace {

using fixtures::Colour;
using fixtures::Picture;

gamebuilder::Layout Sample()
{
    gamebuilder::Layout layout;
    layout.Image("BASE", 10, 400, Picture(300, 80, Colour{0, 0, 80}))
        .Rect("TEXT", 30, 420, 260, 50)
        .Button("OK", 100, 200, 60, 24, "OK", "決定")
        .Frame("SPOT/save/enable", 300, 10, Picture(20, 10, Colour{9, 9, 9}));
    return layout;
}

void ExpectSampleLoaded(const std::string& name)
{
    cMultiImage layout;
    ASSERT_TRUE(layout.Load(name.c_str())) << name;
    const cRect& text = layout.GetRect("TEXT");
    EXPECT_EQ(text.x, 30);
    EXPECT_EQ(text.y, 420);
    EXPECT_EQ(text.w, 260);
    EXPECT_EQ(text.h, 50);
    const cImage& base = layout.GetImage("BASE");
    ASSERT_NE(base.GetPixels(), nullptr);
    EXPECT_EQ(base.GetX(), 10);
    EXPECT_EQ(base.GetWidth(), 300);

    FakePointer pointer;
    cSpotMap& spots = layout.GetSpotMap();
    spots.EnableAll();
    pointer.x = 130;
    pointer.y = 212;
    const char* hovered = spots.GetHovered();
    ASSERT_NE(hovered, nullptr);
    EXPECT_STREQ(hovered, "OK");
    pointer.x = 100;  // the button's rounded corner is outside its mask
    pointer.y = 200;
    EXPECT_EQ(spots.GetHovered(), nullptr);
    pointer.x = 305;  // a spot made only of its normal look is hit by it
    pointer.y = 15;
    hovered = spots.GetHovered();
    ASSERT_NE(hovered, nullptr);
    EXPECT_STREQ(hovered, "save");
}

}  // namespace

TEST(LayoutLoad, BuilderLayoutLoadsWithItsNamedFramesAndSpots)
{
    ExpectSampleLoaded(TestGame::Get().WriteLiteral("builder_layout.mng", Sample().Mng()));
}

TEST(LayoutLoad, BuilderLayeredLayoutLoadsTheSame)
{
    ExpectSampleLoaded(TestGame::Get().WriteLiteral("builder_layout.psd", Sample().Psd(800, 600)));
}

TEST(LayoutLoad, StandardMessageWindowHasEveryButtonAndItsRectangles)
{
    cMultiImage layout;
    ASSERT_TRUE(layout.Load(TestGame::Get().WriteLiteral("builder_sys_if_main.mng", gamebuilder::MessageWindowLayout().Mng()).c_str()));
    EXPECT_NE(layout.GetImage("BASE").GetPixels(), nullptr);
    for (const char* rect : {"NAME", "TEXT", "WAIT", "SPOT"}) {
        EXPECT_GT(layout.GetRect(rect).w, 0) << rect;
    }
    FakePointer pointer;
    cSpotMap& spots = layout.GetSpotMap();
    spots.EnableAll();
    // Every button takes the focus in turn and is hovered where the focus put the pointer.
    std::set<std::string> seen;
    for (size_t i = 0; i < std::size(gamebuilder::kMessageButtons); ++i) {
        spots.FocusNext();
        const char* hovered = spots.GetHovered();
        ASSERT_NE(hovered, nullptr) << i;
        seen.insert(hovered);
    }
    const std::set<std::string> all(std::begin(gamebuilder::kMessageButtons), std::end(gamebuilder::kMessageButtons));
    EXPECT_EQ(seen, all);
}
