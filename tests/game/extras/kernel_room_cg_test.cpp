// The room loop and the CG gallery, played through the event pump: the rooms by name, the rooms
// that cannot read their files, the collection meters, the pages' buttons, the thumbnails and the
// viewer.
#include "game/extras/kernel_room.h"

#include "room_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gamebuilder::Layout;

// Gallery tests built on the room fixture. The fixture supplies RunRoom, the frame steps, kernel,
// window and the counters presentations, framesShown and stepsRun used below.
class CgRoom : public RoomTest {
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        // Asks the shared RoomGame for the gallery before each test; tests that visit other rooms
        // also call NeedAll.
        game.Need(RoomGame::kGallery);
    }

    RoomGame& game = RoomGame::Get();

    // The collection-rate script of the heroines 1 to 4 and the total.
    void WriteRates(int a, int b, int c, int d, int total = 0)
    {
        // Writes one assignment line per rate, in the order heroine 1 to 4 and then the total; the
        // meter test reads the first of them back from kernel.variables.
        game.Text("script/_total_cg.txt", "; rates\n?ミロハＣＧ回収率 = " + std::to_string(a) + "\n?ノワＣＧ回収率 = " +
                                              std::to_string(b) + "\n?ヨセラＣＧ回収率 = " + std::to_string(c) +
                                              "\n?その他ＣＧ回収率 = " + std::to_string(d) + "\n?ＣＧ回収率 = " +
                                              std::to_string(total) + "\n");
    }

    // The steps that open heroine h's first page from the CG room and leave the pointer off the
    // spots: the page is shown from the third frame on.
    std::vector<FrameSteps::Step> OpenPage(int heroine)
    {
        return {Click(game.cgRoom, std::to_string(heroine)), MoveAway()};
    }

    // The top left of a rectangle of a layout.
    static Point Corner(const Layout& layout, const std::string& rect)
    {
        // Layout rectangles are looked up under the title RECT: plus their name, and pictures
        // under IMAGE: plus theirs.
        const gamebuilder::TitledPicture& frame = FrameTitled(layout, "RECT:" + rect);
        return {frame.x, frame.y};
    }

    static fixtures::Colour ImagePixel(const Layout& layout, const std::string& image, int32_t x, int32_t y)
    {
        return FrameTitled(layout, "IMAGE:" + image).picture.At(x, y);
    }
};

}  // namespace

TEST_F(CgRoom, RoomNamesIgnoreCaseAndOthersReturnAtOnce)
{
    game.NeedAll();
    WriteRates(0, 0, 0, 0);
    // The replay and view rooms need their list files to open, so each is given a one-line list.
    game.Text("sys_room_replay.txt", "1-sc_a\n");
    game.Text("sys_room_view.txt", "MRMR st_a 0 1\n");
    struct Case {
        const char* name;
        const Layout* layout;  // null: no room
        const char* spot;      // a spot only that room has
    };
    const Case cases[] = {
        {"cg", &game.cgRoom, "REPLAY"}, {"Cg", &game.cgRoom, "REPLAY"},   {"replay", &game.replay1, "SIDE1"},
        {"MUSIC", &game.music, "PLAY"}, {"vIeW", &game.viewer, "YOSE"},   {"other", nullptr, ""},
        {"", nullptr, ""},              {"CGX", nullptr, ""},
    };
    for (const Case& c : cases) {
        if (!c.layout) {
            // An unknown name, including an empty one or CGX, must return before presenting
            // anything, so both counters stay 0.
            RunRoom(c.name, {});
            EXPECT_EQ(presentations + framesShown, 0) << c.name << ": nothing drawn";
            continue;
        }
        bool seen = false;
        RunRoom(c.name, {Look([&](const cScreen& display) {
                    // Each known room is recognised by a spot only it draws, shown in its enable
                    // look.
                    ExpectLook(display, *c.layout, c.spot, "enable");
                    seen = true;
                })});
        EXPECT_TRUE(seen) << c.name;
    }
}

TEST_F(CgRoom, ARoomThatCannotReadItsFilesLeavesTheCommand)
{
    game.NeedAll();
    WriteRates(0, 0, 0, 0);
    game.Text("sys_room_replay.txt", "1-sc_a\n");
    game.Text("sys_room_view.txt", "MRMR st_a 0 1\nMRYO st_none 0 1\n");
    struct Case {
        const char* room;
        const char* missing;  // a path map rule sending the file nowhere
    };
    const Case cases[] = {
        {"CG", "sys_room_cg.mng"},         {"CG", "script/_total_cg.txt"},     {"CG", "sys_room_cg_num2.mng"},
        {"REPLAY", "sys_room_replay_1.mng"}, {"REPLAY", "sys_room_replay.txt"}, {"VIEW", "sys_room_view.txt"},
        {"VIEW", "img/st_a0a"},            {"MUSIC", "sys_room_music_anime.mng"}, {"MUSIC", "sys_room_music_1.mng"},
    };
    for (const Case& c : cases) {
        // Only the named file is sent nowhere. The room then presents once and gives up without
        // showing a frame, unlike an unknown name, which presents nothing.
        game.UseConfig(std::string(c.missing) + " = nowhere/missing\r\n");
        RunRoom(c.room, {});
        EXPECT_EQ(framesShown, 0) << c.room << " without " << c.missing;
        EXPECT_EQ(presentations, 1) << c.room << " without " << c.missing << ": the room ran once";
    }
}

TEST_F(CgRoom, APageThatCannotBeBuiltLeavesTheCommandToo)
{
    WriteRates(50, 0, 0, 0);
    game.Text("sys_room_cg_11.txt", "$one = pa\n");
    game.UseConfig("sys_room_cg_12.txt = nowhere/missing\r\n");
    // Page 1 of heroine 1 opens from sys_room_cg_11.txt. Clicking P2 needs sys_room_cg_12.txt,
    // which is missing, so the room must end there.
    std::vector<FrameSteps::Step> steps = OpenPage(1);
    steps.push_back(Click(game.cgPage, "P2"));
    steps.push_back(Look([](const cScreen&) { ADD_FAILURE() << "a frame after the failed page"; }));
    RunRoom("CG", steps);
    // The two steps that open the page plus the P2 click; running the Look step would make a
    // fourth and fail.
    EXPECT_EQ(stepsRun, 3u);
}

TEST_F(CgRoom, MetersShowEachRateAndTheFullBarFromAHundred)
{
    // Rates 37, 100, 150 and -5 cover a partial bar, a full one, one above a hundred and a
    // negative one that draws no bar. The total of 48 is not looked at here.
    WriteRates(37, 100, 150, -5, 48);
    const Layout& layout = game.cgRoom;
    // The columns of METER1 covered at 37 percent, truncated by the integer division.
    const int32_t partial = gamebuilder::kCgBarWidth * 37 / 100;
    RunRoom("CG", {Look([&](const cScreen& display) {
                struct Row {
                    int heroine;
                    const char* bar;  // the picture filling the meter, "" for none
                    int32_t filled;   // its width
                };
                const Row rows[] = {{1, "METER1", partial}, {2, "METER2", gamebuilder::kCgBarWidth},
                                    {3, "METER2", gamebuilder::kCgBarWidth}, {4, "", 0}};
                for (const Row& row : rows) {
                    const Point g = Corner(layout, "G" + std::to_string(row.heroine));
                    // The bar lies one pixel inside the meter's frame; looked at on its middle row.
                    const int32_t y = g.y + 1 + gamebuilder::kCgBarHeight / 2;
                    // Checks the first column, the last filled and the first unfilled. Those
                    // outside the bar are skipped, such as -1 for heroine 4 and kCgBarWidth for
                    // the full bars.
                    for (int32_t x : {0, row.filled - 1, row.filled}) {
                        if (x < 0 || x >= gamebuilder::kCgBarWidth) {
                            continue;
                        }
                        const std::string shown = Describe(ScreenColour(display, g.x + 1 + x, y));
                        const bool inside = x < row.filled;
                        for (const char* bar : {"METER1", "METER2"}) {
                            const std::string look = Describe(ImagePixel(layout, bar, x, gamebuilder::kCgBarHeight / 2));
                            // The screen must match a bar picture only where that picture is the
                            // expected one and the column is filled. A wrong bar fails, and so
                            // does a bar running past its filled width. The check depends on
                            // METER1 and METER2 differing at the compared pixels.
                            EXPECT_EQ(shown == look, inside && bar == std::string(row.bar))
                                << "heroine " << row.heroine << " column " << x << " and " << bar;
                        }
                    }
                }
            })});
    EXPECT_EQ(kernel.variables["ミロハＣＧ回収率"], 37) << "the rate script ran on the room's instance";
}

TEST_F(CgRoom, PageButtonsFollowTheHeroinesPagesAndThePageShown)
{
    WriteRates(0, 0, 0, 0);
    struct Case {
        int heroine;
        const char* looks[3];  // P1 to P3: "disable", "enable" or "" (hidden)
    };
    // P1 is disabled because the first page is the one shown; P2 and P3 are enabled or absent for
    // each heroine as listed.
    const Case cases[] = {
        {1, {"disable", "enable", ""}},
        {3, {"disable", "enable", "enable"}},
        {4, {"disable", "", ""}},
        {5, {"disable", "enable", ""}},
    };
    for (const Case& c : cases) {
        // Every heroine gets a first-page list so that her page can be built.
        game.Text("sys_room_cg_" + std::to_string(c.heroine) + "1.txt", "$one = pa\n");
        std::vector<FrameSteps::Step> steps = OpenPage(c.heroine);
        bool looked = false;
        steps.push_back(Look([&](const cScreen& display) {
            looked = true;
            for (int k = 0; k < 3; ++k) {
                const std::string page = "P" + std::to_string(k + 1);
                if (*c.looks[k]) {
                    ExpectLook(display, game.cgPage, page, c.looks[k]);
                } else {
                    ExpectNoSpot(display, game.cgPage, page);
                }
            }
            for (int h = 1; h <= 5; ++h) {
                // All five heroine buttons stay on the page, with the open heroine's button
                // disabled.
                ExpectLook(display, game.cgPage, std::to_string(h), h == c.heroine ? "disable" : "enable");
            }
        }));
        RunRoom("CG", steps);
        EXPECT_TRUE(looked) << "heroine " << c.heroine;
    }
}

TEST_F(CgRoom, ThumbnailsShowTheirCountOnlyOverSeveralPictures)
{
    WriteRates(50, 0, 0, 0);
    // Only $locked is 0, and on heroine 1's page its thumbnail shows the locked picture.
    kernel.variables = {{"$one", 5}, {"$three", 2}, {"$locked", 0}, {"$flagged", 1}};
    game.Text("sys_room_cg_11.txt",
              "$one = pa\n$three = pa pb pc\n$locked = pa pb\nno equals sign here\n$flagged = pa pb\n");
    game.Text("sys_room_cg_51.txt", "$locked = pa pb\n$one = pa pb\n");
    struct Case {
        int heroine;
        int slot;
        const char* shown;  // the thumbnail's file, "blank", or "" for the page's own picture
        bool count;
    };
    // Slots follow the list lines in order. The line without an equals sign still takes slot 3,
    // which shows the page's own picture, and slot 5 has no line. On heroine 1's page a count
    // appears on the thumbnails of two or three pictures. Heroine 5's page shows $locked, and its
    // two-picture $one without a count.
    const Case cases[] = {
        {1, 0, "one", false},     {1, 1, "three", true}, {1, 2, "blank", false}, {1, 3, "", false},
        {1, 4, "flagged", true},  {1, 5, "", false},     {5, 0, "locked", false}, {5, 1, "one", false},
    };
    for (int heroine : {1, 5}) {
        std::vector<FrameSteps::Step> steps = OpenPage(heroine);
        steps.push_back(Look([&](const cScreen& display) {
            for (const Case& c : cases) {
                if (c.heroine != heroine) {
                    continue;
                }
                const Point corner = Corner(game.cgPage, "0" + std::to_string(c.slot));
                const std::string what = "heroine " + std::to_string(heroine) + " slot " + std::to_string(c.slot);
                const std::string name = c.shown;
                // The expected colour at (10, 10) inside the slot comes from one of three sources.
                // An empty slot shows the page's BASE picture and a locked slot the locked
                // thumbnail's pixel. Any other slot shows the colour RoomGame gives the named
                // thumbnail.
                const fixtures::Colour expected =
                    name.empty()   ? ImagePixel(game.cgPage, "BASE", corner.x + 10, corner.y + 10)
                    : name == "blank" ? gamebuilder::LockedThumbnail().At(10, 10)
                                      : RoomGame::ThumbnailColour(name);
                const fixtures::Colour shown = ScreenColour(display, corner.x + 10, corner.y + 10);
                EXPECT_TRUE(Near(shown, expected)) << what << ": " << Describe(shown) << " for " << Describe(expected);
                // The count's digits stand at (60, 82) of the thumbnail, two cells of 16 x 26.
                bool ink = false;
                for (int32_t y = 82; y < 108; ++y) {
                    for (int32_t x = 60; x < 92; ++x) {
                        // Any pixel in the count's cells that differs from the thumbnail's own
                        // colour counts as ink.
                        ink |= !Near(ScreenColour(display, corner.x + x, corner.y + y), shown);
                    }
                }
                // Empty and locked slots are checked only for colour, not for a count.
                if (!name.empty() && name != "blank") {
                    EXPECT_EQ(ink, c.count) << what;
                }
            }
        }));
        RunRoom("CG", steps);
    }
}

TEST_F(CgRoom, ViewerShowsOnlyThePicturesWhoseFlagsAreSetInListOrder)
{
    WriteRates(50, 0, 0, 0);
    game.Text("sys_room_cg_11.txt", "$three = pa pb pc\n");
    struct Case {
        int pa, pb, pc;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {1, 0, 1, {"pa", "pc"}},
        {0, 1, 0, {"pb"}},
        {0, 0, 0, {}},
    };
    // A point 20 pixels inside slot 00's corner, where the $three thumbnail lies.
    const Point thumbnail = {Corner(game.cgPage, "00").x + 20, Corner(game.cgPage, "00").y + 20};
    for (const Case& c : cases) {
        // $three makes the thumbnail available. pa, pb and pc are the flags of its pictures,
        // listed in that order in the page file.
        kernel.variables = {{"$three", 1}, {"$pa", c.pa}, {"$pb", c.pb}, {"$pc", c.pc}};
        std::vector<std::string> seen;
        const auto record = [&](const cScreen& display) {
            const fixtures::Colour colour = ScreenColour(display, 400, 300);
            for (const char* picture : {"pa", "pb", "pc"}) {
                if (Near(colour, RoomGame::PictureColour(picture))) {
                    seen.push_back(picture);
                }
            }
        };
        std::vector<FrameSteps::Step> steps = OpenPage(1);
        steps.push_back(ClickAt(thumbnail.x, thumbnail.y));
        // Every frame looks and clicks on to the next picture; the viewer then returns to the page.
        for (int i = 0; i < 4; ++i) {
            // Four such steps cover the longest case of three pictures and one click more.
            steps.push_back([&] {
                record(cScreen::Instance());
                EXPECT_TRUE(platform::SendScriptClick(window, 5, 5, 0));
                return true;
            });
        }
        RunRoom("CG", steps);
        // Pictures are seen in list order and only when flagged; with no flag set, nothing is
        // recorded.
        EXPECT_EQ(seen, c.shown);
    }
}
