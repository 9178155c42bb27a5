// The program on a Wayland compositor, where Qt takes its Wayland platform on GNOME's and KDE's
// default sessions.
#include "e2e/counting_game.h"
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "wayland_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using state_bytes::Be32;

// The game starts on a headless compositor and shows its first message; the close question
// answered yes ends the run with what a quit writes. (No window has the keyboard on a compositor
// without input devices, so the player's keys do not count there.)
TEST(Wayland, TheGameStartsAndQuitsOnAHeadlessCompositor)
{
    WaylandDisplay compositor;
    if (compositor.Missing()) {
        GTEST_SKIP() << compositor.Problem();
    }
    ASSERT_EQ(compositor.Problem(), "");
    GameFolder folder(CountingGame("?$count = 1\n"       // 0
                                   "最初の文章。\n"));   // 1
    GameProcess run(folder, "boxes " + folder.Path("boxes.txt") + "\nanswer yes\nawait poll 2\n0 close\n", {},
                    compositor.ProgramSettings());
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("boxes.txt"), kQuitQuestionLine);
    EXPECT_EQ(folder.Read("save/global.dat"), Count(1));
    EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 1}}));
}

}  // namespace
