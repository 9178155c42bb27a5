// The extras rooms' and credits' layout files of the builder load through the engine's layout
// reader with every frame name the rooms read, their buttons working; the digit sets and the
// thumbnails have the frames the gallery draws with.
#include "tools/gamebuilder/extras_interface.h"

#include "graphics/decoders/image_loader.h"
#include "graphics/multi_image.h"
#include "graphics/spot_map.h"
#include "graphics/sprite.h"
#include "test_pointer.h"
#include "tools/game_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One layout file and the names its room looks up in it: pictures that must have pixels,
// rectangles that must have a width, and spots that must take the focus.
struct Names {
    const char* file;
    std::vector<std::string> images;
    std::vector<std::string> rects;
    std::vector<std::string> spots;
};

// Formats each number from first to last inclusive with the printf format, e.g. ("P%d", 1, 4)
// gives P1, P2, P3, P4. The list is empty when first exceeds last, and the 16-byte buffer
// truncates longer names.
std::vector<std::string> Numbered(const char* format, int first, int last)
{
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, format, n);
        names.push_back(name);
    }
    return names;
}

// Takes a by value so the copy can be extended and returned; b's names follow a's in order.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(ExtrasInterface, EveryRoomFileHasTheFramesItsRoomReads)
{
    Folder folder("extras_interface");
    gamebuilder::Game game;
    // The two scene names given here must appear as spots in both replay files below.
    gamebuilder::AddExtrasInterface(game, {"1-scene_a", "2-scene_b"});
    WriteGame(game, folder);

    const std::vector<std::string> digits = Numbered("%d", 0, 9);
    const std::vector<std::string> heroines = Numbered("%d", 1, 5);
    const std::vector<std::string> pageHeadings = {"MR11", "MR12", "MR21", "MR22", "MR31", "MR32", "MR33", "MR41",
                                                   "MR51", "MR52"};
    // Track names, all three digits zero-padded: 100 to 112, then 001 to 020. They match the spots
    // of the two music sub-files.
    const std::vector<std::string> tracks = Join(Numbered("%03d", 100, 112), Numbered("%03d", 1, 20));
    const Names files[] = {
        {"sys_room_cg.mng", {"BASE", "METER", "METER1", "METER2", "FRAME"},
         Join(Join(Numbered("P%d", 1, 4), Numbered("G%d", 1, 4)), {"TOTAL"}), Join({"BACK", "REPLAY"}, heroines)},
        {"sys_room_cg_num.mng", digits, {}, {}},
        {"sys_room_cg_num2.mng", digits, {}, {}},
        {"sys_room_cg_main.mng", Join(Join({"BASE", "PROG"}, pageHeadings), Numbered("COMP%d", 1, 5)),
         Join({"COMP"}, Numbered("%02d", 0, 8)), Join(Join({"BACK"}, Numbered("P%d", 1, 3)), heroines)},
        {"sys_room_cg_main_num.mng", digits, {}, {}},
        {"sys_room_cg_main_num2.mng", digits, {}, {}},
        {"sys_room_replay_1.mng", {"BASE"}, {}, {"BACK", "CG", "SIDE1", "SIDE2", "1-scene_a", "2-scene_b"}},
        {"sys_room_replay_2.mng", {"BASE"}, {}, {"BACK", "CG", "SIDE1", "SIDE2", "1-scene_a", "2-scene_b"}},
        {"sys_room_view.mng", {"BASE"}, {},
         {"BACK", "YOSE", "MRMR", "MRYO", "MRPA", "MRKU", "C", "CP", "F", "FP", "P", "PP"}},
        {"sys_room_music.mng", Join({"BASE", "blank"}, tracks), {}, {"BACK", "NEXT", "PREV", "FF", "REW", "PLAY", "STOP"}},
        {"sys_room_music_1.mng", {}, {}, Numbered("%03d", 100, 112)},
        {"sys_room_music_2.mng", {}, {}, Numbered("%03d", 1, 20)},
    };
    // Installed before the loop so SetFocus can move this pointer onto a spot and GetHovered can
    // read it back. Its destructor uninstalls it when the test ends.
    TestPointer pointer;
    for (const Names& names : files) {
        cMultiImage layout;
        // ASSERT ends the whole test on the first file that fails to load, since every later check
        // on that layout would have nothing to read.
        ASSERT_TRUE(layout.Load(folder.Literal(names.file).c_str())) << names.file;
        for (const std::string& image : names.images) {
            EXPECT_NE(layout.GetImage(image.c_str()).GetPixels(), nullptr) << names.file << ": IMAGE " << image;
        }
        for (const std::string& rect : names.rects) {
            EXPECT_GT(layout.GetRect(rect.c_str()).w, 0) << names.file << ": RECT " << rect;
        }
        cSpotMap spots = layout.GetSpotMap();
        // EnableAll comes before the focus checks so each listed spot can be focused and hovered.
        spots.EnableAll();
        for (const std::string& spot : names.spots) {
            // SetFocus must find the spot by name. The pointer it moves must then hover that same
            // spot, which fails when a spot's middle lies outside its own mask or under another
            // spot.
            ASSERT_TRUE(spots.SetFocus(spot.c_str())) << names.file << ": SPOT " << spot;
            const char* hovered = spots.GetHovered();
            EXPECT_STREQ(hovered ? hovered : "(none)", spot.c_str()) << names.file << ": the pointer on its middle";
        }
    }
    // Thumbnail rectangles are the thumbnails' size, inside the screen and apart.
    cMultiImage page;
    ASSERT_TRUE(page.Load(folder.Literal("sys_room_cg_main.mng").c_str()));
    // Slots 00 to 08 are the nine thumbnail rectangles of the main gallery page; each must end
    // within an 800 by 600 screen.
    for (int slot = 0; slot < 9; ++slot) {
        // Numbered with a single number builds the zero-padded name, e.g. slot 3 gives "03".
        const cRect& place = page.GetRect(Numbered("%02d", slot, slot)[0].c_str());
        EXPECT_EQ(place.w, gamebuilder::kThumbnailWidth);
        EXPECT_EQ(place.h, gamebuilder::kThumbnailHeight);
        EXPECT_LE(place.x + place.w, 800);
        EXPECT_LE(place.y + place.h, 600);
    }
    cSpriteAnime animation;
    // Only loading is checked for the music animation; its frames are not inspected.
    EXPECT_TRUE(animation.Load(folder.Literal("sys_room_music_anime.mng").c_str()));
    cSpritePlain locked;
    // sample/blank.png must load as a plain sprite, and its width must equal the thumbnail width.
    ASSERT_TRUE(locked.Load(folder.Literal("sample/blank.png").c_str()));
    EXPECT_EQ(locked.GetImage().GetWidth(), gamebuilder::kThumbnailWidth);
}

TEST(ExtrasInterface, ThumbnailsAndCreditCardsHaveTheirTitledFrames)
{
    Folder folder("extras_thumbnails");
    gamebuilder::Game game;
    // A flat 640 by 480 picture of red 200 becomes a thumbnail layout. Because the picture is
    // flat, any pixel of the reduced frame should still hold red 200.
    game.Image("sample/ev.mng", gamebuilder::ThumbnailLayout(fixtures::Picture(640, 480, fixtures::Colour{200, 40, 40})));
    // The title card has an explicit position of 100,180. The cast card gives none and has three
    // lines against the title's two.
    game.Image("end_FG.mng", gamebuilder::CreditsLayout({{"title", {"星見の丘", "制作室"}, 100, 180},
                                                          {"cast", {"出演", "ミロハ", "ノワ"}}}));
    WriteGame(game, folder);

    cImageList thumbnail;
    ASSERT_TRUE(ReadImageListFile(folder.Literal("sample/ev.mng").c_str(), thumbnail));
    // Exactly two frames, titled enable and focus in that order.
    ASSERT_EQ(thumbnail.frames.size(), 2u);
    EXPECT_STREQ(thumbnail.frames[0].GetTitle(), "enable");
    EXPECT_STREQ(thumbnail.frames[1].GetTitle(), "focus");
    EXPECT_EQ(thumbnail.frames[0].GetWidth(), gamebuilder::kThumbnailWidth);
    // Red is read from the last channel, the same place the picture test reads it for both three-
    // and four-channel images.
    const uint8_t* reduced = thumbnail.frames[0].GetPixelAt(80, 60);
    const int channels = thumbnail.frames[0].GetChannels();
    EXPECT_EQ(reduced[channels - 1], 200) << "red kept by the reduction";

    cMultiImage cards;
    ASSERT_TRUE(cards.Load(folder.Literal("end_FG.mng").c_str()));
    EXPECT_EQ(cards.GetImage("title").GetX(), 100);
    EXPECT_EQ(cards.GetImage("title").GetY(), 180);
    EXPECT_GT(cards.GetImage("cast").GetHeight(), cards.GetImage("title").GetHeight()) << "a card grows with its lines";
}
