// The music room, played through the event pump: the heard tracks of the first page, stepping
// forward and back with wrap-around, the second page, and what the player shows. Every piece the
// sound kernel plays is marked seen through the kernel, which is how the tests hear it.
#include "game/extras/kernel_room.h"

#include "room_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MusicRoom : public RoomTest {
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        // Writes the music room's layouts only the first time any test needs them; later tests
        // reuse the shared folder.
        game.Need(RoomGame::kMusic);
        // Only BGM105 and BGM111 are marked heard. Together with 100 and 112, which are offered
        // with no variable set, these are the tracks the first page offers.
        kernel.variables = {{"$BGM105", 1}, {"$BGM111", 1}};
    }

    // The pieces played so far.
    std::vector<std::string> Played() const { return kernel.seen; }

    // The single RoomGame shared by all room tests; its layouts give the spot centres that the
    // clicks aim at.
    RoomGame& game = RoomGame::Get();
};

}  // namespace

TEST_F(MusicRoom, FirstPageStartsStoppedAndOffersOnlyHeardStoryTracks)
{
    RunRoom("MUSIC", {Look([&](const cScreen& display) {
        for (int track = 100; track <= 112; ++track) {
            // Every track from 100 to 112 other than these four must be drawn in its disabled
            // look.
            const bool offered = track == 100 || track == 112 || track == 105 || track == 111;
            ExpectLook(display, game.tracks1, std::to_string(track), offered ? "enable" : "disable");
        }
        ExpectLook(display, game.music, "NEXT", "enable");
        ExpectNoSpot(display, game.music, "PREV");
    })});
    // The room opens without playing, so the kernel records no piece.
    EXPECT_TRUE(Played().empty()) << "the music is stopped";
}

TEST_F(MusicRoom, StepsGoThroughHeardTracksAndWrapAround)
{
    // Trace: 103 is disabled, so its click plays nothing, and 111 plays BGM111. Three FFs step
    // over the heard tracks to 112, wrap to 100, then reach 105. Two REWs go back to 100 and wrap
    // to 112. STOP followed by PLAY restarts 112.
    RunRoom("MUSIC", {Click(game.tracks1, "103"), Click(game.tracks1, "111"), Click(game.music, "FF"),
                      Click(game.music, "FF"), Click(game.music, "FF"), Click(game.music, "REW"),
                      Click(game.music, "REW"), Click(game.music, "STOP"), Click(game.music, "PLAY")});
    const std::vector<std::string> expected = {"BGM111", "BGM112", "BGM100", "BGM105", "BGM100", "BGM112", "BGM112"};
    EXPECT_EQ(Played(), expected) << "103 is not heard; from 111 on: 112, 100, 105 and back; then stop and play";
}

TEST_F(MusicRoom, SecondPageWrapsFromFirstToLast)
{
    // NEXT opens the second page, where tracks 1 to 20 are all offered. REW there gives the last
    // track, BGM020, and FF wraps to BGM001. Clicking 019 plays it, and two FFs give 020 and then
    // wrap to 001. PREV plays nothing.
    RunRoom("MUSIC", {Click(game.music, "NEXT"), MoveAway(),
                      Look([&](const cScreen& display) {
                          ExpectLook(display, game.music, "PREV", "enable");
                          ExpectNoSpot(display, game.music, "NEXT");
                          ExpectLook(display, game.tracks2, "001", "enable");
                      }),
                      Click(game.music, "REW"), Click(game.music, "FF"), Click(game.tracks2, "019"),
                      Click(game.music, "FF"), Click(game.music, "FF"), Click(game.music, "PREV")});
    const std::vector<std::string> expected = {"BGM020", "BGM001", "BGM019", "BGM020", "BGM001"};
    EXPECT_EQ(Played(), expected);
}

TEST_F(MusicRoom, ThePlayerShowsTheTrackPlayingAndTurnsOnlyWhilePlaying)
{
    const int32_t x = gamebuilder::kTrackTitleX;
    const int32_t y = gamebuilder::kTrackTitleY;
    std::vector<std::vector<fixtures::Colour>> titles;
    std::vector<fixtures::Colour> records;
    // Samples a 120-pixel row 14 pixels below the title origin and one point of the record, once
    // per Look.
    const auto look = [&](const cScreen& display) {
        // A row through the title's ink, and a point of the record.
        std::vector<fixtures::Colour> title;
        for (int32_t dx = 0; dx < 120; ++dx) {
            title.push_back(ScreenColour(display, x + dx, y + 14));
        }
        titles.push_back(title);
        records.push_back(ScreenColour(display, 156 + 70, 290 + 48));
    };
    const auto same = [](const std::vector<fixtures::Colour>& a, const std::vector<fixtures::Colour>& b) {
        // Compares pixel by pixel with Near, so a row counts as unchanged within one blend's
        // rounding.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), Near);
    };
    // Four looks: before play, after clicking 100, after FF moves to 105 (the next heard track),
    // and after STOP.
    RunRoom("MUSIC", {Look(look), Click(game.tracks1, "100"), MoveAway(), Look(look), Click(game.music, "FF"),
                      MoveAway(), Look(look), Click(game.music, "STOP"), MoveAway(), Look(look)});
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_FALSE(same(titles[1], titles[0])) << "the title of 100 replaces the blank";
    EXPECT_FALSE(same(titles[2], titles[1])) << "the title of 105";
    EXPECT_TRUE(same(titles[3], titles[0])) << "stopped: the blank again";
    EXPECT_FALSE(Near(records[1], records[0])) << "the record turns while playing";
    // Once stopped, the record is back at the colour it showed before play.
    EXPECT_TRUE(Near(records[3], records[0]));
}
