// The replay room, played through the event pump: the two sides, replayed scenes on the room
// script instance, the scene names it replays under other names, the opening movie and a scene
// that cannot start.
#include "game/extras/kernel_room.h"

#include "game/kernel/kernel_system.h"
#include "game/script/script.h"
#include "room_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ReplayRoom : public RoomTest {
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        // Writes the replay room's layouts and scene scripts once; the replay list text is
        // rewritten for every test.
        game.Need(RoomGame::kReplay);
        game.Text("sys_room_replay.txt", "1-sc_a\n2-sc_b\n3-OP\n4-missing\n5-_0931ZdH_B\n6-_1051ZeH_A\n7-_0931ZdH_A\n");
        // sc_b's variable is 0, so 2-sc_b is locked, while every other spot's scene is unlocked;
        // replayed counts the finished runs of sc_a's script.
        kernel.variables = {{"$sc_a", 1}, {"$sc_b", 0}, {"$OP", 1}, {"$missing", 1}, {"$_0931ZdH_B", 1},
                            {"$_1051ZeH_A", 1}, {"$_0931ZdH_A", 1}, {"replayed", 0}};
    }

    RoomGame& game = RoomGame::Get();
};

}  // namespace

TEST_F(ReplayRoom, TheFirstSideHidesLockedScenesAndTheSecondDisablesThem)
{
    RunRoom("REPLAY", {Look([&](const cScreen& display) {
                           ExpectLook(display, game.replay1, "1-sc_a", "enable");
                           ExpectNoSpot(display, game.replay1, "2-sc_b");
                       }),
                       Click(game.replay1, "SIDE2"), MoveAway(),
                       Look([&](const cScreen& display) {
                           ExpectLook(display, game.replay0, "1-sc_a", "enable");
                           ExpectLook(display, game.replay0, "2-sc_b", "disable");
                       }),
                       Click(game.replay0, "SIDE1"), MoveAway(),
                       Look([&](const cScreen& display) { ExpectNoSpot(display, game.replay1, "2-sc_b"); })});
    // Seven steps: the first side hides the locked 2-sc_b, SIDE2 shows it disabled, and SIDE1
    // hides it again. The count shows that every step ran before the room left.
    EXPECT_EQ(stepsRun, 7u);
}

TEST_F(ReplayRoom, ASceneReplaysOnTheRoomsScriptAndTheRoomComesBack)
{
    // Stops the main script first, so the final Step shows that the replay did not start it again.
    cScript::Instance()->Stop();
    // Await holds the step list until the room's spot is drawn again after the scene, so the
    // second click lands on the room rather than on the scene.
    RunRoom("REPLAY", {Click(game.replay1, "1-sc_a"), MoveAway(), Await(game.replay1, "1-sc_a", "enable"),
                       Click(game.replay1, "1-sc_a"), MoveAway(), Await(game.replay1, "1-sc_a", "enable")});
    EXPECT_EQ(kernel.variables["replayed"], 2) << "the scene ran to its end twice";
    // sc_a's .chapter line reaches the kernel as a call, yet the chapter title is empty once the
    // room is done.
    EXPECT_NE(std::find(kernel.calls.begin(), kernel.calls.end(), "chapter 思い出"), kernel.calls.end());
    EXPECT_EQ(cKernelSystem::Instance()->GetChapter(), "") << "replays keep the chapter title clear";
    EXPECT_FALSE(cScript::Instance()->Step()) << "the main script was not started";
}

TEST_F(ReplayRoom, SceneNamesPlayTheirScenesAndMarkTheirEarlierScenes)
{
    struct Case {
        const char* spot;
        const char* variable;  // set by the scene played
        const char* seen;      // marked before it, "" for none
    };
    // Whether a scene name is among the kernel's seen marks.
    const auto marked = [&](const char* scene) {
        return std::find(kernel.seen.begin(), kernel.seen.end(), scene) != kernel.seen.end();
    };
    // Each spot plays the script named by the part between the leading underscore and the suffix
    // (0931ZdH or 1051ZeH). Only 5-_0931ZdH_B marks 0511ZdH first, and no case marks 0631DeH.
    const Case cases[] = {
        {"5-_0931ZdH_B", "scene0931", "0511ZdH"},
        {"6-_1051ZeH_A", "scene1051", ""},
        {"7-_0931ZdH_A", "scene0931", ""},
    };
    for (const Case& c : cases) {
        // Clearing the variable and the marks makes each case's checks see only its own run.
        kernel.variables.erase(c.variable);
        kernel.seen.clear();
        RunRoom("REPLAY", {Click(game.replay1, c.spot), MoveAway(), Await(game.replay1, c.spot, "enable")});
        EXPECT_EQ(kernel.variables[c.variable], 1) << c.spot;
        for (const char* earlier : {"0511ZdH", "0631DeH"}) {
            EXPECT_EQ(marked(earlier), std::string(earlier) == c.seen) << c.spot << " and " << earlier;
        }
    }
}

TEST_F(ReplayRoom, TheOpeningPlaysItsMovieInsteadOfAScript)
{
    RunRoom("REPLAY", {Click(game.replay1, "3-OP"), MoveAway(), Await(game.replay1, "3-OP", "enable")});
    // OP.txt would set op_script, so its absence shows the movie played instead of a script, and
    // the three steps show that the room resumed afterwards.
    EXPECT_EQ(kernel.variables.count("op_script"), 0u) << "no script named OP ran";
    EXPECT_EQ(stepsRun, 3u) << "the room went on after the movie";
}

TEST_F(ReplayRoom, ASceneThatCannotStartEndsTheCommand)
{
    RunRoom("REPLAY", {Click(game.replay1, "4-missing"),
                       Look([](const cScreen&) { ADD_FAILURE() << "a frame after the scene could not start"; })});
    // Only the click ran: the room left before presenting another frame, so the failing Look never
    // fired.
    EXPECT_EQ(stepsRun, 1u);
}

TEST_F(ReplayRoom, CgButtonOpensTheGallery)
{
    game.Need(RoomGame::kGallery);
    // The gallery needs its own layouts and a total CG text. CG opens it, and its REPLAY spot
    // brings back the first side, for six steps in all.
    game.Text("script/_total_cg.txt", "?ミロハＣＧ回収率 = 10\n");
    RunRoom("REPLAY", {Click(game.replay1, "CG"), MoveAway(),
                       Look([&](const cScreen& display) { ExpectLook(display, game.cgRoom, "REPLAY", "enable"); }),
                       Click(game.cgRoom, "REPLAY"), MoveAway(),
                       Look([&](const cScreen& display) { ExpectLook(display, game.replay1, "SIDE1", "enable"); })});
    EXPECT_EQ(stepsRun, 6u);
}
