// The end of the program held by what it waits for (a disk slow to flush, a sound server that no
// longer answers) and what comes meanwhile: an end signal, a new copy of the game.
#include "e2e/counting_game.h"
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "e2e/virtual_display.h"
#include "e2e/waiting_game.h"
#include "platform/system/program_end.h"
#include "sanitizer.h"
#include "sound_server.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The environment entries of a run on a slow disk: its first flush is held for seconds once the
// file "slow" is made in the game folder, and "slow.held" appears as the hold begins; each file the
// program puts in place is named in "renames.txt".
std::vector<std::string> SlowDiskSettings(const GameFolder& folder, int seconds)
{
    const std::string runtime = SanitizerRuntime();
    return {"LD_PRELOAD=" + (runtime.empty() ? "" : runtime + ":") + VV_SLOW_DISK_PATH,
            "VV_SLOW_DISK_MARK=" + folder.Path("slow"), "VV_SLOW_DISK_SECONDS=" + std::to_string(seconds),
            "VV_SLOW_DISK_RENAMES=" + folder.Path("renames.txt")};
}

// How many times each file of the save folder was put in place, by name.
std::map<std::string, int> SaveFilesPutInPlace(const GameFolder& folder)
{
    std::map<std::string, int> counts;
    std::ifstream renames(folder.Path("renames.txt"));
    const std::string save = folder.Path("save/");
    std::string line;
    while (std::getline(renames, line)) {
        if (line.starts_with(save)) {
            ++counts[line.substr(save.size())];
        }
    }
    return counts;
}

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

}  // namespace
