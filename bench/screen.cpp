// One frame of each screen transition on 800 x 600 screens against a plain copy of the same
// buffers (the memory-bandwidth limit), and one presentation through the window system, painted,
// against a copy of the frame: of the same frame again, and of a new frame, whose pass into the
// window's pixels is measured alone too. The run ends with the ratios (engine time / reference
// time).
#include "foundation/window.h"
#include "graphics/raster/surface.h"
#include "graphics/screen.h"
#include "graphics/screen_transitions.h"
#include "platform/windows/app.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/window_host.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kBytes = size_t{800} * 600 * 3;

struct Buffers {
    Buffers() : from(kBytes), to(kBytes), rule(kBytes), out(kBytes)
    {
        uint32_t x = 1;
        for (std::vector<uint8_t>* b : {&from, &to, &rule}) {
            for (uint8_t& byte : *b) {
                x = x * 1664525u + 1013904223u;
                byte = uint8_t(x >> 24);
            }
        }
    }
    std::vector<uint8_t> from, to, rule, out;
};

Buffers& GetBuffers()
{
    static Buffers buffers;
    return buffers;
}

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

// The inputs copied through the destination: the least traffic any transition can have.
void CopyInputs(benchmark::State& state, int inputs)
{
    Buffers& b = GetBuffers();
    const uint8_t* sources[] = {b.from.data(), b.to.data(), b.rule.data()};
    for (auto _ : state) {
        for (int i = 0; i < inputs; ++i) {
            std::memcpy(b.out.data(), sources[i], kBytes);
        }
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void CrossFade(benchmark::State& state)
{
    Buffers& b = GetBuffers();
    int a = 1;
    for (auto _ : state) {
        CrossFadeBytes(b.out.data(), b.from.data(), b.to.data(), kBytes, a);
        a = a % 254 + 1;
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

template <void (*Wipe)(uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*, size_t, int, bool)>
void RunWipe(benchmark::State& state, bool mmx)
{
    Buffers& b = GetBuffers();
    int a = 1;
    for (auto _ : state) {
        Wipe(b.out.data(), b.from.data(), b.to.data(), b.rule.data(), kBytes, a, mmx);
        a = a % 254 + 1;
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

class cBenchWindow : public cWindowImpl, public cWindow {
public:
    cBenchWindow() : cWindowImpl("BenchWindow"), cWindow(static_cast<cWindowImpl&>(*this)) {}

protected:
    void FillWindowClass(platform::WindowClass&) override {}
    platform::LResult WindowProc(platform::WindowId hwnd, uint32_t message, platform::WParam wparam,
                                 platform::LParam lparam) override
    {
        return platform::DefWindowProc(hwnd, message, wparam, lparam);
    }
};

cBenchWindow* benchWindow = nullptr;

// Every presentation shows a new frame (the two inputs in turn), or the same frame again.
void Present(benchmark::State& state, bool changing)
{
    cBenchWindow window;
    benchWindow = &window;
    cScreen::SetPresentWindow([]() -> cWindow* { return benchWindow; });
    cWindowImpl::cCreateInfo info;
    info.style = platform::kWsVisible | platform::kWsCaption;
    info.width = cScreen::GetBitmapInfo().width;
    info.height = -cScreen::GetBitmapInfo().height;
    if (!window.Create(info)) {
        state.SkipWithError("no window");
        return;
    }
    platform::ProcessWindowEvents(false);
    // Any screen presents into the window: two of them take turns.
    cScreen screens[2];
    std::memcpy(screens[0].GetPixels(), GetBuffers().from.data(), kBytes);
    std::memcpy(screens[1].GetPixels(), GetBuffers().to.data(), kBytes);
    int shown = 0;
    for (auto _ : state) {
        shown ^= changing ? 1 : 0;
        screens[shown].Present(false);
    }
    SetBytes(state);
    window.Close();
    cScreen::SetPresentWindow(nullptr);
}

// The presentation's own pass: a new frame each time into the window's 32-bit pixels.
void WriteWindowPixels(benchmark::State& state)
{
    Buffers& b = GetBuffers();
    std::vector<uint8_t> surface(kBytes / 3 * 4);
    const uint8_t* frames[] = {b.from.data(), b.to.data()};
    int shown = 0;
    for (auto _ : state) {
        shown ^= 1;
        WriteChangedPixels(surface.data(), 800 * 4, frames[shown], 800 * 3, 800, 600);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void CopyFrame(benchmark::State& state)
{
    CopyInputs(state, 1);
}

void Register()
{
    auto add = [](const char* name, auto fn) {
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
    };
    add("engine/cross-fade", CrossFade);
    add("reference/cross-fade", [](benchmark::State& s) { CopyInputs(s, 2); });
    add("engine/soft wipe, packed", [](benchmark::State& s) { RunWipe<WipeSoftBytes>(s, true); });
    add("reference/soft wipe, packed", [](benchmark::State& s) { CopyInputs(s, 3); });
    add("engine/soft wipe, plain", [](benchmark::State& s) { RunWipe<WipeSoftBytes>(s, false); });
    add("reference/soft wipe, plain", [](benchmark::State& s) { CopyInputs(s, 3); });
    add("engine/hard wipe", [](benchmark::State& s) { RunWipe<WipeHardBytes>(s, true); });
    add("reference/hard wipe", [](benchmark::State& s) { CopyInputs(s, 3); });
    add("engine/present", [](benchmark::State& s) { Present(s, false); });
    add("reference/present", CopyFrame);
    add("engine/present, new frame", [](benchmark::State& s) { Present(s, true); });
    add("reference/present, new frame", CopyFrame);
    add("engine/window pixels, new frame", WriteWindowPixels);
    add("reference/window pixels, new frame", CopyFrame);
}

}  // namespace

int main(int argc, char** argv)
{
    Register();
    RunBenchmarksWithRatios(argc, argv);
    platform::ShutdownApplication();
    return 0;
}
