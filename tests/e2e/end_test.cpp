// The end of the program held by what it waits for (a disk slow to flush, a sound server that no
// longer answers) and what comes meanwhile: an end signal, a new copy of the game.
#include "e2e/counting_game.h"
#include "e2e/display_to_lose.h"
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "e2e/slow_disk.h"
#include "e2e/virtual_display.h"
#include "e2e/waiting_game.h"
#include "platform/system/end_signals.h"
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
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// How long a slow flush of a global value holds the main thread in the middle of the game.
constexpr int kHeldWriteSeconds = 3;

// The environment entries of a run through a sound server of the test's own.
std::vector<std::string> PlayedThrough(const SoundServer& server)
{
    std::vector<std::string> settings = server.ClientSettings();
    settings.push_back("SDL_AUDIODRIVER=pulseaudio");
    return settings;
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
    std::vector<std::string> settings = PlayedThrough(server);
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

// A copy of the game started while the first one ends, its standard error in a file of its own.
// It touches "second" in the game folder once it waits in the first frame loop of its script, of
// the kind given (the game's mode number): then it runs as the one copy, and has run its script up
// to there.
class SecondCopy {
public:
    SecondCopy(const GameFolder& folder, int waitKind) : folder(folder), errors(folder.Path("second-stderr.txt"))
    {
        const int errorFd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(errorFd, 0);
        const std::string await = "await poll " + std::to_string(waitKind) + "\n";
        process = std::make_unique<GameProcess>(folder, await + await + "0 touch " + folder.Path("second") + "\n",
                                                std::vector<std::string>{}, std::vector<std::string>{}, errorFd);
        close(errorFd);
    }

    // It comes to run as the one copy, while the first one's end is still held when asked, and
    // says nothing; the first one ends well, and so does this one as a logout ends it, leaving the
    // game's count at the value given.
    void ExpectToTakeOverFrom(GameProcess& first, int32_t count, bool whileFirstIsHeld = false)
    {
        const bool runs = WaitUntil([&] { return folder.Exists("second") || !process->IsRunning(); }) &&
                          folder.Exists("second");
        EXPECT_TRUE(runs) << Told();
        if (whileFirstIsHeld) {
            EXPECT_TRUE(first.IsRunning()) << "the second copy waited for the first one's end";
        }
        EXPECT_EQ(first.Wait(), 0) << first.ErrorOutput();
        process->Signal(SIGTERM);
        EXPECT_EQ(process->Wait(), 0) << Told();
        EXPECT_EQ(Told(), "");
        EXPECT_EQ(folder.Read("save/global.dat"), Count(count));
    }

private:
    std::string Told() const
    {
        std::ifstream in(errors, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    const GameFolder& folder;
    const std::string errors;
    std::unique_ptr<GameProcess> process;
};

// How the first copy's end begins, and what holds it while the second copy starts.
struct HeldFirstEnd {
    const char* name;
    bool quit;        // the close button and "yes"; else SIGTERM
    bool slowFlush;   // the end's first flush, of the player's files, is slow; else the sound
                      // server stops answering once the files are written
};

void PrintTo(const HeldFirstEnd& end, std::ostream* out)
{
    *out << end.name;
}

class SecondStart : public testing::TestWithParam<HeldFirstEnd> {};

// A copy started while the running one ends, its end held by a slow flush of the player's files or
// by a sound server that stopped answering after them, waits for that end and then runs as the
// one copy: it counts on from what the first one wrote, and what it writes stays, as the first one
// wrote nothing after it took over. The end says so from its start, a signal's or a quit's.
TEST_P(SecondStart, DuringTheEndWaitsForItAndThenRuns)
{
    const HeldFirstEnd& end = GetParam();
    SoundServer server;
    if (!end.slowFlush && server.Missing()) {
        GTEST_SKIP() << server.Problem();
    }
    GameFolder folder(CountingGame("?$count = $count + 1\n"  // 0
                                   ".wait 100000\n"));        // 1
    std::vector<std::string> settings;
    if (end.slowFlush) {
        settings = SlowDiskSettings(folder, 2);
    } else {
        ASSERT_EQ(server.Problem(), "");
        settings = PlayedThrough(server);
    }
    std::string input = WaitThenMark(folder);
    if (end.quit) {
        input = CloseAnswered(folder) + input + "await file " + folder.Path("go") + "\n0 close\n";
    }
    GameProcess first(folder, input, {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "waiting", "")) << first.ErrorOutput();
    if (end.slowFlush) {
        folder.Write("slow", "");
    } else {
        server.Pause();
    }
    if (end.quit) {
        folder.Write("go", "");
    } else {
        first.Signal(SIGTERM);
    }
    if (end.slowFlush) {
        ASSERT_TRUE(WaitUntil([&] { return folder.Exists("slow.held"); }));
    } else {
        ASSERT_TRUE(WaitForContent(folder, "save/readed.dat", WaitingGameRecord())) << first.ErrorOutput();
    }
    SecondCopy(folder, 1).ExpectToTakeOverFrom(first, 2);
    EXPECT_EQ(folder.Read("save/readed.dat"), WaitingGameRecord());
}

INSTANTIATE_TEST_SUITE_P(End, SecondStart,
                         testing::Values(HeldFirstEnd{"SlowFlush", false, true},
                                         HeldFirstEnd{"StalledSoundServer", false, false},
                                         HeldFirstEnd{"QuitSlowFlush", true, true}),
                         [](const testing::TestParamInfo<HeldFirstEnd>& info) { return std::string(info.param.name); });

// A copy started while an end signal waits to be taken up, its main thread held by a slow flush of
// a global value the script changed: the signal counts as the end's start, so the later copy
// waits for that end instead of asking the first one to come forward, and then runs as the one
// copy.
TEST(End, SecondStartBeforeAnEndSignalIsTakenUpWaitsForTheEnd)
{
    GameFolder folder(CountingGame("?$count = $count + 1\n"  // 0
                                   "最初の文章。\n"           // 1
                                   "?$count = $count + 1\n"  // 2
                                   "二つ目の文章。\n"         // 3
                                   "?$count = $count\n"));    // 4
    ShowTextAtOnce(folder);
    // Held for less than the main thread's time to take a signal up.
    static_assert(kHeldWriteSeconds < platform::kEndSignalGraceSeconds);
    GameProcess first(folder,
                      "await poll 2\n0 touch " + folder.Path("waiting") + "\nawait file " + folder.Path("slow") +
                          "\n0 key Return\n",
                      {}, SlowDiskSettings(folder, kHeldWriteSeconds));
    ASSERT_TRUE(WaitForContent(folder, "waiting", "")) << first.ErrorOutput();
    folder.Write("slow", "");
    ASSERT_TRUE(WaitUntil([&] { return folder.Exists("slow.held"); }));
    first.Signal(SIGTERM);
    SecondCopy(folder, 2).ExpectToTakeOverFrom(first, 3);
}

// A game whose script ends while the sound server no longer answers: once the player's files are
// written nothing more is, so a copy started then runs at once, while the first one's end is
// still held by the server.
TEST(End, SecondStartAfterTheFilesOfAHeldEndRunsAtOnce)
{
    SoundServer server;
    if (server.Missing()) {
        GTEST_SKIP() << server.Problem();
    }
    ASSERT_EQ(server.Problem(), "");
    GameFolder folder(CountingGame("?$count = $count + 1\n"  // 0
                                   "最初の文章。\n"));        // 1
    ShowTextAtOnce(folder);
    GameProcess first(folder,
                      "await poll 2\n0 touch " + folder.Path("waiting") + "\nawait file " + folder.Path("go") +
                          "\n0 key Return\n",
                      {}, PlayedThrough(server));
    ASSERT_TRUE(WaitForContent(folder, "waiting", "")) << first.ErrorOutput();
    server.Pause();
    folder.Write("go", "");
    ASSERT_TRUE(WaitForContent(folder, "save/readed.dat", WaitingGameRecord())) << first.ErrorOutput();
    SecondCopy(folder, 2).ExpectToTakeOverFrom(first, 2, true);
}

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
