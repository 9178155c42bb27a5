// A full page of the message window (three lines of 27 full-width characters) with readings:
// laying it out and stepping through every character, its weight, join flag and reading, against
// drawing the same characters and readings from glyph pools onto a canvas, as the window does.
// The run ends with the ratios (engine time / reference time).
#include "foundation/sjis.h"
#include "game/message/msg_data.h"
#include "graphics/canvas.h"
#include "graphics/font_pool.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kFace = "ＭＳ ゴシック";
constexpr int kTextSize = 26;
constexpr int kRubySize = 12;
constexpr int kCharsPerLine = 27;
constexpr int kLineHeight = 40;

// Kanji with readings among kana and punctuation, three full lines.
const std::string kKanjiPage =
    "吾輩(わがはい)は猫(ねこ)である。名前(なまえ)はまだ無(な)い。どこで生(うま)れたかとんと"
    "見当(けんとう)がつかぬ。何(なん)でも薄暗(うすぐら)いじめじめした所(ところ)でニャー"
    "ニャー泣(な)いていた事(こと)だけは記憶(きおく)している。吾輩(わがはい)はここで始(はじ)めて人間(にんげん)と";
// The same shape in characters the pool holds, readings on explicit bases.
const std::string kPooledPage =
    "|わがはい(ワガハイ)はねこである。なまえはまだない。どこでうまれたかとんとけんとうがつかぬ。"
    "なんでも|うすぐらい(ウスグライ)じめじめしたところでニャーニャーないていたことだけはきおくしている";

// What the window draws of a page: its shown characters and its readings, in step order.
struct Glyphs {
    std::vector<uint16_t> text;  // 10 for a line break
    std::vector<uint16_t> ruby;
};

Glyphs GlyphsOf(const std::string& page)
{
    Glyphs glyphs;
    cMsgData message;
    message.SetText(page.c_str(), kCharsPerLine);
    int code = 0;
    while (message.NextChar(code)) {
        if (code != 0) {
            glyphs.text.push_back(uint16_t(code));
        }
        for (const uint16_t* r = message.GetRuby(); *r != 0; ++r) {
            glyphs.ruby.push_back(*r);
        }
    }
    return glyphs;
}

void LayOutAndStep(benchmark::State& state, const std::string& page)
{
    cMsgData message;
    int64_t characters = 0;
    for (auto _ : state) {
        message.SetText(page.c_str(), kCharsPerLine);
        int code = 0;
        int total = 0;
        while (message.NextChar(code)) {
            if (code != 0) {
                total += message.GetCharWeight() + (message.IsJoined() ? 1 : 0);
                ++characters;
            }
            total += message.GetRuby()[0];
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(characters);
}

void DrawFromPool(benchmark::State& state, const std::string& page)
{
    cFontPool text;
    cFontPool ruby;
    text.SetFont(kFace, kTextSize, false);
    ruby.SetFont(kFace, kRubySize, false);
    cCanvas canvas;
    if (!canvas.Create(3, kCharsPerLine * kTextSize, 3 * kLineHeight + kLineHeight)) {
        state.SkipWithError("no canvas");
        return;
    }
    const Glyphs glyphs = GlyphsOf(page);
    const RgbColor white{255, 255, 255};
    cFontImage glyph;
    int64_t characters = 0;
    for (auto _ : state) {
        int x = 0;
        int y = kRubySize;
        for (uint16_t code : glyphs.text) {
            if (code == 10) {
                x = 0;
                y += kLineHeight;
                continue;
            }
            text.GetGlyph(glyph, code);
            canvas.DrawMask(glyph, white, x, y);
            x += kTextSize;
            ++characters;
        }
        int rx = 0;
        for (uint16_t code : glyphs.ruby) {
            ruby.GetGlyph(glyph, code);
            canvas.DrawMask(glyph, white, rx, 0);
            rx = (rx + kRubySize) % (kCharsPerLine * kTextSize);
        }
        benchmark::DoNotOptimize(canvas.GetPixels());
    }
    state.SetItemsProcessed(characters);
}

void Register()
{
    struct Page {
        const char* name;
        const std::string& text;
    };
    for (const Page& page : {Page{"kanji page with ruby", kKanjiPage}, Page{"pooled page with ruby", kPooledPage}}) {
        const std::string& text = page.text;
        benchmark::RegisterBenchmark((std::string("engine/") + page.name).c_str(),
                                     [&text](benchmark::State& s) { LayOutAndStep(s, text); });
        benchmark::RegisterBenchmark((std::string("reference/") + page.name).c_str(),
                                     [&text](benchmark::State& s) { DrawFromPool(s, text); });
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Register();
    RunBenchmarksWithRatios(argc, argv);
    return 0;
}
