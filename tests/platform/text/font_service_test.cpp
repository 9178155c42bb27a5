/*
 * Exercises the font service from the engine's side: faces are opened by CP932 face names with a
 * height, weight and escapement, and each glyph is fetched as a one-bit-per-pixel bitmap with its
 * metrics. Render drives the two-call bitmap protocol every test relies on: it asks for the size
 * first, then fills a buffer of exactly that size. Bit reads that bitmap using the same row
 * padding the font is expected to use. Metric positions are compared against eight times pixel
 * sizes, and origins are shifted right by 3 to get pixels.
 */
#include "platform/text/font_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::Font;
using platform::GlyphMetrics;
using platform::kGlyphError;

// Face names as the engine passes them: CP932 bytes.
constexpr const char* kGothic = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";             // ＭＳ ゴシック
constexpr const char* kPGothic = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";    // ＭＳ Ｐゴシック
constexpr const char* kMincho = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";                              // ＭＳ 明朝
constexpr const char* kVerticalGothic = "@\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";    // @ＭＳ ゴシック

constexpr uint16_t kHiraganaA = 0x82A0;   // あ
constexpr uint16_t kKanjiA = 0x889F;      // 亜
constexpr uint16_t kIdeoSpace = 0x8140;   // full-width space

struct Glyph {
    // Starting at kGlyphError means a glyph that was never rendered reads as a failure, not as an
    // empty bitmap.
    uint32_t size = kGlyphError;
    GlyphMetrics metrics;
    std::vector<uint8_t> bits;
};

// A null buffer with capacity 0 returns the byte count needed, kGlyphError, or 0 for a glyph with
// no ink; the second call is skipped for 0.
Glyph Render(Font& font, uint16_t code)
{
    Glyph g;
    g.size = font.GetGlyphBitmap(code, g.metrics, nullptr, 0);
    if (g.size != kGlyphError && g.size > 0) {
        // Prefilling with 0xEE means any byte the font leaves unwritten shows up as stray ink or
        // nonzero padding in the checks.
        g.bits.assign(g.size, 0xEE);
        EXPECT_EQ(font.GetGlyphBitmap(code, g.metrics, g.bits.data(), g.size), g.size);
    }
    return g;
}

bool Bit(const Glyph& g, uint32_t x, uint32_t y)
{
    // Rows are padded to whole 32-bit words: a blackBoxX of 20 gives (20+31)/32*4 = 4 bytes per
    // row.
    const uint32_t rowBytes = (g.metrics.blackBoxX + 31) / 32 * 4;
    // Pixels are stored most significant bit first: x = 9 reads byte 1 of the row, shifted right
    // by 6.
    return (g.bits[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
}

TEST(FontService, FaceNamesResolveToInstalledJapaneseFaces)
{
    struct Case {
        const char* face;
        const char* family;  // null: any Japanese face
    };
    const Case cases[] = {
        {kGothic, "IPAGothic"},       {kPGothic, "IPAPGothic"},   {kMincho, "IPAMincho"},
        {"ms mincho", "IPAMincho"},   {"IPAPMincho", "IPAPMincho"}, {kVerticalGothic, "IPAGothic"},
        {"No Such Face", nullptr},    {"DejaVu Sans", nullptr},     {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        // Open never returns null here, even for an unknown or empty face, because a fallback face
        // is chosen; rfind("IPA", 0) == 0 tests only the prefix.
        auto font = Font::Open(c.face, 24, 400, 0);
        ASSERT_NE(font, nullptr);
        if (c.family) {
            EXPECT_EQ(font->GetFamily(), c.family);
        } else {
            EXPECT_EQ(font->GetFamily().rfind("IPA", 0), 0u) << font->GetFamily();
        }
        // Whatever was chosen draws kana.
        EXPECT_GT(Render(*font, kHiraganaA).size, 0u);
    }
}

TEST(FontService, PositiveHeightIsTheCellAndNegativeTheEm)
{
    for (int32_t height : {1, 12, 20, 26, 40, 99}) {
        auto font = Font::Open(kGothic, height, 400, 0);
        ASSERT_NE(font, nullptr);
        const auto m = font->GetMetrics();
        // A positive height is the whole cell: ascent and descent must add up to it exactly.
        EXPECT_EQ(m.ascent + m.descent, height) << height;
        EXPECT_GT(m.ascent, m.descent) << height;
        // A full-width glyph advances one em, which is less than the cell.
        const Glyph g = Render(*font, kKanjiA);
        EXPECT_LE(g.metrics.cellIncX, 8 * height) << height;
        // With height 20 the kanji's advance must satisfy 128 < cellIncX <= 160, meaning one em is
        // over 80% of the cell.
        EXPECT_GT(g.metrics.cellIncX, 8 * height * 8 / 10) << height;
    }
    auto em = Font::Open(kGothic, -24, 400, 0);
    ASSERT_NE(em, nullptr);
    // A negative height sets the em, so the cell is taller than 24 while the advance stays within
    // 8 of 8 * 24 = 192.
    EXPECT_GT(em->GetMetrics().ascent + em->GetMetrics().descent, 24);
    EXPECT_NEAR(Render(*em, kKanjiA).metrics.cellIncX, 8 * 24, 8);
}

TEST(FontService, HeightsBeyondTheLimitAreRefused)
{
    // The limit applies to both signs; a null face name is refused as well.
    EXPECT_EQ(Font::Open(kGothic, platform::kMaxFontHeight + 1, 400, 0), nullptr);
    EXPECT_EQ(Font::Open(kGothic, -platform::kMaxFontHeight - 1, 400, 0), nullptr);
    EXPECT_EQ(Font::Open(nullptr, 20, 400, 0), nullptr);
}

TEST(FontService, GlyphBitmapIsTheTightBlackBoxInAlignedRows)
{
    auto font = Font::Open(kGothic, 26, 400, 0);
    ASSERT_NE(font, nullptr);
    // 0xB1 is a single byte outside the lead ranges, so it is drawn as a half-width character.
    for (uint16_t code : {kHiraganaA, kKanjiA, uint16_t{'A'}, uint16_t{'g'}, uint16_t{0xB1}}) {
        SCOPED_TRACE(code);
        const Glyph g = Render(*font, code);
        const GlyphMetrics& m = g.metrics;
        ASSERT_GT(g.size, 0u);
        const uint32_t rowBytes = (m.blackBoxX + 31) / 32 * 4;
        EXPECT_EQ(rowBytes % 4, 0u);
        // The buffer holds exactly blackBoxY padded rows and nothing more.
        ASSERT_EQ(g.size, rowBytes * m.blackBoxY);
        // Ink reaches every edge of the black box and nothing lies beyond its right edge.
        bool top = false, bottom = false, left = false, right = false;
        for (uint32_t x = 0; x < m.blackBoxX; ++x) {
            top |= Bit(g, x, 0);
            bottom |= Bit(g, x, m.blackBoxY - 1);
        }
        for (uint32_t y = 0; y < m.blackBoxY; ++y) {
            left |= Bit(g, 0, y);
            right |= Bit(g, m.blackBoxX - 1, y);
            for (uint32_t x = m.blackBoxX; x < rowBytes * 8; ++x) {
                // Padding bits must come back cleared even though Render filled them with 0xEE.
                ASSERT_FALSE(Bit(g, x, y)) << "padding bit " << x << "," << y;
            }
        }
        EXPECT_TRUE(top && bottom && left && right);
        // The ink sits on the line: above the baseline by at most the ascent, below it by at
        // most the descent (8x units).
        const auto fm = font->GetMetrics();
        EXPECT_LE(m.originY, 8 * fm.ascent);
        EXPECT_GE(m.originY - static_cast<int32_t>(m.blackBoxY), -8 * fm.descent);
        EXPECT_GE(m.originX, -8);
    }
    // Fixed pitch: a single-byte character advances half as far as a double-byte one (each
    // rounded to the grid).
    EXPECT_NEAR(2 * Render(*font, 'A').metrics.cellIncX, Render(*font, kKanjiA).metrics.cellIncX, 1);
    // Baseline: "g" descends below it, "A" does not.
    const Glyph g = Render(*font, 'g');
    EXPECT_LT(g.metrics.originY - static_cast<int32_t>(g.metrics.blackBoxY), 0);
    const Glyph a = Render(*font, 'A');
    EXPECT_GE(a.metrics.originY - static_cast<int32_t>(a.metrics.blackBoxY), -1);
}

TEST(FontService, BlankGlyphsHaveAnAdvanceAndNoBits)
{
    auto font = Font::Open(kGothic, 26, 400, 0);
    ASSERT_NE(font, nullptr);
    const Glyph full = Render(*font, kIdeoSpace);
    const Glyph half = Render(*font, ' ');
    // Blank glyphs report size 0, yet their advance still matches the inked characters of the same
    // width.
    EXPECT_EQ(full.size, 0u);
    EXPECT_EQ(half.size, 0u);
    EXPECT_EQ(full.metrics.cellIncX, Render(*font, kKanjiA).metrics.cellIncX);
    EXPECT_NEAR(2 * half.metrics.cellIncX, full.metrics.cellIncX, 1);
}

TEST(FontService, CodesWithoutCharacterFailAndShortBuffersAreRefused)
{
    auto font = Font::Open(kGothic, 26, 400, 0);
    ASSERT_NE(font, nullptr);
    GlyphMetrics m;
    // A lone lead byte, a trail byte out of range, an unassigned row.
    for (uint16_t code : {uint16_t{0x81}, uint16_t{0x8220}, uint16_t{0x85FF}, uint16_t{0xFFFF}}) {
        // An invalid code fails even when only the size is asked for, before any buffer is
        // involved.
        EXPECT_EQ(font->GetGlyphBitmap(code, m, nullptr, 0), kGlyphError) << code;
    }
    const uint32_t size = font->GetGlyphBitmap(kHiraganaA, m, nullptr, 0);
    ASSERT_NE(size, kGlyphError);
    std::vector<uint8_t> buffer(size);
    // A capacity one byte short of the reported size is refused outright; the exact size succeeds.
    EXPECT_EQ(font->GetGlyphBitmap(kHiraganaA, m, buffer.data(), size - 1), kGlyphError);
    EXPECT_EQ(font->GetGlyphBitmap(kHiraganaA, m, buffer.data(), size), size);
}

TEST(FontService, BoldWithoutBoldStyleIsEmboldenedByOneGridPixel)
{
    auto regular = Font::Open(kGothic, 26, 400, 0);
    // Weight 700 on a face with no bold style switches on synthetic bold.
    auto bold = Font::Open(kGothic, 26, 700, 0);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_FALSE(regular->IsSyntheticBold());
    EXPECT_TRUE(bold->IsSyntheticBold());
    for (uint16_t code : {kHiraganaA, kKanjiA}) {
        const Glyph r = Render(*regular, code);
        const Glyph b = Render(*bold, code);
        // Emboldening widens the box and the advance by one each, keeps the height, and must add
        // ink.
        EXPECT_EQ(b.metrics.blackBoxX, r.metrics.blackBoxX + 1) << code;
        EXPECT_EQ(b.metrics.blackBoxY, r.metrics.blackBoxY) << code;
        EXPECT_EQ(b.metrics.cellIncX, r.metrics.cellIncX + 1) << code;
        size_t inkR = 0, inkB = 0;
        for (uint8_t v : r.bits) inkR += __builtin_popcount(v);
        for (uint8_t v : b.bits) inkB += __builtin_popcount(v);
        EXPECT_GT(inkB, inkR) << code;
    }
}

TEST(FontService, VerticalFacesStackUprightGlyphsDownAColumn)
{
    auto horizontal = Font::Open(kGothic, 26, 400, 0);
    // The leading '@' asks for a vertical face of the same family.
    auto vertical = Font::Open(kVerticalGothic, 26, 400, 0);
    ASSERT_NE(vertical, nullptr);
    const auto fm = vertical->GetMetrics();
    for (uint16_t code : {kHiraganaA, kKanjiA}) {
        const Glyph h = Render(*horizontal, code);
        const Glyph v = Render(*vertical, code);
        // Upright: the same black box; the pen moves down, not right.
        EXPECT_EQ(v.metrics.blackBoxX, h.metrics.blackBoxX);
        EXPECT_EQ(v.metrics.blackBoxY, h.metrics.blackBoxY);
        // Upright means bit-for-bit the same bitmap; only the advance turns into a downward
        // cellIncY.
        EXPECT_EQ(v.bits, h.bits);
        EXPECT_EQ(v.metrics.cellIncX, 0);
        EXPECT_NEAR(-v.metrics.cellIncY, h.metrics.cellIncX, 8);
        // Placed as the engine places vertical glyphs, the ink lies inside the column and below
        // the pen, horizontally centred within a pixel.
        const int32_t x = (v.metrics.originX >> 3) + fm.descent;
        const int32_t y = -(v.metrics.originY >> 3);
        const int32_t width = static_cast<int32_t>((v.metrics.blackBoxX + 7) / 8);
        EXPECT_GE(x, 0);
        EXPECT_LE(x + width, fm.ascent + fm.descent);
        // Centring means the ink's left offset and its width add up to about the column width,
        // within 3.
        EXPECT_NEAR(2 * x + width, fm.ascent + fm.descent, 3);
        EXPECT_GE(y, 0);
        EXPECT_LE(y, fm.ascent + fm.descent);
    }
}

TEST(FontService, EscapementRotatesTheAdvance)
{
    auto upright = Font::Open(kGothic, 26, 400, 0);
    // An escapement of 900 moves the whole advance from x into y.
    auto turned = Font::Open(kGothic, 26, 400, 900);
    ASSERT_NE(turned, nullptr);
    const Glyph u = Render(*upright, kKanjiA);
    const Glyph t = Render(*turned, kKanjiA);
    EXPECT_EQ(t.metrics.cellIncX, 0);
    EXPECT_EQ(t.metrics.cellIncY, u.metrics.cellIncX);
    // Turning the bitmap swaps its width and height, within 1 for rounding.
    EXPECT_NEAR(t.metrics.blackBoxX, u.metrics.blackBoxY, 1);
    EXPECT_NEAR(t.metrics.blackBoxY, u.metrics.blackBoxX, 1);
}

TEST(FontService, CodesMapToUnicodeThroughCp932)
{
    struct Case {
        uint16_t code;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x41, u'A'},        {0x5C, u'\\'},        {0x7E, u'~'},          {0xB1, u'\uFF71'},
        {0x8140, u'\u3000'}, {0x82A0, u'\u3042'},  {0x8340, u'\u30A1'},   {0x889F, u'\u4E9C'},
        {0x8160, u'\uFF5E'}, {0x8740, u'\u2460'},  {0xFA40, u'\u2170'},   {0x81, 0},
        {0x8220, 0},         {0xFFFF, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::CodeToUnicode(c.code), c.unicode) << std::hex << c.code;
    }
}

TEST(FontService, FamilyListNamesFixedPitchJapaneseFacesByTheWindowsFaceTheyStandFor)
{
    const std::vector<std::string> families = platform::ListFontFamilies();
    // Membership is by exact byte string, so a name has to match the CP932 face name itself.
    auto listed = [&](const char* face) { return std::find(families.begin(), families.end(), face) != families.end(); };
    EXPECT_TRUE(listed(kGothic));
    EXPECT_TRUE(listed(kMincho));
    EXPECT_FALSE(listed(kPGothic));  // proportional
    EXPECT_FALSE(listed("IPAGothic"));
    // Each name appears once, and no '@' vertical variant is listed beside its horizontal face.
    for (const std::string& family : families) {
        EXPECT_EQ(std::count(families.begin(), families.end(), family), 1) << family;
        EXPECT_NE(family.front(), '@');
    }
}

TEST(FontService, FaceNamesGiveTheFamilyTheFontOpens)
{
    EXPECT_EQ(platform::FindFontFamily(kGothic), "IPAGothic");
    EXPECT_EQ(platform::FindFontFamily(kMincho), "IPAMincho");
    // An unknown face still yields a nonempty family, the same fallback Open falls back to.
    EXPECT_FALSE(platform::FindFontFamily("No Such Face").empty());
}

}  // namespace
