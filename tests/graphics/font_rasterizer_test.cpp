/*
 * Tests for the glyph rasterizer. The first part tests the free helpers on small hand-built
 * buffers: ReduceGlyphBitmap, which turns 8 x 8 blocks of a 1-bit bitmap into coverage bytes;
 * WidenGlyphBold, which thickens strokes for bold; and PlaceGlyph, which turns an origin into a
 * pixel offset. These tests check exact bytes. The second part runs cFontRasterizer end to end on
 * a real face at height 26. It checks glyph geometry against the line's cell and compares regular
 * with bold and horizontal with vertical renderings of the same code.
 */
#include "graphics/font_rasterizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr const char* kGothic = "ＭＳ ゴシック";
constexpr const char* kVerticalGothic = "@ＭＳ ゴシック";
constexpr uint16_t kHiraganaA = 0x82A0;  // あ
constexpr uint16_t kKanjiA = 0x889F;     // 亜

TEST(GlyphReduction, EightByEightBlocksBecomeCoverage)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> rows;  // one byte per source row: a single column of 8 sub-pixels
        uint8_t expected;
    };
    // Each set bit is one sub-pixel of an 8 x 8 block. The expected values are 4 x the set
    // sub-pixels - 1 for a non-empty block and 0 for an empty one: 64 gives 255, 32 gives 127, 8
    // gives 31 and 1 gives 3. A block cut short is not scaled up, so three full rows give 24
    // sub-pixels and 95.
    const Case cases[] = {
        {"full block", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 255},
        {"one row", {0, 0, 0, 0xFF, 0, 0, 0, 0}, 31},
        {"one sub-pixel", {0, 0, 0, 0, 0, 0, 0x01, 0}, 3},
        {"empty", {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"half of every row", {0xF0, 0x0F, 0xAA, 0x55, 0xF0, 0x0F, 0xAA, 0x55}, 127},
        {"one sub-pixel per row", {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, 31},
        {"three full rows, block cut short", {0xFF, 0xFF, 0xFF}, 95},
        {"one row, block cut short", {0x80}, 3},
    };
    for (const Case& c : cases) {
        // Source rows are 4 bytes wide; the tested column is byte 1, the others stay blank.
        std::vector<uint8_t> src(c.rows.size() * 4, 0);
        for (size_t r = 0; r < c.rows.size(); ++r) {
            src[r * 4 + 1] = c.rows[r];
        }
        // The buffer is pre-filled with 0xEE, so the checks on bytes 0, 2 and 3 show that blank
        // columns are written as 0 rather than skipped.
        uint8_t dst[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        ReduceGlyphBitmap(src.data(), 4, static_cast<uint32_t>(c.rows.size()), dst, 4);
        EXPECT_EQ(dst[1], c.expected) << c.what;
        EXPECT_EQ(dst[0], 0) << c.what;
        EXPECT_EQ(dst[2], 0) << c.what;
        EXPECT_EQ(dst[3], 0) << c.what;
    }
}

TEST(GlyphReduction, LastRowSumsOnlyTheRemainingSourceRows)
{
    // A black box 20 sub-pixels wide and 12 high: rows of 4 bytes, 2 output rows into a stride
    // of 5 (the bold column), whose fifth byte the reduction leaves alone.
    std::vector<uint8_t> src(4 * 12, 0xFF);
    uint8_t dst[10];
    std::fill(std::begin(dst), std::end(dst), 0xEE);
    // Rows 0 to 7 make a full block (255), and rows 8 to 11 make a half block of 32 sub-pixels
    // (127). Each of the four source bytes in a row becomes one output column.
    ReduceGlyphBitmap(src.data(), 4, 12, dst, 5);
    const uint8_t expected[10] = {255, 255, 255, 255, 0xEE, 127, 127, 127, 127, 0xEE};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(dst[i], expected[i]) << "index " << i;
    }
}

TEST(GlyphReduction, BoldAddsTheLeftNeighbourRightToLeft)
{
    struct Case {
        std::vector<uint8_t> row;
        uint32_t inkColumns;
        std::vector<uint8_t> expected;
    };
    // Each pixel is expected to gain its left neighbour, capped at 255, working from right to left
    // so that the added value is the one before widening. For example, 200,100,30,0,0 becomes 200,
    // 255 (300 capped), 130, 30, 0; left to right, column 2 would instead get 30 + 255. Only the
    // first inkColumns columns change, and column 0 never does.
    const Case cases[] = {
        {{0, 255, 0, 0}, 4, {0, 255, 255, 0}},
        {{200, 100, 30, 0, 0}, 5, {200, 255, 130, 30, 0}},
        {{10, 20, 30, 40}, 2, {10, 30, 30, 40}},  // columns past the ink stay
        {{90}, 1, {90}},
    };
    for (const Case& c : cases) {
        // The row is duplicated to check that each of the two rows is widened the same way.
        std::vector<uint8_t> twoRows = c.row;
        twoRows.insert(twoRows.end(), c.row.begin(), c.row.end());
        WidenGlyphBold(twoRows.data(), static_cast<uint32_t>(c.row.size()), 2, c.inkColumns);
        for (size_t i = 0; i < twoRows.size(); ++i) {
            EXPECT_EQ(twoRows[i], c.expected[i % c.row.size()]) << "index " << i;
        }
    }
}

TEST(GlyphReduction, OriginsRoundTowardMinusInfinity)
{
    struct Case {
        int32_t originX, originY;
        bool vertical;
        int32_t x, y;  // with ascent 21 and descent 5
    };
    // With ascent 21 and descent 5, the horizontal expectations follow x = floor(originX / 8) and
    // y = 21 - floor(originY / 8). So originX -3 gives -1 rather than 0, and originY -9 gives 21 +
    // 2 = 23. The vertical ones follow x = 5 + floor(originX / 8) and y = -floor(originY / 8), so
    // 8,16 gives 6,-2.
    const Case cases[] = {
        {-3, 0, false, -1, 21},  {17, 160, false, 2, 1}, {0, -9, false, 0, 23},
        {-8, 8, false, -1, 20},  {-9, 7, false, -2, 21}, {8, 16, true, 6, -2},
        {-3, -1, true, 4, 1},
    };
    for (const Case& c : cases) {
        // Both outputs start at 99 so that a value PlaceGlyph left unwritten would show.
        int32_t x = 99, y = 99;
        PlaceGlyph(c.originX, c.originY, 21, 5, c.vertical, x, y);
        EXPECT_EQ(x, c.x) << c.originX << "," << c.originY << (c.vertical ? " vertical" : "");
        EXPECT_EQ(y, c.y) << c.originX << "," << c.originY << (c.vertical ? " vertical" : "");
    }
}

TEST(FontRasterizer, RefusesWithoutFontAndForCodeZero)
{
    cFontRasterizer rasterizer;
    cFontImage glyph;
    EXPECT_FALSE(rasterizer.RenderGlyph(glyph, kHiraganaA));
    EXPECT_EQ(glyph.GetPixels(), nullptr);
    ASSERT_TRUE(rasterizer.SetFont(kGothic, 26, false));
    EXPECT_FALSE(rasterizer.RenderGlyph(glyph, 0));
    EXPECT_FALSE(rasterizer.RenderGlyph(glyph, 0x81));  // a lone lead byte is no character
    // A failed SetFont leaves no font behind.
    EXPECT_FALSE(rasterizer.SetFont(kGothic, 100000, false));
    EXPECT_FALSE(rasterizer.RenderGlyph(glyph, kHiraganaA));
}

// Ink columns and rows of a coverage glyph.
struct Ink {
    // These start values are replaced by any inked pixel, so a glyph with no ink keeps right and
    // bottom at -1.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long total = 0;
};

Ink InkOf(const cFontImage& glyph)
{
    Ink ink;
    for (int y = 0; y < glyph.GetHeight(); ++y) {
        for (int x = 0; x < glyph.GetWidth(); ++x) {
            const uint8_t v = *glyph.GetPixelAt(x, y);
            if (v != 0) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ink.total += v;
            }
        }
    }
    return ink;
}

TEST(FontRasterizer, RealGlyphsSitInsideTheirCellWithInkAtTheBlackBoxEdges)
{
    struct Case {
        uint16_t code;
        int32_t advance;  // in pixels at height 26: an em of about 24
    };
    // At height 26, the full-width codes are expected to advance 24 pixels and the Latin letters
    // 12.
    const Case cases[] = {{kHiraganaA, 24}, {kKanjiA, 24}, {0x8341, 24}, {'A', 12}, {'g', 12}};
    cFontRasterizer rasterizer;
    ASSERT_TRUE(rasterizer.SetFont(kGothic, 26, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        cFontImage glyph;
        ASSERT_TRUE(rasterizer.RenderGlyph(glyph, c.code));
        EXPECT_EQ(glyph.GetChannels(), 1);
        EXPECT_EQ(glyph.GetWidth() % 4, 0);  // source rows are 32-bit aligned
        EXPECT_EQ(glyph.GetAdvanceX(), c.advance);
        EXPECT_EQ(glyph.GetAdvanceY(), 0);
        const Ink ink = InkOf(glyph);
        // The image starts at the black box: ink in its first column and row and last row.
        EXPECT_EQ(ink.left, 0);
        EXPECT_EQ(ink.top, 0);
        EXPECT_EQ(ink.bottom, glyph.GetHeight() - 1);
        EXPECT_LT(ink.right, glyph.GetWidth());
        // Within the line's cell of 26 rows, inside the advance.
        EXPECT_GE(glyph.GetX(), 0);
        EXPECT_LE(glyph.GetX() + ink.right, c.advance);
        EXPECT_GE(glyph.GetY(), 0);
        EXPECT_LE(glyph.GetY() + glyph.GetHeight(), 26);
    }
}

TEST(FontRasterizer, SpacesHaveAdvanceAndNoPixels)
{
    cFontRasterizer rasterizer;
    ASSERT_TRUE(rasterizer.SetFont(kGothic, 26, false));
    // 0x8140 has a full-width advance of 24 and ' ' a half-width advance of 12. Both render
    // successfully with no pixel buffer.
    for (auto [code, advance] : {std::pair<uint16_t, int32_t>{0x8140, 24}, {' ', 12}}) {
        cFontImage glyph;
        EXPECT_TRUE(rasterizer.RenderGlyph(glyph, code));
        EXPECT_EQ(glyph.GetPixels(), nullptr);
        EXPECT_EQ(glyph.GetAdvanceX(), advance);
    }
}

TEST(FontRasterizer, BoldAddsAColumnAndWidensStrokes)
{
    cFontRasterizer regular;
    cFontRasterizer bold;
    ASSERT_TRUE(regular.SetFont(kGothic, 26, false));
    ASSERT_TRUE(bold.SetFont(kGothic, 26, true));
    for (uint16_t code : {kHiraganaA, kKanjiA}) {
        cFontImage r, b;
        ASSERT_TRUE(regular.RenderGlyph(r, code));
        ASSERT_TRUE(bold.RenderGlyph(b, code));
        // Bold must add at least one column without moving the origin, and must carry more than a
        // third more total coverage.
        EXPECT_GE(b.GetWidth(), r.GetWidth() + 1) << code;
        EXPECT_EQ(b.GetHeight(), r.GetHeight()) << code;
        EXPECT_EQ(b.GetX(), r.GetX()) << code;
        EXPECT_EQ(b.GetY(), r.GetY()) << code;
        EXPECT_GT(InkOf(b).total, InkOf(r).total * 4 / 3) << code;
        // One pixel wider, two when the emboldened outline crosses into the next 8x8 block.
        EXPECT_GE(InkOf(b).right, InkOf(r).right + 1) << code;
        EXPECT_LE(InkOf(b).right, InkOf(r).right + 2) << code;
    }
}

TEST(FontRasterizer, VerticalFacesPlaceGlyphsDownTheColumn)
{
    cFontRasterizer horizontal;
    cFontRasterizer vertical;
    ASSERT_TRUE(horizontal.SetFont(kGothic, 26, false));
    ASSERT_TRUE(vertical.SetFont(kVerticalGothic, 26, false));
    cFontImage h, v;
    ASSERT_TRUE(horizontal.RenderGlyph(h, kKanjiA));
    ASSERT_TRUE(vertical.RenderGlyph(v, kKanjiA));
    EXPECT_EQ(v.GetAdvanceX(), 0);
    // A vertical face is expected to turn the horizontal advance into a downward one and to render
    // identical bytes; only the placement differs.
    EXPECT_EQ(v.GetAdvanceY(), h.GetAdvanceX());
    ASSERT_EQ(v.GetByteSize(), h.GetByteSize());
    for (int i = 0; i < v.GetByteSize(); ++i) {
        ASSERT_EQ(v.GetPixels()[i], h.GetPixels()[i]) << "index " << i;
    }
    // Centred across the 26-pixel column, and below the pen.
    const Ink ink = InkOf(v);
    // X + X + ink width equals the column width when the left and right margins are equal. Being
    // within 3 of 26 means the ink is roughly centred.
    EXPECT_NEAR(v.GetX() + v.GetX() + ink.right + 1, 26, 3);
    EXPECT_GE(v.GetY(), 0);
    EXPECT_LE(v.GetY() + v.GetHeight(), 26);
}

}  // namespace
