// Decoding 800 x 600 PNG pictures from memory: the engine's ReadImage against libspng and
// libpng's simplified API, each asked for the same layout where it can give it (libspng has no
// blue-first or alpha-first output, so it delivers red-first bytes; the byte count is the same).
// The pictures are drawn here like game art: gradients, flat shapes with soft edges, a little
// grain, written by libpng with its default filter choice and compression.
#include "bench/ratio_reporter.h"
#include "foundation/stream.h"
#include "graphics/decoders/image_loader.h"
#include "graphics/image.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;

// Draws one 800 x 600 picture, three or four bytes a pixel, and encodes it as PNG in memory; an
// empty string comes back if the encoder fails.
std::string MakePicture(bool alpha)
{
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * channels);
    // A fixed seed gives the same picture on every run. Both layouts draw the same discs and
    // grain, because the alpha byte consumes no random numbers.
    std::mt19937 random(1);
    struct Disc {
        float x, y, r;
        uint8_t c[3];
    };
    std::vector<Disc> discs;
    // Twenty-four discs, each centred inside the picture, with radii from 20 to 139 pixels.
    for (int i = 0; i < 24; ++i) {
        discs.push_back({float(random() % kWidth), float(random() % kHeight), float(20 + random() % 120),
                         {uint8_t(random()), uint8_t(random()), uint8_t(random())}});
    }
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            // The background gradient: (40, 80, 200) at the top left, moving towards (190, 140,
            // 100) at the bottom right.
            float px[3] = {40.0f + 150.0f * y / kHeight, 80.0f + 60.0f * x / kWidth, 200.0f - 100.0f * y / kHeight};
            float cover = 0.0f;
            for (const Disc& d : discs) {
                // The edge is how far the pixel lies inside the disc's rim. Coverage ramps from 0
                // to 1 over the outer two pixels. For example, a pixel 1 pixel inside gets k =
                // 0.5, halfway to the disc's colour. Later discs paint over earlier ones.
                float edge = d.r - std::hypot(x - d.x, y - d.y);
                float k = edge <= 0 ? 0.0f : edge >= 2 ? 1.0f : edge / 2;
                for (int c = 0; c < 3; ++c) {
                    px[c] += (d.c[c] - px[c]) * k;
                }
                // The strongest coverage from any disc sets the alpha below: 64 outside every
                // disc, up to 255 inside one.
                cover = std::max(cover, k);
            }
            uint8_t* out = &rgba[(size_t(y) * kWidth + x) * channels];
            // About one pixel in four gets grain from -2 to +2. The second random() call happens
            // only for those pixels.
            const int grain = (random() & 3) == 0 ? int(random() % 5) - 2 : 0;
            for (int c = 0; c < 3; ++c) {
                out[c] = uint8_t(std::clamp(int(px[c]) + grain, 0, 255));
            }
            if (alpha) {
                out[3] = uint8_t(64 + 191 * cover);
            }
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer, this call only reports the size needed. The second call writes the file
    // and updates size to the bytes actually written.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string file(size, '\0');
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, rgba.data(), 0, nullptr)) {
        return {};
    }
    file.resize(size);
    return file;
}

// Both pictures are built once, on the first call, before any timing loop starts.
const std::string& Picture(bool alpha)
{
    static const std::string rgba = MakePicture(true);
    static const std::string rgb = MakePicture(false);
    return alpha ? rgba : rgb;
}

void Engine(benchmark::State& state, bool alpha)
{
    std::string file = Picture(alpha);
    for (auto _ : state) {
        // A fresh stream and image each pass, so every pass decodes from the first byte into its
        // own pixels.
        cStream stream(file.data(), uint32_t(file.size()));
        cImage image;
        if (!ReadImage(stream, image)) {
            state.SkipWithError("the engine refused the picture");
            return;
        }
        benchmark::DoNotOptimize(image.GetPixels());
    }
}

void Spng(benchmark::State& state, bool alpha)
{
    const std::string& file = Picture(alpha);
    const int format = alpha ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
    for (auto _ : state) {
        // Context creation, the output allocation and the free all fall inside the timed pass, as
        // they do for the engine's image.
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, file.data(), file.size());
        size_t size = 0;
        // The size follows the chosen format: 800 x 600 x 4 = 1,920,000 bytes for RGBA, 1,440,000
        // for RGB.
        spng_decoded_image_size(ctx, format, &size);
        std::vector<uint8_t> pixels(size);
        if (spng_decode_image(ctx, pixels.data(), size, format, 0) != 0) {
            state.SkipWithError("libspng refused the picture");
        }
        benchmark::DoNotOptimize(pixels.data());
        spng_ctx_free(ctx);
    }
}

void LibpngSimplified(benchmark::State& state, bool alpha)
{
    const std::string& file = Picture(alpha);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        // Begin reads the header and fills in the width and height. The format set afterwards
        // chooses the output layout, and PNG_IMAGE_SIZE gives the same byte counts as libspng.
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        image.format = alpha ? PNG_FORMAT_ABGR : PNG_FORMAT_BGR;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
            state.SkipWithError("libpng refused the picture");
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}

}  // namespace

// Each engine run is paired with one reference: "<layout>_spng" and "<layout>_libpng".
BENCHMARK_CAPTURE(Engine, rgba_800x600_spng, true)->Name("engine/rgba_800x600_spng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Spng, rgba, true)->Name("reference/rgba_800x600_spng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, rgba_800x600_libpng, true)->Name("engine/rgba_800x600_libpng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibpngSimplified, rgba, true)->Name("reference/rgba_800x600_libpng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, rgb_800x600_spng, false)->Name("engine/rgb_800x600_spng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Spng, rgb, false)->Name("reference/rgb_800x600_spng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, rgb_800x600_libpng, false)->Name("engine/rgb_800x600_libpng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibpngSimplified, rgb, false)->Name("reference/rgb_800x600_libpng")->Unit(benchmark::kMillisecond);

// The BENCHMARK_CAPTURE lines above register every run before main starts, so main only runs them.
int main(int argc, char** argv)
{
    RunBenchmarksWithRatios(argc, argv);
    return 0;
}
