// A session bus that takes the connection and never answers (a hung bus daemon, or a stale
// address left in a shell), or answers the login and then nothing: the game goes on without it,
// shows its window, plays and ends on a signal as it should, on the off-screen platform and on an
// X display of its test's own, where Qt asks the bus for more. The bus is the one the variable
// names, or, with the variable unset, the socket at the default address in the runtime folder.
#include "e2e/counting_game.h"
#include "e2e/game_process.h"
#include "e2e/sample_frames.h"
#include "e2e/virtual_display.h"
#include "socket_stand_in.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct BusRun {
    const char* name;
    SocketStandIn::Answers bus;
    bool atTheDefaultAddress;  // else named by the variable
    bool x;                    // on an X display of the test's own, else on the off-screen platform
};

void PrintTo(const BusRun& run, std::ostream* out)
{
    *out << run.name;
}

class SilentSessionBus : public ::testing::TestWithParam<BusRun> {};

// The script shows a blue scene and waits; once the game waits for the player, the input script
// grabs what the window shows, and the test asks the game to end.
TEST_P(SilentSessionBus, GameGoesOnWithoutItPaintsPlaysAndEnds)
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
    gamebuilder::Game game = CountingGame("?$count = 7\n"
                                          ".img0 scene.png\n"
                                          ".fade 0\n"
                                          ".wait 100000\n");
    game.Image("img/scene.png", fixtures::Picture(800, 600, fixtures::Colour::Rgb(0x3060C0)));
    GameFolder folder(game);
    // Under the system's temporary folder, whose short path leaves room for a socket's name.
    const TempFolder runtime(std::filesystem::temp_directory_path().string());
    SocketStandIn bus(c.bus, c.atTheDefaultAddress ? runtime.Utf8("bus") : "");
    std::vector<std::string> settings = display ? display->ProgramSettings(folder) : std::vector<std::string>();
    settings.push_back("XDG_RUNTIME_DIR=" + runtime.Utf8());
    settings.push_back(c.atTheDefaultAddress ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS=" + bus.Address());
    GameProcess run(folder, "await poll 1\n+0 grab " + folder.Path("shown.png") + "\n+0 touch " + folder.Path("shown") + "\n",
                    {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "shown", "")) << run.ErrorOutput();
    const Frame shown(folder.Read("shown.png"));
    ASSERT_TRUE(shown.ok);
    // The middle of the picture: on an X display the window's picture also holds the menu bar.
    EXPECT_EQ(Share({100, 100, shown.image.GetWidth() - 200, shown.image.GetHeight() - 200},
                    [&](int32_t x, int32_t y) {
                        const uint8_t* p = shown.Pixel(x, y);
                        return p[0] == 0xC0 && p[1] == 0x60 && p[2] == 0x30;
                    }),
              1.0);
    run.Signal(SIGTERM);
    ASSERT_EQ(run.Wait(), 0) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("save/global.dat"), Count(7));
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
    ::testing::Values(BusRun{"SilentOffScreen", SocketStandIn::Answers::kNothing, false, false},
                      BusRun{"SilentOnX", SocketStandIn::Answers::kNothing, false, true},
                      BusRun{"AnsweringOnlyTheLoginOffScreen", SocketStandIn::Answers::kTheLogin, false, false},
                      BusRun{"AnsweringOnlyTheLoginOnX", SocketStandIn::Answers::kTheLogin, false, true},
                      BusRun{"SilentAtTheDefaultAddressOffScreen", SocketStandIn::Answers::kNothing, true, false},
                      BusRun{"SilentAtTheDefaultAddressOnX", SocketStandIn::Answers::kNothing, true, true}),
    [](const ::testing::TestParamInfo<BusRun>& info) { return std::string(info.param.name); });

}  // namespace
