// The whole program's frame: the sample game run as a process of its own off screen, waiting at
// its first message with the text shown whole and its music playing; N frames of that wait in
// processor time of the whole process (every thread, the sound's included), against presenting a
// new frame alone in this process. Reports frames per processor second. The run ends with the
// ratio (engine time / reference time).
#include "graphics/screen.h"
#include "platform/windows/app.h"
#include "tools/demowindow/demo_window.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 160;               // ten seconds of the paced wait
constexpr double kBoundSeconds = 120;      // a run that never gets there fails instead of hanging

double Now(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The sample game's data in a folder of its own, with quick text, no effects and no movie; the
// pointer placed on the title's first choice, which tells the script the title is up.
fs::path MakeGameFolder(const fs::path& root)
{
    fs::path game = root / "game";
    fs::remove_all(root);
    fs::create_directories(game);
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all);
    fs::create_symlink(VESKVOSK_PATH, game / "VeskVosk");
    fs::create_directory_symlink(fs::path(VV_SAMPLE_GAME_DIR) / "data", game / "data");
    std::ofstream(game / "VeskVosk.ini", std::ios::binary)
        << "[VIEW]\r\nSpeedReaded=4\r\nSpeedNoReaded=4\r\nNoEffect=1\r\nAutoCursor=1\r\nSkipMovie=1\r\n";
    // From the title's start to the first message; three seconds for its text and music to
    // settle, then a mark before and after N frames of the wait.
    std::ofstream script(root / "input.txt");
    script << "answer yes\nawait pointer every 100 key Return\nawait poll 1\nawait poll 1\n0 click 400 341\n"
           << "await poll 2\n3000 touch " << (root / "start").string() << "\n";
    for (int i = 0; i < kFrames; ++i) {
        script << "await poll 2\n";
    }
    script << "0 touch " << (root / "end").string() << "\n";
    return game;
}

class Child {
public:
    explicit Child(const fs::path& root, const fs::path& game)
    {
        std::vector<std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            variables.push_back(*entry);
        }
        variables.push_back("QT_QPA_PLATFORM=offscreen");
        variables.push_back("SDL_AUDIODRIVER=dummy");
        variables.push_back("XDG_RUNTIME_DIR=" + (root / "run").string());
        variables.push_back("TMPDIR=" + (root / "run").string());
        variables.push_back("VV_INPUT_SCRIPT=" + (root / "input.txt").string());
        std::vector<char*> envp;
        for (std::string& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        std::string program = (game / "VeskVosk").string();
        char* argv[] = {program.data(), nullptr};
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
            pid = 0;
        }
    }
    ~Child()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Waits for the file the script writes; false when the program ended or the bound passed.
    bool WaitFor(const fs::path& mark, double deadline) const
    {
        while (!fs::exists(mark)) {
            if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0 || Now(CLOCK_MONOTONIC) > deadline) {
                return false;
            }
            usleep(1000);
        }
        return true;
    }

    // Processor seconds of every thread of the program so far.
    double Cpu() const
    {
        clockid_t clock;
        return clock_getcpuclockid(pid, &clock) == 0 ? Now(clock) : 0;
    }

private:
    pid_t pid = 0;
};

void MessageWaitFrames(benchmark::State& state, const char* program)
{
    const fs::path root = fs::absolute(program).parent_path() / "message_wait_game";
    for (auto _ : state) {
        const fs::path game = MakeGameFolder(root);
        Child child(root, game);
        const double deadline = Now(CLOCK_MONOTONIC) + kBoundSeconds;
        if (!child.WaitFor(root / "start", deadline)) {
            state.SkipWithError("the program never reached its message wait");
            return;
        }
        const double before = child.Cpu();
        if (!child.WaitFor(root / "end", deadline)) {
            state.SkipWithError("the program left its message wait");
            return;
        }
        const double seconds = child.Cpu() - before;
        state.SetIterationTime(seconds / kFrames);
        state.counters["frames per CPU s"] = kFrames / seconds;
    }
}

// Each presentation a new frame: two screens with every byte different take turns.
void PresentNewFrames(benchmark::State& state)
{
    cScreen screens[2];
    for (int i = 0; i < 2; ++i) {
        uint8_t* p = screens[i].GetPixels();
        for (int32_t k = 0; k < screens[i].GetByteSize(); ++k) {
            p[k] = uint8_t(k * 7 + i * 0x55);
        }
    }
    int shown = 0;
    for (auto _ : state) {
        shown ^= 1;
        screens[shown].Present(false);
    }
    state.counters["frames per CPU s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv)
{
    platform::StartApplication(argc, argv);
    int status = 1;
    {
        cDemoWindow window;
        if (window.Open("message wait benchmark")) {
            // Shown and exposed, so that presentations paint.
            platform::ProcessWindowEvents(false);
            benchmark::RegisterBenchmark("engine/message wait frame",
                                         [program = argv[0]](benchmark::State& s) { MessageWaitFrames(s, program); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("reference/message wait frame", PresentNewFrames)
                ->MeasureProcessCPUTime()
                ->Unit(benchmark::kMicrosecond);
            RunBenchmarksWithRatios(argc, argv);
            status = 0;
        }
    }
    platform::ShutdownApplication();
    return status;
}
