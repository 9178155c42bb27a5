// One frame of the message wait while a full page types out: the message window's part of the
// display restored from the scene, the characters now due typed, the window drawn over it and
// the frame presented and painted; against presenting and painting a new frame. Writes the
// builder's minimal game into the "data" folder beside this program first. The run ends with the
// ratio (engine time / reference time).
#include "foundation/config.h"
#include "game/message/msg.h"
#include "graphics/multi_image.h"
#include "graphics/screen.h"
#include "graphics/sprite.h"
#include "platform/media/clock.h"
#include "platform/windows/app.h"
#include "tools/demowindow/demo_window.h"
#include "tools/gamebuilder/standard_interface.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Three full lines of 27 full-width characters with readings.
constexpr const char* kPage =
    "吾輩(わがはい)は猫(ねこ)である。名前(なまえ)はまだ無(な)い。どこで生(うま)れたかとんと"
    "見当(けんとう)がつかぬ。何(なん)でも薄暗(うすぐら)いじめじめした所(ところ)でニャー"
    "ニャー泣(な)いていた事(こと)だけは記憶(きおく)している。吾輩(わがはい)はここで始(はじ)めて人間(にんげん)と";
// One character of weight 4 at the default speed every frame.
constexpr uint32_t kFrameMs = 27;

platform::ManualClock frameClock;
cRect windowPart;

// The game's scene on the back and display screens, the window's frame rectangle.
bool SetUpGame(const char* program)
{
    std::string error;
    std::filesystem::path folder = std::filesystem::absolute(program).parent_path();
    if (!gamebuilder::MinimalGame().Write(folder.string(), error) ||
        !cConfigLoader::Instance().Load("/system/config.ini")) {
        std::fprintf(stderr, "vv_bench_msg_box: no game: %s\n", error.c_str());
        return false;
    }
    cSpritePlain scene;
    scene.Load("img/bg.png");
    cScreen::BackInstance().Draw(scene);
    cScreen::Instance().Copy(cScreen::BackInstance());
    cMultiImage layout;
    layout.Load("sys_if_main.mng");
    const cImage& base = layout.GetImage("BASE");
    windowPart = cRect(base.GetX(), base.GetY(), base.GetWidth(), base.GetHeight());
    return windowPart.w > 0;
}

void TypingFrame(benchmark::State& state)
{
    cScreen& display = cScreen::Instance();
    cScreen& back = cScreen::BackInstance();
    cMsg* message = cMsg::Instance();
    message->SetMessage("ユキ", kPage, "", false);
    int64_t pages = 0;
    for (auto _ : state) {
        if (message->IsFinished()) {
            state.PauseTiming();
            message->SetMessage("ユキ", kPage, "", false);
            ++pages;
            state.ResumeTiming();
        }
        frameClock.Advance(kFrameMs);
        display.DrawPart(back, windowPart.x, windowPart.y, windowPart.w, windowPart.h, windowPart.x, windowPart.y);
        message->Update(display, false);
        display.Present(false);
    }
    state.counters["pages"] = double(pages);
}

// Each presentation a new frame: the display and a copy of it with every byte changed take turns.
void PresentFrame(benchmark::State& state)
{
    cScreen& display = cScreen::Instance();
    cScreen other;
    const cScreen& source = display;
    const uint8_t* from = source.GetPixels();
    uint8_t* to = other.GetPixels();
    for (int32_t i = 0; i < other.GetByteSize(); ++i) {
        to[i] = uint8_t(from[i] ^ 0x55);
    }
    cScreen* screens[] = {&display, &other};
    int shown = 0;
    for (auto _ : state) {
        shown ^= 1;
        screens[shown]->Present(false);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    platform::StartApplication(argc, argv);
    platform::SetClockHook(&frameClock);
    int status = 1;
    {
        cDemoWindow window;
        if (SetUpGame(argv[0]) && window.Open("message window benchmark")) {
            // Shown and exposed, so that presentations paint.
            platform::ProcessWindowEvents(false);
            benchmark::RegisterBenchmark("engine/typing frame", TypingFrame)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("reference/typing frame", PresentFrame)->Unit(benchmark::kMicrosecond);
            RunBenchmarksWithRatios(argc, argv);
            status = 0;
        }
    }
    platform::SetClockHook(nullptr);
    platform::ShutdownApplication();
    return status;
}
