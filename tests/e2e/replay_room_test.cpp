// The replay room in the real program: a replayed scene that never waits for the player still
// answers the window's close button and the system's request to end, and the message a replayed
// scene ends with goes with the replay.
#include "e2e/game_process.h"
#include "e2e/layout_point.h"
#include "e2e/records.h"
#include "e2e/sample_frames.h"
#include "tools/gamebuilder/extras_interface.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

using state_bytes::Be32;
using state_bytes::IntNode;

// The one scene the replay room offers: the script "scene.txt", unlocked by the global "scene".
const std::string kScene = "1-scene";

// The middle of a spot of the replay room, as the input script writes a point.
std::string SpotAt(const std::string& spot)
{
    static const gamebuilder::Layout side = gamebuilder::ReplayRoomLayout(1, {kScene});
    return MiddleOf(side, "SPOT:" + spot + ":mask");
}

// Globals: scene (1), the replay room's flag for the scene, and count (2).
gamebuilder::Game ReplayGame(const std::string& start, const std::string& scene)
{
    gamebuilder::Game game;
    gamebuilder::AddStandardInterface(game);
    gamebuilder::AddExtrasInterface(game, {kScene});
    game.config.Set("UserFlags", "G1", "scene").Set("UserFlags", "G2", "count");
    // The room names its scenes without their extension.
    game.config.Add("PathMap", "script/*.txt", "script/\\1.txt").Add("PathMap", "script/*", "script/\\1.txt");
    game.Text("sys_room_replay.txt", kScene + "\n");
    game.Script("_start.txt", start);
    game.Script("scene.txt", scene);
    return game;
}

struct CloseDuringAScene {
    const char* name;
    const char* answer;  // to the close question
    int signal;          // sent once the question has been answered; 0 for none
};

class NeverWaitingScene : public testing::TestWithParam<CloseDuringAScene> {};

// The scene counts once, then loops without ever waiting for the player. The close button still
// asks its question while it runs; a yes ends the program, a no lets the scene loop on until the
// system asks the program to end. Either way the program ends as a quit does, writing the global
// data and the read-text record.
TEST_P(NeverWaitingScene, StillAnswersACloseAndTheEndOfTheSession)
{
    const CloseDuringAScene& c = GetParam();
    GameFolder folder(ReplayGame("?$scene = 1\n"              // 0
                                 ".room REPLAY\n",            // 1
                                 "?$count = $count + 1\n"     // 0
                                 "#top\n"                     // 1
                                 ".JUMP #top\n"));            // 2
    ShowTextAtOnce(folder);
    GameProcess run(folder, "boxes " + folder.Path("boxes.txt") + "\nanswer " + c.answer +
                                "\nawait poll 1\n0 click " + SpotAt(kScene) + "\n200 close\n");
    const std::string question =
        "Vesk! Vosk!\t" + std::string(reinterpret_cast<const char*>(u8"終了しますか？")) + "\n";
    ASSERT_TRUE(WaitForContent(folder, "boxes.txt", question)) << "no question while the scene runs";
    if (c.signal != 0) {
        EXPECT_TRUE(run.IsRunning()) << "declined, the scene goes on";
        run.Signal(c.signal);
    }
    EXPECT_EQ(run.Wait(), 0);
    // The scene has counted by the time of the close, unless the program stalled long enough
    // after the click for the close to be answered by the fade that leads into the scene.
    const std::string globals = folder.Read("save/global.dat");
    EXPECT_TRUE(globals == kGlobalSignature + IntNode({{"UG001", 1}, {"UG002", 1}}) ||
                globals == kGlobalSignature + IntNode({{"UG001", 1}, {"UG002", 0}}));
    // The start script's lines come last ("_START.TXT" sorts after "SCENE"); how far the scene's
    // run reached depends on when the close came.
    const std::string record = folder.Read("save/readed.dat");
    EXPECT_TRUE(record.starts_with(kReadSignature) && record.ends_with(ReadEntry("_start.txt", {{0, 1}})));
}

INSTANTIATE_TEST_SUITE_P(ReplayRoom, NeverWaitingScene,
                         testing::Values(CloseDuringAScene{"Closed", "yes", 0},
                                         CloseDuringAScene{"CloseDeclinedThenTerminated", "no", SIGTERM}),
                         [](const testing::TestParamInfo<CloseDuringAScene>& info) { return info.param.name; });

// The game asks the same choice before and after the room, where a scene ending with a message is
// replayed: with the pointer away from every button, the two frames are the same, so the message
// window holds nothing of the scene.
TEST(ReplayRoom, TheScenesLastMessageLeavesWithTheReplay)
{
    GameFolder folder(ReplayGame("?$scene = 1\n"      // 0
                                 ".SELECT\n"          // 1
                                 "はい\n"              // 2
                                 "いいえ\n"            // 3
                                 ".CASE 1\n"          // 4
                                 ".CASE 2\n"          // 5
                                 ".END\n"             // 6
                                 ".room REPLAY\n"     // 7
                                 ".SELECT\n"          // 8
                                 "はい\n"              // 9
                                 "いいえ\n",           // 10
                                 "思い出の最後の文。\n"));  // 0
    ShowTextAtOnce(folder);
    // Two choices stand in rows 26 pixels high from y = 184; the first is "はい".
    const std::string choose = "+0 click 400 197\n";
    GameProcess run(folder, "await poll 3\n"
                            "+0 move 10 10\n"
                            "+0 grab " + folder.Path("before.png") + "\n" + choose +
                            // The choice's last poll, then the room's first.
                            "await poll 1\nawait poll 1\n"
                            "0 click " + SpotAt(kScene) + "\n"
                            "await poll 2\n"
                            "+0 key Return\n"
                            "+0 click " + SpotAt("BACK") + "\n"
                            "await poll 3\n"
                            "+0 move 10 10\n"
                            "+0 grab " + folder.Path("after.png") + "\n" + choose);
    EXPECT_EQ(run.Wait(), 0);
    const Frame before(folder.Read("before.png"));
    const Frame after(folder.Read("after.png"));
    ASSERT_TRUE(before.ok && after.ok);
    EXPECT_EQ(Changed(before, after, kWholeFrame), 0.0);
}

// The lines read in a replay count as read: the program that ends after the room writes them to
// the read-text record beside those of its own script.
TEST(ReplayRoom, TheLinesOfAReplayedSceneAreRecordedAsRead)
{
    GameFolder folder(ReplayGame("?$scene = 1\n"       // 0
                                 ".room REPLAY\n",     // 1
                                 "思い出の文。\n"));     // 0
    ShowTextAtOnce(folder);
    GameProcess run(folder, "await poll 1\n"
                            "0 click " + SpotAt(kScene) + "\n"
                            "await poll 2\n"
                            "+0 key Return\n"
                            "+0 click " + SpotAt("BACK") + "\n");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("save/readed.dat"),
              kReadSignature + Be32(2) + ReadEntry("scene", {{0, 0}}) + ReadEntry("_start.txt", {{0, 1}}));
}

}  // namespace
