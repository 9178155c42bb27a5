// The end of the program held by what it waits for (a disk slow to flush, a sound server that no
// longer answers) and what comes meanwhile: an end signal, a new copy of the game.
#include "e2e/counting_game.h"
#include "e2e/display_to_lose.h"
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "e2e/slow_disk.h"
#include "e2e/virtual_display.h"
#include "e2e/waiting_game.h"
#include "platform/system/program_end.h"
#include "sanitizer.h"
#include "sound_server.h"
#include "stalled_output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A flush that takes longer than the end's bound is a slow disk's: the end waits for the player's
// files, and the bound counts from when they are written, so nothing is cut and nothing said.
TEST(End, WaitsForASlowFlushOfThePlayersFiles)
{
    GameFolder folder(CountingGame(kWaitingScript));
    GameProcess run(folder, WaitThenMark(folder), {}, SlowDiskSettings(folder, platform::kEndBoundSeconds + 2));
    ASSERT_TRUE(WaitForContent(folder, "waiting", "")) << run.ErrorOutput();
    folder.Write("slow", "");
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    EXPECT_TRUE(folder.Exists("slow.held"));
    ExpectWhatAQuitWrites(folder);
    EXPECT_EQ(SaveFilesPutInPlace(folder), (std::map<std::string, int>{{"global.dat", 1}, {"readed.dat", 1}}));
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("save"))) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".vv")) << "left half written: " << entry.path();
    }
    EXPECT_EQ(run.ErrorOutput(), "");
}

struct EndKind {
    const char* name;
    const char* script;
    int signal;  // sent once the game waits; 0: none
    bool close;  // the close button and "yes" once the game waits
};

void PrintTo(const EndKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class PlayersFiles : public testing::TestWithParam<EndKind> {};

// Each end writes the read-text record once; the global data, written when its value changed, is
// not written again by the end, which finds nothing changed since.
TEST_P(PlayersFiles, AreWrittenOncePerEnd)
{
    const EndKind& kind = GetParam();
    GameFolder folder(CountingGame(kind.script));
    std::string input = WaitThenMark(folder);
    if (kind.close) {
        input = CloseAnswered(folder) + input + "+0 close\n";
    }
    GameProcess run(folder, kind.signal || kind.close ? input : "", {}, SlowDiskSettings(folder, 0));
    if (kind.signal) {
        ASSERT_TRUE(WaitForContent(folder, "waiting", "")) << run.ErrorOutput();
        run.Signal(kind.signal);
    }
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    EXPECT_EQ(SaveFilesPutInPlace(folder), (std::map<std::string, int>{{"global.dat", 1}, {"readed.dat", 1}}));
}

INSTANTIATE_TEST_SUITE_P(End, PlayersFiles,
                         testing::Values(EndKind{"Terminated", kWaitingScript, SIGTERM, false},
                                         EndKind{"CloseAndYes", kWaitingScript, 0, true},
                                         EndKind{"ScriptEnds", "?$count = 1\n", 0, false}),
                         [](const testing::TestParamInfo<EndKind>& info) { return std::string(info.param.name); });

// A game whose end the sound server holds: it plays through a sound server of the test's own,
// which stops answering once the game waits.
struct HeldEnd {
    const char* name;
    bool lostDisplay;  // the end begins as the X display goes; else at a confirmed quit
    int status;
};

void PrintTo(const HeldEnd& end, std::ostream* out)
{
    *out << end.name;
}

class SignalDuringAHeldEnd : public testing::TestWithParam<HeldEnd> {};

// A SIGTERM that comes while the end is held, its files written, is part of that end: the end's
// own bound ends the program, with the end's own status, and says so.
TEST_P(SignalDuringAHeldEnd, KeepsTheEndsBoundAndStatus)
{
    const HeldEnd& end = GetParam();
    SoundServer server;
    if (server.Missing()) {
        GTEST_SKIP() << server.Problem();
    }
    ASSERT_EQ(server.Problem(), "");
    VirtualDisplay display;
    if (end.lostDisplay && display.Missing()) {
        GTEST_SKIP() << display.Problem();
    }
    GameFolder folder(CountingGame(kWaitingScript));
    std::vector<std::string> settings = server.ClientSettings();
    settings.push_back("SDL_AUDIODRIVER=pulseaudio");
    std::string input = WaitThenMark(folder);
    if (end.lostDisplay) {
        ASSERT_FALSE(display.Name().empty()) << display.Problem();
        const std::vector<std::string> shown = display.ProgramSettings(folder);
        settings.insert(settings.end(), shown.begin(), shown.end());
        // An exit() from the window system's library leaves the program's objects undestroyed:
        // their memory is no leak under the sanitizers.
        for (const std::string& setting : SanitizerChildSettings("VeskVosk")) {
            if (setting.starts_with("ASAN_OPTIONS=")) {
                settings.push_back(setting + ":detect_leaks=0");
            }
        }
    } else {
        input = CloseAnswered(folder) + input + "await file " + folder.Path("go") + "\n0 close\n";
    }
    GameProcess run(folder, input, {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "waiting", "")) << run.ErrorOutput();
    server.Pause();
    if (end.lostDisplay) {
        display.End(SIGKILL);
    } else {
        folder.Write("go", "");
    }
    ASSERT_TRUE(WaitForContent(folder, "save/readed.dat", WaitingGameRecord())) << run.ErrorOutput();
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), end.status) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("save/global.dat"), Count(1));
    EXPECT_NE(run.ErrorOutput().find(kEndCutShortLine), std::string::npos) << run.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(End, SignalDuringAHeldEnd,
                         testing::Values(HeldEnd{"ConfirmedQuit", false, 0}, HeldEnd{"LostDisplay", true, 1}),
                         [](const testing::TestParamInfo<HeldEnd>& info) { return std::string(info.param.name); });

class SecondStart : public testing::TestWithParam<const char*> {};

// A copy started while the running one ends, its end held by a slow flush of the player's files or
// by a sound server that stopped answering after them, waits for that end and then runs as the
// one copy: it counts on from what the first one wrote, and what it writes stays, as the first one
// wrote nothing after it took over.
TEST_P(SecondStart, DuringTheEndWaitsForItAndThenRuns)
{
    const bool slowFlush = std::string(GetParam()) == "SlowFlush";
    SoundServer server;
    if (!slowFlush && server.Missing()) {
        GTEST_SKIP() << server.Problem();
    }
    GameFolder folder(CountingGame("?$count = $count + 1\n"  // 0
                                   ".wait 100000\n"));        // 1
    std::vector<std::string> settings;
    if (slowFlush) {
        settings = SlowDiskSettings(folder, 2);
    } else {
        ASSERT_EQ(server.Problem(), "");
        settings = server.ClientSettings();
        settings.push_back("SDL_AUDIODRIVER=pulseaudio");
    }
    GameProcess first(folder, WaitThenMark(folder), {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "waiting", "")) << first.ErrorOutput();
    if (slowFlush) {
        folder.Write("slow", "");
    } else {
        server.Pause();
    }
    first.Signal(SIGTERM);
    if (slowFlush) {
        ASSERT_TRUE(WaitUntil([&] { return folder.Exists("slow.held"); }));
    } else {
        ASSERT_TRUE(WaitForContent(folder, "save/readed.dat", WaitingGameRecord())) << first.ErrorOutput();
    }
    // The second copy's standard error goes to a file of its own.
    const std::string secondErrors = folder.Path("second-stderr.txt");
    const int errorFd = open(secondErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(errorFd, 0);
    GameProcess second(folder, "await poll 1\nawait poll 1\n0 touch " + folder.Path("second") + "\n", {}, {},
                       errorFd);
    close(errorFd);
    auto told = [&] {
        std::ifstream in(secondErrors, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ASSERT_TRUE(WaitUntil([&] { return folder.Exists("second") || !second.IsRunning(); }));
    EXPECT_TRUE(folder.Exists("second")) << told();
    EXPECT_EQ(first.Wait(), 0) << first.ErrorOutput();
    second.Signal(SIGTERM);
    EXPECT_EQ(second.Wait(), 0) << told();
    EXPECT_EQ(told(), "");
    EXPECT_EQ(folder.Read("save/global.dat"), Count(2));
    EXPECT_EQ(folder.Read("save/readed.dat"), WaitingGameRecord());
}

INSTANTIATE_TEST_SUITE_P(End, SecondStart, testing::Values("SlowFlush", "StalledSoundServer"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// What holds an end after it began: a slow flush of the player's files, or, once they are written,
// a sound server that stopped answering.
enum class Hold { SlowFlush, StalledSoundServer };

struct DisplayLoss {
    const char* name;
    bool wayland;  // a Wayland compositor; else an X server
    int signal;    // the end begins with it; 0: a confirmed quit
    Hold hold;
};

void PrintTo(const DisplayLoss& loss, std::ostream* out)
{
    *out << loss.name;
}

class DisplayLostDuringAnEnd : public testing::TestWithParam<DisplayLoss> {};

// The X server or the Wayland compositor goes while an end is held (a logout sends SIGTERM, then
// takes the display away): the first end's status stands, and the end writes what it writes.
TEST_P(DisplayLostDuringAnEnd, KeepsTheFirstEndsStatus)
{
    const DisplayLoss& loss = GetParam();
    DisplayToLose display(loss.wayland);
    if (display.Missing()) {
        GTEST_SKIP() << display.Problem();
    }
    ASSERT_EQ(display.Problem(), "");
    std::optional<SoundServer> server;
    if (loss.hold == Hold::StalledSoundServer) {
        server.emplace();
        if (server->Missing()) {
            GTEST_SKIP() << server->Problem();
        }
        ASSERT_EQ(server->Problem(), "");
    }
    GameFolder folder(CountingGame(kWaitingScript));
    std::vector<std::string> settings = display.ProgramSettings(folder);
    const std::vector<std::string> held = server ? server->ClientSettings() : SlowDiskSettings(folder, 8);
    settings.insert(settings.end(), held.begin(), held.end());
    if (server) {
        settings.push_back("SDL_AUDIODRIVER=pulseaudio");
    }
    std::string input = WaitThenMark(folder);
    if (!loss.signal) {
        input = CloseAnswered(folder) + input + "await file " + folder.Path("go") + "\n0 close\n";
    }
    GameProcess run(folder, input, {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "waiting", "")) << run.ErrorOutput();
    if (server) {
        server->Pause();
    } else {
        folder.Write("slow", "");
    }
    if (loss.signal) {
        run.Signal(loss.signal);
    } else {
        folder.Write("go", "");
    }
    if (server) {
        ASSERT_TRUE(WaitForContent(folder, "save/readed.dat", WaitingGameRecord())) << run.ErrorOutput();
    } else {
        ASSERT_TRUE(WaitForContent(folder, "slow.held", "")) << run.ErrorOutput();
    }
    display.Lose();
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    ExpectWhatAQuitWrites(folder);
}

INSTANTIATE_TEST_SUITE_P(
    End, DisplayLostDuringAnEnd,
    testing::Values(DisplayLoss{"XDuringTheQuitsSlowFlush", false, 0, Hold::SlowFlush},
                    DisplayLoss{"WaylandDuringTheQuitsSlowFlush", true, 0, Hold::SlowFlush},
                    DisplayLoss{"XDuringTheSignalsSlowFlush", false, SIGTERM, Hold::SlowFlush},
                    DisplayLoss{"WaylandDuringTheSignalsSlowFlush", true, SIGTERM, Hold::SlowFlush},
                    DisplayLoss{"XPastTheQuitsFiles", false, 0, Hold::StalledSoundServer},
                    DisplayLoss{"WaylandPastTheQuitsFiles", true, 0, Hold::StalledSoundServer}),
    [](const testing::TestParamInfo<DisplayLoss>& info) { return std::string(info.param.name); });

struct Saying {
    const char* name;
    bool failedWrite;  // the read-text record cannot be written, which is said; else the end is held
};

void PrintTo(const Saying& saying, std::ostream* out)
{
    *out << saying.name;
}

class EndWithStandardErrorThatTakesNothing : public testing::TestWithParam<Saying> {};

// Standard error is a full pipe nobody reads: a failed write of the player's files, said there,
// holds the end no more than the bound's line does, which cuts an end held by a sound server that
// stopped answering. The game ends with the quit's status, at the bound at the latest.
TEST_P(EndWithStandardErrorThatTakesNothing, EndsAtTheBoundAtTheLatest)
{
    const Saying& saying = GetParam();
    SoundServer server;
    if (!saying.failedWrite && server.Missing()) {
        GTEST_SKIP() << server.Problem();
    }
    GameFolder folder(CountingGame(kWaitingScript));
    std::vector<std::string> settings;
    if (saying.failedWrite) {
        std::filesystem::create_directories(folder.Path("save/readed.dat"));
    } else {
        ASSERT_EQ(server.Problem(), "");
        settings = server.ClientSettings();
        settings.push_back("SDL_AUDIODRIVER=pulseaudio");
    }
    FullPipe stalled;
    ASSERT_EQ(stalled.Problem(), "");
    GameProcess run(folder, CloseAnswered(folder) + WaitThenMark(folder) + "await file " + folder.Path("go") +
                                "\n0 close\n",
                    {}, settings, stalled.Writer());
    ASSERT_TRUE(WaitForContent(folder, "waiting", ""));
    if (!saying.failedWrite) {
        server.Pause();
    }
    folder.Write("go", "");
    EXPECT_EQ(run.Wait(platform::kEndBoundSeconds + 20), 0);
    EXPECT_EQ(folder.Read("save/global.dat"), Count(1));
    if (!saying.failedWrite) {
        EXPECT_EQ(folder.Read("save/readed.dat"), WaitingGameRecord());
    }
}

INSTANTIATE_TEST_SUITE_P(End, EndWithStandardErrorThatTakesNothing,
                         testing::Values(Saying{"AFailedWrite", true}, Saying{"TheBoundsLine", false}),
                         [](const testing::TestParamInfo<Saying>& info) { return std::string(info.param.name); });

}  // namespace
