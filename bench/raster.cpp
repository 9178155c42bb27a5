// Raster transfers against their references, side by side in one run, on 800 x 600 images:
// row copies against memcpy, normal drawing and opacity against pixman's OVER, blend modes
// against pixman's separable blend operators, colour through a mask against OVER with a solid
// source and an a8 mask. Each engine benchmark is named after its reference; the run ends
// with the ratios (engine time / reference time, below 1 is faster).
#include "graphics/image.h"
#include "graphics/raster/blt.h"
#include "graphics/raster/fill.h"
#include "graphics/raster/transfer.h"

#include "ratio_reporter.h"
#include "scribble.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Every buffer has these sizes, and SetPixels reports the same pixel count, so items-per-second
// figures compare directly between engine and reference.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Seeds give each role its own bytes: 1 for destinations, 2 for sources and 3 for masks, the same
// as the pixman side uses, so source and destination never start out equal.
cImage Image(int channels, uint32_t seed)
{
    cImage image;
    image.Create(channels, kWidth, kHeight);
    Scribble(image.GetPixels(), size_t(image.GetByteSize()), seed);
    return image;
}

// Pixman allocates the bits itself (null data, stride 0). bytesPerPixel must match the format, 4
// for a8r8g8b8 and x8r8g8b8 and 1 for a8, so that Scribble covers the whole buffer.
pixman_image_t* PixmanImage(pixman_format_code_t format, int bytesPerPixel, uint32_t seed)
{
    pixman_image_t* image = pixman_image_create_bits(format, kWidth, kHeight, nullptr, 0);
    Scribble(reinterpret_cast<uint8_t*>(pixman_image_get_data(image)),
             size_t(kWidth) * kHeight * bytesPerPixel, seed);
    return image;
}

// Called after the loop: each iteration handles 480000 pixels (800 × 600), so the report shows
// pixels per second.
void SetPixels(benchmark::State& state)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

// --- engine ---

void Blt(benchmark::State& state, int dc, int sc, BlendMode mode, int opacity)
{
    // The same destination is drawn over in every iteration, so a blending run works on the
    // previous iteration's output; the pixman references do the same.
    cImage dst = Image(dc, 1);
    cImage src = Image(sc, 2);
    for (auto _ : state) {
        // Whole-image transfer from origin 0,0 in both images. Opacity 255 is the plain case, and
        // 128 is used by the opacity benchmarks.
        BltImage(dst, src, mode, 0, 0, kWidth, kHeight, 0, 0, opacity);
        // Without this the compiler could drop the writes into dst as unused.
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}

void MaskColour(benchmark::State& state, int dc)
{
    cImage dst = Image(dc, 1);
    cImage mask = Image(1, 3);
    for (auto _ : state) {
        // This colour matches the pixman reference's solid source, where each channel is scaled by
        // 257 to 16 bits.
        DrawMaskColor(dst, mask, RgbColor{200, 120, 40}, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}

// --- references ---

void Memcpy(benchmark::State& state, int channels)
{
    // A buffer sized for the destination's channel count, so "copy 4<-3" is timed against moving 4
    // bytes per pixel, not 3.
    std::vector<uint8_t> dst(size_t(kWidth) * kHeight * channels);
    std::vector<uint8_t> src(dst.size());
    Scribble(src.data(), src.size(), 2);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), dst.size());
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}

// op from an a8r8g8b8 source onto dstFormat, optionally through a solid mask of alpha opacity.
void Pixman(benchmark::State& state, pixman_op_t op, pixman_format_code_t dstFormat, int opacity)
{
    // x8r8g8b8 ignores the top byte and stands for a 3-channel destination; both formats take 4
    // bytes per pixel.
    pixman_image_t* dst = PixmanImage(dstFormat, 4, 1);
    pixman_image_t* src = PixmanImage(PIXMAN_a8r8g8b8, 4, 2);
    pixman_image_t* mask = nullptr;
    // Opacity is carried by a solid mask whose alpha is scaled to 16 bits by 257, so 128 becomes
    // 32896. At 255 no mask is passed, which gives plain OVER.
    if (opacity < 255) {
        pixman_color_t c{0, 0, 0, uint16_t(opacity * 257)};
        mask = pixman_image_create_solid_fill(&c);
    }
    for (auto _ : state) {
        pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    SetPixels(state);
    // The mask exists only when opacity was below 255.
    if (mask) {
        pixman_image_unref(mask);
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void PixmanMask(benchmark::State& state, pixman_format_code_t dstFormat)
{
    pixman_image_t* dst = PixmanImage(dstFormat, 4, 1);
    pixman_image_t* mask = PixmanImage(PIXMAN_a8, 1, 3);
    // Scaling by 257 maps 8 bits onto 16 exactly (200 → 51400), so the colour equals RgbColor{200,
    // 120, 40}; alpha 0xFFFF makes the source opaque.
    pixman_color_t c{200 * 257, 120 * 257, 40 * 257, 0xFFFF};
    pixman_image_t* src = pixman_image_create_solid_fill(&c);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    SetPixels(state);
    pixman_image_unref(src);
    pixman_image_unref(mask);
    pixman_image_unref(dst);
}

// Pairs each engine blend mode with the pixman operator it is timed against, under the name used
// on both sides.
struct Mode {
    const char* name;
    BlendMode mode;
    pixman_op_t op;
};
const Mode kModes[] = {
    {"multiply", kBlendMultiply, PIXMAN_OP_MULTIPLY},
    {"screen", kBlendScreen, PIXMAN_OP_SCREEN},
    {"darken", kBlendDarken, PIXMAN_OP_DARKEN},
    {"lighten", kBlendLighten, PIXMAN_OP_LIGHTEN},
    {"difference", kBlendDifference, PIXMAN_OP_DIFFERENCE},
    {"dodge", kBlendDodge, PIXMAN_OP_COLOR_DODGE},
    {"burn", kBlendBurn, PIXMAN_OP_COLOR_BURN},
};

void Register()
{
    auto add = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMicrosecond);
    };
    // RatioReporter pairs "engine/X" with "reference/X" by the text after the prefix, so renaming
    // one side alone leaves its line reading "reference did not run" or "engine did not run".
    add("engine/copy 3<-3", [](benchmark::State& s) { Blt(s, 3, 3, kBlendNormal, 255); });
    add("reference/copy 3<-3", [](benchmark::State& s) { Memcpy(s, 3); });
    add("engine/copy 4<-3", [](benchmark::State& s) { Blt(s, 4, 3, kBlendNormal, 255); });
    add("reference/copy 4<-3", [](benchmark::State& s) { Memcpy(s, 4); });
    // "3<-4" gives destination channels, then source channels: the engine draws a 4-channel source
    // onto a 3-channel image, and pixman draws onto x8r8g8b8.
    add("engine/normal 3<-4", [](benchmark::State& s) { Blt(s, 3, 4, kBlendNormal, 255); });
    add("reference/normal 3<-4",
        [](benchmark::State& s) { Pixman(s, PIXMAN_OP_OVER, PIXMAN_x8r8g8b8, 255); });
    add("engine/normal 4<-4", [](benchmark::State& s) { Blt(s, 4, 4, kBlendNormal, 255); });
    add("reference/normal 4<-4",
        [](benchmark::State& s) { Pixman(s, PIXMAN_OP_OVER, PIXMAN_a8r8g8b8, 255); });
    add("engine/opacity 3<-4", [](benchmark::State& s) { Blt(s, 3, 4, kBlendNormal, 128); });
    add("reference/opacity 3<-4",
        [](benchmark::State& s) { Pixman(s, PIXMAN_OP_OVER, PIXMAN_x8r8g8b8, 128); });
    add("engine/opacity 4<-4", [](benchmark::State& s) { Blt(s, 4, 4, kBlendNormal, 128); });
    add("reference/opacity 4<-4",
        [](benchmark::State& s) { Pixman(s, PIXMAN_OP_OVER, PIXMAN_a8r8g8b8, 128); });
    // Each of the 7 modes adds four benchmarks, engine and reference for 3- and 4-channel
    // destinations, always with a 4-channel source: 28 in all.
    for (const Mode& m : kModes) {
        for (int dc : {3, 4}) {
            const std::string name = std::string(m.name) + (dc == 3 ? " 3<-4" : " 4<-4");
            const pixman_format_code_t format = dc == 3 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
            // m and dc are captured by value because the loop variables are gone by the time the
            // benchmarks run.
            add("engine/" + name, [m, dc](benchmark::State& s) { Blt(s, dc, 4, m.mode, 255); });
            add("reference/" + name,
                [m, format](benchmark::State& s) { Pixman(s, m.op, format, 255); });
        }
    }
    add("engine/mask colour 3<-1", [](benchmark::State& s) { MaskColour(s, 3); });
    add("reference/mask colour 3<-1", [](benchmark::State& s) { PixmanMask(s, PIXMAN_x8r8g8b8); });
    add("engine/mask colour 4<-1", [](benchmark::State& s) { MaskColour(s, 4); });
    add("reference/mask colour 4<-1", [](benchmark::State& s) { PixmanMask(s, PIXMAN_a8r8g8b8); });
}

}  // namespace

// --narrow measures the 128-bit routines on a processor that has the 256-bit ones.
int main(int argc, char** argv)
{
    // Removes --narrow before benchmark::Initialize sees argv, moving the other arguments down in
    // order; kept starts at 1 so argv[0] stays.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--narrow") == 0) {
            AllowWideRoutines(false);
        } else {
            argv[kept++] = argv[i];
        }
    }
    // argc shrinks by the number of --narrow flags removed, so the library is handed only the
    // remaining arguments.
    argc = kept;
    // Registration must come first, so that every benchmark exists when the run starts.
    Register();
    RunBenchmarksWithRatios(argc, argv);
    return 0;
}
