/*
 * Tests for cFontPool, which serves 220 kana and punctuation glyphs from a pre-rendered
 * single-channel strip and renders other characters on request. Each test builds a pool and, where
 * needed, a cFontRasterizer on the same face and size, then compares the two. Pooled glyphs are
 * checked as whole size x size cells at offset 0. Other characters are checked against the
 * rasterizer's own offset, advance and pixels. Further cases cover vertical faces, pools without a
 * strip, strips taller than 16384 rows, clipping of ink that overhangs a cell, and the
 * IsPooledChar classification.
 */
#include "graphics/font_pool.h"

#include "graphics/font_rasterizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// This face name is passed to SetFont, and the vertical test prefixes it with @.
constexpr const char* kGothic = "ＭＳ ゴシック";

// The pre-rendered ranges in cell order: first code and count.
constexpr std::pair<uint16_t, int> kRanges[] = {{0x829F, 83}, {0x8340, 87}, {0x8140, 23}, {0x8160, 27}};

// This flattens kRanges so that index n of the result is the code held in cell n. The counts 83 +
// 87 + 23 + 27 add up to the 220 cells.
std::vector<uint16_t> PooledCodes()
{
    std::vector<uint16_t> codes;
    for (auto [first, count] : kRanges) {
        for (int i = 0; i < count; ++i) {
            codes.push_back(static_cast<uint16_t>(first + i));
        }
    }
    return codes;
}

// The rasterizer's glyph as a cell shows it: placed at its offset in a blank size x size square,
// whatever falls outside cut away.
std::vector<uint8_t> CellOf(const cFontImage& glyph, int size)
{
    // The cell starts zero-filled, so pixels the glyph does not cover stay 0.
    std::vector<uint8_t> cell(size_t(size) * size, 0);
    for (int y = 0; y < glyph.GetHeight(); ++y) {
        for (int x = 0; x < glyph.GetWidth(); ++x) {
            const int cx = glyph.GetX() + x;
            const int cy = glyph.GetY() + y;
            // Glyph pixels whose placed position falls outside the square are dropped, which is
            // how a strip cell is expected to clip overhanging ink.
            if (cx >= 0 && cx < size && cy >= 0 && cy < size) {
                cell[size_t(cy) * size + cx] = *glyph.GetPixelAt(x, y);
            }
        }
    }
    return cell;
}

void ExpectPixels(const cImage& image, const std::vector<uint8_t>& expected)
{
    // This checks the size first, then each byte, and stops at the first mismatch with its index.
    ASSERT_EQ(static_cast<size_t>(image.GetByteSize()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(int{image.GetPixels()[i]}, int{expected[i]}) << "index " << i;
    }
}

TEST(FontPool, KanaAndPunctuationComeFromTheirCellsInTableOrder)
{
    constexpr int kSize = 24;
    cFontPool pool;
    ASSERT_TRUE(pool.SetFont(kGothic, kSize, false));
    const cImage& strip = pool.GetStrip();
    // The strip stacks one size x size cell per pooled code vertically, so it is 24 wide and 24 x
    // 220 = 5280 rows high.
    ASSERT_EQ(cFontPool::kPooledCount, 220);
    EXPECT_EQ(strip.GetChannels(), 1);
    EXPECT_EQ(strip.GetWidth(), kSize);
    EXPECT_EQ(strip.GetHeight(), kSize * 220);

    cFontRasterizer rasterizer;
    ASSERT_TRUE(rasterizer.SetFont(kGothic, kSize, false));
    const std::vector<uint16_t> codes = PooledCodes();
    ASSERT_EQ(codes.size(), 220u);
    for (size_t n = 0; n < codes.size(); ++n) {
        SCOPED_TRACE(codes[n]);
        cFontImage glyph;
        // Every pooled glyph is expected as a full cell at offset 0 with a one-cell horizontal
        // advance, whatever the rasterizer's ink bounds.
        ASSERT_TRUE(pool.GetGlyph(glyph, codes[n]));
        ASSERT_EQ(glyph.GetWidth(), kSize);
        ASSERT_EQ(glyph.GetHeight(), kSize);
        EXPECT_EQ(glyph.GetX(), 0);
        EXPECT_EQ(glyph.GetY(), 0);
        EXPECT_EQ(glyph.GetAdvanceX(), kSize);
        EXPECT_EQ(glyph.GetAdvanceY(), 0);
        // Cell n is strip rows n x size onward (so あ, cell 1, is rows 24 to 47), and holds the
        // rasterizer's own glyph at its offset.
        const uint8_t* row = strip.GetPixelAt(0, static_cast<int>(n) * kSize);
        // The glyph must first equal the strip's bytes for cell n, and then those bytes must equal
        // the rasterizer's glyph as placed by CellOf.
        ExpectPixels(glyph, std::vector<uint8_t>(row, row + kSize * kSize));
        cFontImage own;
        rasterizer.RenderGlyph(own, codes[n]);
        ExpectPixels(glyph, CellOf(own, kSize));
    }
}

TEST(FontPool, OtherCharactersAreRenderedOnRequest)
{
    cFontPool pool;
    ASSERT_TRUE(pool.SetFont(kGothic, 24, false));
    cFontRasterizer rasterizer;
    ASSERT_TRUE(rasterizer.SetFont(kGothic, 24, false));
    // A kanji, the code after the punctuation range, and a full-width capital, which is classed
    // with the pooled characters but has no cell.
    for (uint16_t code : {uint16_t{0x889F}, uint16_t{0x8157}, uint16_t{0x8260}, uint16_t{'A'}}) {
        SCOPED_TRACE(code);
        cFontImage fromPool, own;
        // Unpooled codes must match the rasterizer in offset, advance, size and every pixel.
        ASSERT_TRUE(pool.GetGlyph(fromPool, code));
        ASSERT_TRUE(rasterizer.RenderGlyph(own, code));
        EXPECT_EQ(fromPool.GetX(), own.GetX());
        EXPECT_EQ(fromPool.GetY(), own.GetY());
        EXPECT_EQ(fromPool.GetAdvanceX(), own.GetAdvanceX());
        EXPECT_EQ(fromPool.GetWidth(), own.GetWidth());
        EXPECT_EQ(fromPool.GetHeight(), own.GetHeight());
        ExpectPixels(fromPool, std::vector<uint8_t>(own.GetPixels(), own.GetPixels() + own.GetByteSize()));
    }
}

TEST(FontPool, VerticalFacesAdvanceDown)
{
    cFontPool pool;
    // The @-prefixed face gives a vertical pool: the advance moves down by the size instead of
    // across, while the cell stays 20 wide.
    ASSERT_TRUE(pool.SetFont("@ＭＳ ゴシック", 20, false));
    cFontImage glyph;
    ASSERT_TRUE(pool.GetGlyph(glyph, 0x82A0));
    EXPECT_EQ(glyph.GetAdvanceX(), 0);
    EXPECT_EQ(glyph.GetAdvanceY(), 20);
    EXPECT_EQ(glyph.GetWidth(), 20);
}

TEST(FontPool, WithoutStripEveryCharacterIsRendered)
{
    // A pool that never had SetFont called still answers true, but with no pixels.
    cFontPool never;
    cFontImage glyph;
    EXPECT_TRUE(never.GetGlyph(glyph, 0x82A0));
    EXPECT_EQ(glyph.GetPixels(), nullptr);

    // Size 0 gives no strip: the font's default size answers instead, at the glyph's own offset.
    cFontPool empty;
    ASSERT_TRUE(empty.SetFont(kGothic, 0, false));
    EXPECT_EQ(empty.GetStrip().GetPixels(), nullptr);
    ASSERT_TRUE(empty.GetGlyph(glyph, 0x82A0));
    // Without a strip, 0x82A0 comes from the rasterizer, with pixels and a positive advance.
    EXPECT_NE(glyph.GetPixels(), nullptr);
    EXPECT_GT(glyph.GetAdvanceX(), 0);
}

TEST(FontPool, LargeSizesKeepTheirStrip)
{
    // 75 pixels and up make strips more than 16384 rows high.
    for (int32_t size : {75, 96}) {
        SCOPED_TRACE(size);
        cFontPool pool;
        ASSERT_TRUE(pool.SetFont(kGothic, size, false));
        const cImage& strip = pool.GetStrip();
        // Strips this tall must still exist: 75 x 220 = 16500 rows and 96 x 220 = 21120 rows.
        ASSERT_NE(strip.GetPixels(), nullptr);
        EXPECT_EQ(strip.GetWidth(), size);
        EXPECT_EQ(strip.GetHeight(), size * 220);
        cFontImage glyph;
        ASSERT_TRUE(pool.GetGlyph(glyph, 0x82A0));
        EXPECT_EQ(glyph.GetX(), 0);
        EXPECT_EQ(glyph.GetY(), 0);
        EXPECT_EQ(glyph.GetWidth(), size);
        EXPECT_EQ(glyph.GetHeight(), size);
        EXPECT_EQ(glyph.GetAdvanceX(), size);
        EXPECT_EQ(glyph.GetAdvanceY(), 0);
        // The memcmp starts at strip row size, so it compares the whole of cell 1 (0x82A0), size x
        // size bytes.
        EXPECT_EQ(std::memcmp(glyph.GetPixels(), strip.GetPixelAt(0, size), size_t(size) * size_t(size)), 0);
    }
}

TEST(FontPool, InkBelowACellNeverReachesTheNext)
{
    // At 12 pixels the full-width parallel sign (cell 195) reaches one row below its cell.
    constexpr int kSize = 12;
    constexpr uint16_t kTall = 0x8162;
    constexpr uint16_t kNext = 0x8163;
    cFontRasterizer rasterizer;
    ASSERT_TRUE(rasterizer.SetFont(kGothic, kSize, false));
    cFontImage tall;
    ASSERT_TRUE(rasterizer.RenderGlyph(tall, kTall));
    // This guards the test's premise. Unless the rasterized 0x8162 has nonzero ink at a placed row
    // of 12 or more, the rest of the test proves nothing.
    bool inkBelow = false;
    for (int y = 0; y < tall.GetHeight(); ++y) {
        for (int x = 0; x < tall.GetWidth(); ++x) {
            inkBelow |= tall.GetY() + y >= kSize && *tall.GetPixelAt(x, y) != 0;
        }
    }
    ASSERT_TRUE(inkBelow) << "the fixture glyph no longer reaches below its cell";

    cFontPool pool;
    ASSERT_TRUE(pool.SetFont(kGothic, kSize, false));
    cFontImage next, own;
    // 0x8163 is cell 196, directly below cell 195. It must equal its own glyph clipped to the
    // cell, with none of the overhang from the cell above.
    ASSERT_TRUE(pool.GetGlyph(next, kNext));
    ASSERT_TRUE(rasterizer.RenderGlyph(own, kNext));
    ExpectPixels(next, CellOf(own, kSize));
}

TEST(FontPool, PooledCharClassIncludesFullWidthLatin)
{
    struct Case {
        uint32_t code;
        bool pooled;
    };
    // These cases sit on the pooled class boundaries: the four cell ranges, plus 0x824F to 0x8258,
    // 0x8260 to 0x8279 and 0x8281 to 0x829A, which are classed as pooled though they have no
    // cells. 0x182A0, which is above 16 bits, is expected to count as pooled, and 'A' is not.
    const Case cases[] = {
        {0x829E, false}, {0x829F, true},  {0x82F1, true},  {0x82F2, false}, {0x833F, false},
        {0x8340, true},  {0x8396, true},  {0x8397, false}, {0x824E, false}, {0x824F, true},
        {0x8258, true},  {0x8259, false}, {0x8260, true},  {0x8279, true},  {0x827A, false},
        {0x8280, false}, {0x8281, true},  {0x829A, true},  {0x813F, false}, {0x8140, true},
        {0x8156, true},  {0x8157, false}, {0x815F, false}, {0x8160, true},  {0x817A, true},
        {0x817B, false}, {0x182A0, true}, {0x41, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cFontPool::IsPooledChar(c.code), c.pooled) << std::hex << c.code;
    }
}

}  // namespace
