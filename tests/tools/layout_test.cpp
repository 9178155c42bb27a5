// Layout files and animations as the engine's image decoders read them: titles, positions,
// sizes, the parts of a button, and the animation flags.
#include "tools/gamebuilder/layout.h"

#include "foundation/stream.h"
#include "graphics/decoders/image_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::Colour;
using fixtures::Picture;
using gamebuilder::Layout;

// Takes the bytes by value so the stream can be built over their writable buffer. It uses
// EXPECT_TRUE because Google Test's fatal assertions only compile in functions returning void, so
// after a failed read the list still comes back and the caller's size assertion stops the test.
cImageList Decode(std::string bytes)
{
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cImageList list;
    EXPECT_TRUE(ReadImageList(stream, list));
    return list;
}

// Keeps the decoding order, so a single comparison checks both the titles and the order in which
// the builder wrote the frames.
std::vector<std::string> Titles(const cImageList& list)
{
    std::vector<std::string> titles;
    for (const cImage& frame : list.frames) {
        titles.push_back(frame.GetTitle());
    }
    return titles;
}

TEST(Layout, FramesKeepTheirTitlesPlacesAndSizesInOrder)
{
    Layout layout;
    // Each call adds one frame and returns the layout for chaining. Image, Rect and Spot put their
    // kind before the title, and Spot also joins key and part. Frame keeps its title as given,
    // which is why the last expected title has no prefix.
    layout.Image("BASE", 10, 400, Picture(300, 80, Colour{0, 0, 80}))
        .Rect("TEXT", 30, 420, 260, 50)
        .Spot("はい", "mask", 40, 480, Picture(20, 10, Colour{255, 255, 255}))
        .Frame("SPOT/save/focus", 5, 6, Picture(2, 2, Colour{1, 1, 1}));
    const cImageList list = Decode(layout.Mng());
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"IMAGE:BASE", "RECT:TEXT", "SPOT:はい:mask", "SPOT/save/focus"}));
    ASSERT_EQ(list.frames.size(), 4u);
    const cImage& rect = list.frames[1];
    EXPECT_EQ(rect.GetX(), 30);
    EXPECT_EQ(rect.GetY(), 420);
    EXPECT_EQ(rect.GetWidth(), 260);
    EXPECT_EQ(rect.GetHeight(), 50);
    // (100, 20) lies inside the 260 by 50 rectangle, so a zero first byte shows the area is left
    // empty rather than filled.
    EXPECT_EQ(rect.GetPixelAt(100, 20)[0], 0) << "a rectangle is transparent";
    // The base picture has no translucent pixel, so it decodes with three channels instead of
    // four.
    EXPECT_EQ(list.frames[0].GetChannels(), 3) << "an opaque picture";
    EXPECT_EQ(list.frames[3].GetX(), 5);
}

TEST(Layout, ButtonHasAMaskFourLooksAndAHelpLabelAbove)
{
    Layout layout;
    layout.Button("OK", 100, 200, 60, 24, "OK", "決定");
    const cImageList list = Decode(layout.Mng());
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"SPOT:OK:mask", "SPOT:OK:enable", "SPOT:OK:focus",
                                                      "SPOT:OK:active", "SPOT:OK:disable", "SPOT:OK:label"}));
    ASSERT_EQ(list.frames.size(), 6u);
    // Only the first five frames share the button's place and width; the label at index 5 has its
    // own place, checked below.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(list.frames[i].GetX(), 100) << i;
        EXPECT_EQ(list.frames[i].GetY(), 200) << i;
        EXPECT_EQ(list.frames[i].GetWidth(), 60) << i;
    }
    const cImage& mask = list.frames[0];
    ASSERT_EQ(mask.GetChannels(), 4);
    // (30, 12) is the middle of the 60 by 24 button: 60 / 2 = 30 and 24 / 2 = 12.
    EXPECT_EQ(mask.GetPixelAt(30, 12)[0], 255) << "hit inside";
    EXPECT_EQ(mask.GetPixelAt(0, 0)[0], 0) << "missed at the rounded corner";
    const cImage& label = list.frames[5];
    // The button's top is at y 200, so a label ending at 198 leaves a two pixel gap.
    EXPECT_EQ(label.GetY() + label.GetHeight(), 198) << "just above the button";
    // The button's centre is 100 + 60 / 2 = 130; the tolerance of one allows for an odd label
    // width whose half rounds down.
    EXPECT_NEAR(label.GetX() + label.GetWidth() / 2, 130, 1) << "centred over it";
    EXPECT_NE(std::string(reinterpret_cast<const char*>(list.frames[1].GetPixels()), list.frames[1].GetByteSize()),
              std::string(reinterpret_cast<const char*>(list.frames[2].GetPixels()), list.frames[2].GetByteSize()))
        << "focus differs from enable";
}

TEST(Layout, ButtonWithoutHelpHasNoLabel)
{
    Layout layout;
    layout.Button("X", 0, 30, 40, 20, "X");
    // Frames() gives the builder's own list, so the count is checked without encoding or decoding
    // anything.
    EXPECT_EQ(layout.Frames().size(), 5u);
    EXPECT_EQ(layout.Frames().back().title, "SPOT:X:disable");
}

TEST(Layout, LayeredFormNamesEachLayerByItsTitle)
{
    Layout layout;
    layout.Image("BASE", 0, 0, Picture(8, 4, Colour{9, 9, 9})).Rect("TEXT", 2, 1, 3, 2);
    // Psd takes the canvas size, here that of the 8 by 4 base; the layered form must give the same
    // titles and places as the MNG form.
    const cImageList list = Decode(layout.Psd(8, 4));
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"IMAGE:BASE", "RECT:TEXT"}));
    ASSERT_EQ(list.frames.size(), 2u);
    EXPECT_EQ(list.frames[1].GetX(), 2);
    EXPECT_EQ(list.frames[1].GetWidth(), 3);
}

TEST(Animation, RateAndTerminationFlagsReachTheFrameList)
{
    struct Case {
        bool loop;
        bool pingpong;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        gamebuilder::Animation animation{.fps = 12, .loop = c.loop, .pingpong = c.pingpong};
        animation.Add(Picture(4, 4, Colour{255, 0, 0})).Add(Picture(4, 4, Colour{0, 255, 0}), 3, 5, "250");
        const cImageList list = Decode(animation.Mng());
        EXPECT_EQ(list.fps, 12);
        EXPECT_EQ(list.loop, c.loop ? 1 : 0);
        EXPECT_EQ(list.pingpong, c.pingpong ? 1 : 0);
        ASSERT_EQ(list.frames.size(), 2u);
        EXPECT_EQ(list.frames[1].GetX(), 3);
        EXPECT_EQ(list.frames[1].GetY(), 5);
        EXPECT_STREQ(list.frames[1].GetTitle(), "250");
        // The first frame, added without a place, stays at 0 while the second sits at (3, 5), so a
        // place is never carried from one frame to the next.
        EXPECT_EQ(list.frames[0].GetX(), 0) << "each frame has its own place";
    }
}

}  // namespace
