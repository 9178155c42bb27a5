// A session bus that takes the connection and never answers (a hung bus daemon, or a stale
// address left in a shell), or answers the login and then nothing: the game goes on without it,
// shows its window and plays, on the off-screen platform and on an X display of its test's own,
// where Qt asks the bus for more.
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "e2e/virtual_display.h"
#include "socket_stand_in.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using state_bytes::IntNode;

struct BusRun {
    const char* name;
    SocketStandIn::Answers bus;
    bool x;  // on an X display of the test's own, else on the off-screen platform
};

void PrintTo(const BusRun& run, std::ostream* out)
{
    *out << run.name;
}

class SilentSessionBus : public ::testing::TestWithParam<BusRun> {};

// The script waits through frames of the window's loop, then leaves its mark in the global data
// and ends the run.
TEST_P(SilentSessionBus, GameGoesOnWithoutItAndPlays)
{
    const BusRun& c = GetParam();
    std::optional<VirtualDisplay> display;
    if (c.x) {
        display.emplace();
        if (display->Missing()) {
            GTEST_SKIP() << display->Problem();
        }
        ASSERT_FALSE(display->Name().empty()) << display->Problem();
    }
    gamebuilder::Game game;
    game.config.Set("UserFlags", "G1", "count");
    game.Script("_start.txt", ".wait 300\n?$count = 7\n");
    GameFolder folder(game);
    SocketStandIn bus(c.bus);
    std::vector<std::string> settings = display ? display->ProgramSettings(folder) : std::vector<std::string>();
    settings.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus.Address());
    GameProcess run(folder, {}, {}, settings);
    ASSERT_EQ(run.Wait(), 0) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("save/global.dat"), kGlobalSignature + IntNode({{"UG001", 7}}));
    const std::string told = run.ErrorOutput();
    EXPECT_NE(told.find("the session bus (" + bus.Address() + ") does not answer; the game goes on without it\n"),
              std::string::npos)
        << told;
    // Without the bus, the sound libraries start as they would without a desktop.
    EXPECT_EQ(told.find("no sound device"), std::string::npos) << told;
    EXPECT_EQ(bus.Connections(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SilentSessionBus,
    ::testing::Values(BusRun{"SilentOffScreen", SocketStandIn::Answers::kNothing, false},
                      BusRun{"SilentOnX", SocketStandIn::Answers::kNothing, true},
                      BusRun{"AnsweringOnlyTheLoginOffScreen", SocketStandIn::Answers::kTheLogin, false},
                      BusRun{"AnsweringOnlyTheLoginOnX", SocketStandIn::Answers::kTheLogin, true}),
    [](const ::testing::TestParamInfo<BusRun>& info) { return std::string(info.param.name); });

}  // namespace
