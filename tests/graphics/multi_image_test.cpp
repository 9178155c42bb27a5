/*
 * Tests of cMultiImage, which loads a layered picture and files each frame by its title as a spot,
 * a rectangle or a named image. Frame builds one-colour RGBA frames, WriteMng writes them as an
 * MNG through TestGame, and Load reads the file back. A PSD file is checked the same way, by layer
 * name. Queries go through GetRect, GetImage and the cSpotMap, with the pointer position set on a
 * FakePointer. Repeated names, absent names and failed loads are covered too.
 */
#include "graphics/multi_image.h"

#include "fake_pointer.h"
#include "foundation/test_game.h"
#include "graphics/canvas.h"
#include "tools/imagefixtures/image_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A w x h frame at (x, y) of one RGBA colour, named by title (no tEXt chunk when empty).
fixtures::MngFrame Frame(int32_t x, int32_t y, uint32_t w, uint32_t h, const std::string& title, uint8_t level = 200,
                         uint8_t alpha = 255)
{
    fixtures::MngFrame frame;
    frame.defi = true;
    frame.x = x;
    frame.y = y;
    frame.image.width = w;
    frame.image.height = h;
    // Each pixel adds four samples, the level three times and then alpha, so w x h pixels give 4 x
    // w x h samples.
    for (uint32_t i = 0; i < w * h; ++i) {
        frame.image.samples.insert(frame.image.samples.end(), {level, level, level, alpha});
    }
    if (!title.empty()) {
        frame.image.texts.push_back({"Title", title});
    }
    return frame;
}

std::string WriteMng(const std::string& file, const std::vector<fixtures::MngFrame>& frames)
{
    // Every file gets a 64 x 48 header and frame rate 0. The returned string is the name handed to
    // Load.
    return TestGame::Get().WriteLiteral(file, fixtures::EncodeMng(64, 48, 0, frames));
}

void ExpectRect(const cRect& rect, int32_t x, int32_t y, int32_t w, int32_t h, const char* name)
{
    EXPECT_EQ(rect.x, x) << name;
    EXPECT_EQ(rect.y, y) << name;
    EXPECT_EQ(rect.w, w) << name;
    EXPECT_EQ(rect.h, h) << name;
}

}  // namespace

TEST(MultiImage, FramesBecomeSpotsRectanglesAndImagesByTheirTitles)
{
    // Titles give a kind and a name split by ':' or '/'. The LABEL title and the empty title file
    // no rectangle under their names.
    const std::string name = WriteMng("layout_kinds.mng", {
        Frame(10, 20, 4, 3, "SPOT:save:mask"),
        Frame(10, 20, 4, 3, "spot/save/Enable", 77),
        Frame(5, 6, 7, 8, "RECT:TEXT"),
        Frame(1, 2, 3, 3, "image:BASE", 90),
        Frame(0, 0, 2, 2, "IMAGE"),
        Frame(0, 0, 2, 2, "Rect / NAME "),
        Frame(0, 0, 2, 2, "LABEL:junk"),
        Frame(0, 0, 2, 2, ""),
    });
    cMultiImage layout;
    ASSERT_TRUE(layout.Load(name.c_str()));

    ExpectRect(layout.GetRect("TEXT"), 5, 6, 7, 8, "TEXT");
    ExpectRect(layout.GetRect("text"), 0, 0, 0, 0, "text");  // kinds ignore case, names do not
    ExpectRect(layout.GetRect("NAME"), 0, 0, 2, 2, "NAME");  // fields are trimmed
    ExpectRect(layout.GetRect("junk"), 0, 0, 0, 0, "junk");

    // "image:BASE" keeps its position (1, 2), its width and its full title. Byte 1 holds its level
    // 90 rather than the alpha of 255.
    cImage& base = layout.GetImage("BASE");
    ASSERT_NE(base.GetPixels(), nullptr);
    EXPECT_EQ(base.GetX(), 1);
    EXPECT_EQ(base.GetY(), 2);
    EXPECT_EQ(base.GetWidth(), 3);
    EXPECT_STREQ(base.GetTitle(), "image:BASE");
    EXPECT_EQ(base.GetPixels()[1], 90);
    EXPECT_NE(layout.GetImage("").GetPixels(), nullptr);  // the bare word IMAGE names ""
    // GetImage does not return entries filed under another kind, such as the TEXT rectangle.
    EXPECT_EQ(layout.GetImage("TEXT").GetPixels(), nullptr);

    FakePointer pointer;
    cSpotMap& spots = layout.GetSpotMap();
    spots.EnableAll();
    // (11, 21) lies inside the 4 x 3 spot at (10, 20), so save is hovered. The Enable frame of the
    // same spot, level 77, supplies the look drawn below.
    pointer.x = 11;
    pointer.y = 21;
    const char* hovered = spots.GetHovered();
    ASSERT_NE(hovered, nullptr);
    EXPECT_STREQ(hovered, "save");
    cCanvas canvas;
    ASSERT_TRUE(canvas.Create(3, 64, 48));
    // The pointer moves off the spot before GetHovered and Draw run again.
    pointer.x = 0;
    spots.GetHovered();
    spots.Draw(canvas);
    // The enable look; an opaque pixel with alpha over a darker one lands one below its value.
    EXPECT_EQ(canvas.GetPixelAt(10, 20)[0], 76);
}

TEST(MultiImage, LaterFrameOfTheSameNameWins)
{
    const std::string name = WriteMng("layout_twice.mng", {
        Frame(1, 1, 1, 1, "RECT:A"),
        Frame(2, 3, 4, 5, "RECT:A"),
        Frame(0, 0, 1, 1, "IMAGE:B", 10),
        Frame(0, 0, 1, 1, "IMAGE:B", 20),
    });
    cMultiImage layout;
    ASSERT_TRUE(layout.Load(name.c_str()));
    // The later rectangle and the later image, level 20, replace the earlier ones.
    ExpectRect(layout.GetRect("A"), 2, 3, 4, 5, "A");
    EXPECT_EQ(layout.GetImage("B").GetPixels()[1], 20);
}

TEST(MultiImage, NamedImagesShareTheFramesPixels)
{
    const std::string name = WriteMng("layout_share.mng", {Frame(0, 0, 2, 2, "IMAGE:BASE", 5)});
    cMultiImage layout;
    ASSERT_TRUE(layout.Load(name.c_str()));
    // A copy taken from GetImage shares the stored image's state, so pixel and position changes
    // show through later lookups.
    cImage kept = layout.GetImage("BASE");
    kept.GetPixels()[1] = 99;
    kept.SetPosition(7, 8);
    EXPECT_EQ(layout.GetImage("BASE").GetPixels(), kept.GetPixels());
    EXPECT_EQ(layout.GetImage("BASE").GetPixels()[1], 99);
    EXPECT_EQ(layout.GetImage("BASE").GetX(), 7);
}

TEST(MultiImage, AbsentNamesShareOneEmptyImageAndOneZeroRectangle)
{
    cMultiImage layout;
    cImage& first = layout.GetImage("none");
    EXPECT_EQ(first.GetPixels(), nullptr);
    // Every absent name, null included, returns the same empty image and the same zero rectangle
    // by reference.
    EXPECT_EQ(&layout.GetImage("other"), &first);
    EXPECT_EQ(&layout.GetImage(nullptr), &first);
    EXPECT_EQ(&layout.GetRect("none"), &layout.GetRect(nullptr));
    ExpectRect(layout.GetRect("none"), 0, 0, 0, 0, "none");
}

TEST(MultiImage, FailedLoadLeavesEverythingEmpty)
{
    const std::string good = WriteMng("layout_good.mng", {
        Frame(0, 0, 4, 4, "SPOT:A:mask"),
        Frame(1, 1, 1, 1, "RECT:R"),
        Frame(0, 0, 1, 1, "IMAGE:I"),
    });
    const std::string garbage = TestGame::Get().WriteLiteral("layout_garbage.mng", "not a picture at all");
    FakePointer pointer;
    pointer.x = pointer.y = 1;
    // One path names a file that does not exist, the other a file that is not a picture. Each
    // failed load after a good one clears the rectangles, images and spots, so nothing is hovered
    // at (1, 1) even after EnableAll.
    for (const std::string& bad : {TestGame::Get().Literal("layout_missing.mng"), garbage}) {
        cMultiImage layout;
        ASSERT_TRUE(layout.Load(good.c_str()));
        layout.GetSpotMap().EnableAll();
        ASSERT_NE(layout.GetSpotMap().GetHovered(), nullptr);
        EXPECT_FALSE(layout.Load(bad.c_str())) << bad;
        ExpectRect(layout.GetRect("R"), 0, 0, 0, 0, "R");
        EXPECT_EQ(layout.GetImage("I").GetPixels(), nullptr);
        layout.GetSpotMap().EnableAll();
        EXPECT_EQ(layout.GetSpotMap().GetHovered(), nullptr);
    }
    cMultiImage layout;
    // A null name fails.
    EXPECT_FALSE(layout.Load(nullptr));
}

TEST(MultiImage, LayeredFileNamesItsFramesByLayer)
{
    fixtures::PsdFile psd;
    psd.width = 8;
    psd.height = 8;
    psd.composite.assign(3, std::string(64, '\0'));
    fixtures::PsdLayer layer;
    layer.left = 2;
    layer.top = 3;
    layer.right = 6;
    layer.bottom = 4;
    for (int16_t id : {0, 1, 2}) {
        // Channels 0, 1 and 2, each four bytes of 40, fill the 4 x 1 layer.
        layer.channels.push_back({id, std::string(4, char(40))});
    }
    layer.name = "RECT:AREA";
    psd.layers.push_back(layer);
    const std::string name = TestGame::Get().WriteLiteral("layout_layers.psd", fixtures::EncodePsd(psd));
    cMultiImage layout;
    ASSERT_TRUE(layout.Load(name.c_str()));
    // Layer bounds become x = left, y = top, width = right - left, height = bottom - top: (2, 3,
    // 4, 1).
    ExpectRect(layout.GetRect("AREA"), 2, 3, 4, 1, "AREA");
}
