// A script that counts 500 in a loop, one assignment a pass, run through the main script to its
// end: counting in a global variable, against the same loop counting in a local one. The global
// data's save that the next frame's input poll makes after it is left out of the loop's time and
// measured on its own: it costs one write of the file, however many assignments came before.
// Writes a small game into the "data" folder beside this program first; the global data goes to
// the "save" folder beside it. The run ends with the ratio (global time / local time).
#include "foundation/config.h"
#include "game/kernel/kernel_system.h"
#include "game/script/script.h"
#include "platform/windows/app.h"
#include "tools/gamebuilder/game_builder.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Each run counts 500 on from where the run before stopped, so every run ends at a new value and
// the save after it writes the file. A false IF skips the JUMP below it and needs a line after
// that.
std::string CountingScript(const std::string& variable)
{
    return "#loop\n"
           "?" + variable + " = " + variable + " + 1\n"
           ".IF " + variable + " % 500 != 0\n"
           ".JUMP #loop\n"
           "; counted\n";
}

bool SetUpGame(const char* program)
{
    gamebuilder::Game game;
    game.config.Set("UserFlags", "G001", "global").Set("UserFlags", "L002", "local");
    game.Script("global.txt", CountingScript("$global"));
    game.Script("local.txt", CountingScript("local"));
    std::string error;
    std::filesystem::path folder = std::filesystem::absolute(program).parent_path();
    if (!game.Write(folder.string(), error) || !cConfigLoader::Instance().Load("/system/config.ini")) {
        std::fprintf(stderr, "vv_bench_global_data: no game: %s\n", error.c_str());
        return false;
    }
    return true;
}

void CountTo500(benchmark::State& state, const char* script)
{
    cScript* main = cScript::Instance();
    cKernelSystem* system = cKernelSystem::Instance();
    for (auto _ : state) {
        if (!main->Start(script)) {
            state.SkipWithError("the script cannot be read");
            return;
        }
        while (main->Step()) {
        }
        // The next frame's poll: timed on its own below.
        state.PauseTiming();
        system->SaveGlobal();
        state.ResumeTiming();
    }
}

// The save after a change: what the next frame pays once after the global loop.
void SaveAfterOneChange(benchmark::State& state)
{
    cKernelSystem* system = cKernelSystem::Instance();
    int value = 0;
    for (auto _ : state) {
        system->SetValue("$global", ++value);
        system->SaveGlobal();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    platform::StartApplication(argc, argv);
    int status = 1;
    if (SetUpGame(argv[0])) {
        benchmark::RegisterBenchmark("engine/500 assignments", CountTo500, "global.txt")
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("reference/500 assignments", CountTo500, "local.txt")
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("one global data save", SaveAfterOneChange)->Unit(benchmark::kMicrosecond);
        RunBenchmarksWithRatios(argc, argv);
        status = 0;
    }
    cScript::Instance()->Stop();
    platform::ShutdownApplication();
    return status;
}
