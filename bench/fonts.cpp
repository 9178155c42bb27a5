// Glyphs per character: the engine's 8x one-bit path and the glyph pool, each against FreeType's
// own anti-aliased rendering at 1x of the same characters, measured first in the same run. The
// counter "vs_freetype_aa" is time per character over the reference's.
#include "foundation/sjis.h"
#include "graphics/font_pool.h"
#include "graphics/font_rasterizer.h"
#include "platform/text/font_service.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr const char* kFace = "ＭＳ ゴシック";
constexpr int kHeight = 26;

// Kana and kanji of ordinary text; the pool benchmark uses the kana and punctuation only.
const std::u16string kText = SjisToCodes("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。");
const std::u16string kPooled = SjisToCodes("はである。なまだいどこでれたかとんとがつかぬ、カタカナ");

double gReferenceNs = 0;

template <class Body>
double TimePerItem(benchmark::State& state, size_t perIteration, Body body)
{
    // Processor time: <chrono> cannot be compiled with the Shift-JIS literal charset.
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        body();
    }
    const double ns = double(std::clock() - start) * 1e9 / CLOCKS_PER_SEC;
    const double items = double(state.iterations()) * double(perIteration);
    state.SetItemsProcessed(static_cast<int64_t>(items));
    return items > 0 ? ns / items : 0;
}

void ReportRatio(benchmark::State& state, double ns)
{
    if (gReferenceNs > 0) {
        state.counters["vs_freetype_aa"] = ns / gReferenceNs;
    }
}

void FreeTypeAntiAliased1x(benchmark::State& state)
{
    auto font = platform::Font::Open(kFace, kHeight, 400, 0);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (!font || FT_Init_FreeType(&library) != 0 || FT_New_Face(library, font->GetFile().c_str(), 0, &face) != 0) {
        state.SkipWithError("no face");
        return;
    }
    // The same em as the engine's font: the advance of a full-width character, 8x.
    platform::GlyphMetrics full;
    font->GetGlyphBitmap(0x889F, full, nullptr, 0);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>((full.cellIncX + 4) / 8));
    std::vector<FT_ULong> chars;
    for (char16_t code : kText) {
        chars.push_back(platform::CodeToUnicode(code));
    }
    gReferenceNs = TimePerItem(state, chars.size(), [&] {
        for (FT_ULong c : chars) {
            FT_Load_Char(face, c, FT_LOAD_RENDER);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    });
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(FreeTypeAntiAliased1x);

void RasterizeGlyph(benchmark::State& state)
{
    cFontRasterizer rasterizer;
    if (!rasterizer.SetFont(kFace, kHeight, state.range(0) != 0)) {
        state.SkipWithError("no font");
        return;
    }
    cFontImage glyph;
    const double ns = TimePerItem(state, kText.size(), [&] {
        for (char16_t code : kText) {
            rasterizer.RenderGlyph(glyph, code);
            benchmark::DoNotOptimize(glyph.GetPixels());
        }
    });
    ReportRatio(state, ns);
}
BENCHMARK(RasterizeGlyph)->Arg(0)->Arg(1)->ArgName("bold");

void PoolLookup(benchmark::State& state)
{
    cFontPool pool;
    pool.SetFont(kFace, kHeight, false);
    cFontImage glyph;
    const double ns = TimePerItem(state, kPooled.size(), [&] {
        for (char16_t code : kPooled) {
            pool.GetGlyph(glyph, code);
            benchmark::DoNotOptimize(glyph.GetPixels());
        }
    });
    ReportRatio(state, ns);
}
BENCHMARK(PoolLookup);

}  // namespace
