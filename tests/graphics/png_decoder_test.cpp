/*
 * Tests of the PNG decoder and its row filters. Files come from fixtures::EncodePng on PngImage
 * values made by Png, or are built by hand from an Ihdr body and chunks wrapped by PngWithHeader;
 * they are fed to DecodeImage, DecodeList or DecodePNG. The tests pin how each sample layout maps
 * to the image's channel order, and which headers are refused before any image exists. They also
 * check which failures leave a zeroed image of the declared size, how tEXt sets title and text,
 * and the size bounds that keep a header from allocating more than the file can fill.
 * PaethPredictor and UnfilterRow are checked directly against the filter definitions.
 */
#include "decoder_test_util.h"
#include "graphics/decoders/chunk_loader_xng.h"
#include "graphics/decoders/decode_budget.h"
#include "graphics/decoders/image_loader_png.h"
#include "graphics/decoders/png_filter.h"
#include "sanitizer.h"
#include "tools/imagefixtures/image_fixtures.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>

using fixtures::Chunk;
using fixtures::PngImage;

namespace {

PngImage Png(uint32_t width, uint32_t height, uint8_t colourType, uint8_t depth, std::vector<uint16_t> samples)
{
    PngImage png;
    png.width = width;
    png.height = height;
    png.colourType = colourType;
    png.depth = depth;
    png.samples = std::move(samples);
    return png;
}

// A PNG with a hand-made IHDR body and the given chunks after it.
std::string PngWithHeader(const std::string& ihdr, const std::string& rest)
{
    return fixtures::kPngSignature + Chunk("IHDR", ihdr) + rest + Chunk("IEND", "");
}

std::string Ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t type, uint8_t compression = 0,
                 uint8_t filter = 0, uint8_t interlace = 0)
{
    // The body is width and height as big-endian 32-bit values, then depth, colour type,
    // compression, filter and interlace bytes: 13 bytes in all.
    return fixtures::BigEndian32(width) + fixtures::BigEndian32(height) +
           std::string{char(depth), char(type), char(compression), char(filter), char(interlace)};
}

}  // namespace

TEST(PngDecoder, EverySampleLayoutLandsInTheImageLayout)
{
    struct Case {
        const char* what;
        PngImage png;
        int channels;
        std::vector<uint8_t> pixels;
    };
    // Palette entries come out as three bytes per pixel in reversed order.
    PngImage palette8 = Png(2, 1, 3, 8, {1, 0});
    palette8.palette = {{10, 20, 30}, {40, 50, 60}};
    PngImage palette2 = Png(4, 1, 3, 2, {0, 1, 2, 3});
    palette2.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    PngImage palette4 = Png(3, 1, 3, 4, {15, 0, 1});
    palette4.palette.assign(16, {0, 0, 0});
    palette4.palette[15] = {200, 100, 50};
    palette4.palette[1] = {9, 8, 7};
    // Samples below 8 bits are scaled to full range, depth 2 by 85 and depth 4 by 17, so 7 becomes
    // 119. 16-bit samples keep their high byte. Colour order is reversed and alpha moves to the
    // front: RGBA 1,2,3,4 lands as 4,3,2,1, and grey with alpha 7,9 as 9,7. Leftover bits at a
    // row's end are skipped, so the second row starts on a fresh byte.
    const Case cases[] = {
        {"grey 8", Png(2, 1, 0, 8, {10, 200}), 1, {10, 200}},
        {"grey 16 keeps the high byte", Png(2, 1, 0, 16, {0x12FF, 0xAB00}), 1, {0x12, 0xAB}},
        {"grey 2 spreads to full range", Png(4, 1, 0, 2, {0, 1, 2, 3}), 1, {0, 85, 170, 255}},
        {"grey 4 spreads to full range", Png(3, 1, 0, 4, {0, 15, 7}), 1, {0, 255, 119}},
        {"grey 2, leftover bits in the row", Png(3, 2, 0, 2, {3, 2, 1, 1, 2, 3}), 1, {255, 170, 85, 85, 170, 255}},
        {"RGB 8 becomes BGR", Png(1, 1, 2, 8, {1, 2, 3}), 3, {3, 2, 1}},
        {"RGB 16 high bytes in BGR order", Png(1, 1, 2, 16, {0x1234, 0x5678, 0x9ABC}), 3, {0x9A, 0x56, 0x12}},
        {"palette 8", palette8, 3, {60, 50, 40, 30, 20, 10}},
        {"palette 2 indices stay indices", palette2, 3, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"palette 4", palette4, 3, {50, 100, 200, 0, 0, 0, 7, 8, 9}},
        {"grey with alpha puts alpha first", Png(1, 1, 4, 8, {7, 9}), 2, {9, 7}},
        {"grey with alpha 16", Png(1, 1, 4, 16, {0x0701, 0x0902}), 2, {9, 7}},
        {"RGBA becomes ABGR", Png(5, 1, 6, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}),
         4, {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9, 16, 15, 14, 13, 20, 19, 18, 17}},
        {"RGBA 16", Png(1, 1, 6, 16, {0x0100, 0x0200, 0x0300, 0x0400}), 4, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImage image;
        ASSERT_TRUE(DecodeImage(fixtures::EncodePng(c.png), image));
        EXPECT_EQ(image.GetChannels(), c.channels);
        EXPECT_EQ(image.GetWidth(), int32_t(c.png.width));
        EXPECT_EQ(image.GetHeight(), int32_t(c.png.height));
        EXPECT_TRUE(SamePixels(c.pixels, image));
    }
}

TEST(PngDecoder, RefusesHeadersItCannotDecodeBeforeMakingAnImage)
{
    const std::string rows = Chunk("IDAT", fixtures::Deflate(std::string(4, '\0')));
    struct Case {
        const char* what;
        std::string ihdr;
    };
    // Ihdr makes 13 bytes, and the first two cases add or drop one. Width 0x80000001 is past the
    // int32_t range of the image sizes.
    const Case cases[] = {
        {"IHDR of 14 bytes", Ihdr(1, 1, 8, 0) + '\0'},
        {"IHDR of 12 bytes", Ihdr(1, 1, 8, 0).substr(0, 12)},
        {"interlaced", Ihdr(1, 1, 8, 0, 0, 0, 1)},
        {"compression method 1", Ihdr(1, 1, 8, 0, 1)},
        {"filter method 1", Ihdr(1, 1, 8, 0, 0, 1)},
        {"colour type 1", Ihdr(1, 1, 8, 1)},
        {"colour type 5", Ihdr(1, 1, 8, 5)},
        {"colour type 7", Ihdr(1, 1, 8, 7)},
        {"width 0", Ihdr(0, 1, 8, 0)},
        {"height 0", Ihdr(1, 0, 8, 0)},
        {"width beyond 2^31", Ihdr(0x80000001u, 1, 8, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImage image;
        EXPECT_FALSE(DecodeImage(PngWithHeader(c.ihdr, rows), image));
        EXPECT_EQ(image.GetPixels(), nullptr);
        EXPECT_EQ(image.GetChannels(), 0);
    }
}

TEST(PngDecoder, UnsupportedDepthLeavesAZeroImageOfTheDeclaredSize)
{
    // Unlike the headers above, these depths get a 3 x 2 image made first, and it stays zeroed
    // when the decode fails.
    for (uint8_t depth : {1, 3, 5, 32}) {
        SCOPED_TRACE(int(depth));
        // Rows that would be valid at 8 bits, so only the depth can be the reason.
        std::string rows = fixtures::Deflate(std::string("\0\xFF\xFF\xFF\0\xFF\xFF\xFF", 8));
        cImage image;
        EXPECT_FALSE(DecodeImage(PngWithHeader(Ihdr(3, 2, depth, 0), Chunk("IDAT", rows)), image));
        EXPECT_EQ(image.GetChannels(), 1);
        EXPECT_EQ(image.GetWidth(), 3);
        EXPECT_EQ(image.GetHeight(), 2);
        EXPECT_TRUE(AllZero(image));
    }
}

TEST(PngDecoder, PaletteIndicesBeyondThePaletteAreBlack)
{
    PngImage png = Png(3, 1, 3, 8, {5, 1, 255});
    png.palette = {{10, 20, 30}, {40, 50, 60}};
    cImage image;
    ASSERT_TRUE(DecodeImage(fixtures::EncodePng(png), image));
    // Indices 5 and 255 lie beyond the two entries and give black. Index 1 gives 40, 50, 60 in
    // reversed order.
    EXPECT_TRUE(SamePixels({0, 0, 0, 60, 50, 40, 0, 0, 0}, image));

    // Without any PLTE every entry is black.
    png.palette.clear();
    ASSERT_TRUE(DecodeImage(fixtures::EncodePng(png), image));
    EXPECT_TRUE(SamePixels(std::vector<uint8_t>(9, 0), image));
}

TEST(PngDecoder, TitleAndTextComeFromTheirTextChunks)
{
    struct Case {
        std::string chunk;  // tEXt data
        const char* title;
        const char* text;
    };
    // A key of Title in any case sets the title, while Text counts only in that exact case. The
    // value stops at the first zero byte after the key, and a chunk without a zero byte sets
    // nothing.
    const Case cases[] = {
        {std::string("Title\0menu", 10), "menu", ""},
        {std::string("TITLE\0Big", 9), "Big", ""},
        {std::string("tItLe\0mixed", 11), "mixed", ""},
        {std::string("Text\0line", 9), "", "line"},
        {std::string("TEXT\0other case", 15), "", ""},
        {std::string("Comment\0nothing", 15), "", ""},
        {std::string("Title\0cut\0here", 14), "cut", ""},
        {std::string("Title\0", 6), "", ""},
        {"Title without a zero byte", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        std::string rows = Chunk("IDAT", fixtures::Deflate(std::string(2, '\0')));
        cImage image;
        ASSERT_TRUE(DecodeImage(PngWithHeader(Ihdr(1, 1, 8, 0), Chunk("tEXt", c.chunk) + rows), image));
        EXPECT_STREQ(image.GetTitle(), c.title);
        EXPECT_STREQ(image.GetText(), c.text);
    }
}

TEST(PngDecoder, ADamagedChunkEndsTheWalkLikeTheEndOfTheFile)
{
    std::string rows = Chunk("IDAT", fixtures::Deflate(std::string("\0\x2A", 2)));
    std::string title = Chunk("tEXt", std::string("Title\0late", 10));
    // The last byte of a chunk belongs to its CRC.
    title[title.size() - 1] ^= 1;  // stored CRC

    cImage image;
    // The decode still succeeds with the pixels read before the damaged tEXt, but that chunk's
    // title is not set.
    ASSERT_TRUE(DecodeImage(PngWithHeader(Ihdr(1, 1, 8, 0), rows + title), image));
    EXPECT_TRUE(SamePixels({0x2A}, image));
    EXPECT_STREQ(image.GetTitle(), "");

    std::string damagedRows = rows;
    // Length and type take 8 bytes, so index 9 is the second data byte. The failed decode leaves
    // the image zeroed.
    damagedRows[9] ^= 0x40;  // a data byte, so the CRC no longer matches
    EXPECT_FALSE(DecodeImage(PngWithHeader(Ihdr(1, 1, 8, 0), damagedRows), image));
    EXPECT_TRUE(AllZero(image));
}

TEST(PngDecoder, AcceptsAnyDataThatInflatesToExactlyTheRows)
{
    std::mt19937 random(7);
    std::vector<uint16_t> noise(16 * 16 * 4);
    for (uint16_t& s : noise) {
        s = uint16_t(random() & 0xFF);
    }
    struct Case {
        const char* what;
        PngImage png;
        bool outgrowsRows;  // more compressed bytes than filtered rows
    };
    PngImage stored = Png(1, 1, 0, 8, {77});
    stored.level = 0;
    PngImage noisy = Png(16, 16, 6, 8, noise);
    noisy.level = 9;
    PngImage split = Png(16, 16, 6, 8, noise);
    split.idatSize = 1;
    PngImage storedNoise = Png(16, 16, 6, 8, noise);
    storedNoise.level = 0;
    // Every case expects outgrowsRows, so each checks that a deflate stream longer than the
    // filtered rows is still accepted. The bytes must match a reference decoded from level 6 in
    // one IDAT of up to 1 MiB.
    const Case cases[] = {
        {"a one-pixel image in a stored block", stored, true},
        {"noise whose deflated form outgrows the rows", noisy, true},
        {"noise in stored blocks", storedNoise, true},
        {"noise split into one-byte IDAT chunks", split, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string rows = fixtures::FilteredRows(c.png);
        EXPECT_EQ(fixtures::Deflate(rows, c.png.level).size() > rows.size(), c.outgrowsRows);
        cImage image;
        ASSERT_TRUE(DecodeImage(fixtures::EncodePng(c.png), image));
        cImage reference;
        PngImage plain = c.png;
        plain.level = 6;
        plain.idatSize = 1 << 20;
        ASSERT_TRUE(DecodeImage(fixtures::EncodePng(plain), reference));
        EXPECT_TRUE(SamePixels(PixelBytes(reference), image));
    }
}

TEST(PngDecoder, RefusesDataThatInflatesToAnotherSizeLeavingZeroPixels)
{
    // Two rows make 6 bytes, so streams inflating to 5 or 7 bytes fail. So do a missing IDAT, a
    // non-zlib IDAT and a stream cut at 8 bytes, each leaving the 2 x 2 image zeroed.
    const std::string ihdr = Ihdr(2, 2, 8, 0);  // rows of 1 + 2 bytes
    struct Case {
        const char* what;
        std::string chunks;
    };
    const Case cases[] = {
        {"one byte short", Chunk("IDAT", fixtures::Deflate(std::string("\0\x01\x02\0\x03", 5)))},
        {"one byte over", Chunk("IDAT", fixtures::Deflate(std::string("\0\x01\x02\0\x03\x04\x05", 7)))},
        {"no IDAT", ""},
        {"not zlib", Chunk("IDAT", "not a zlib stream")},
        {"cut zlib stream", Chunk("IDAT", fixtures::Deflate(std::string("\0\x01\x02\0\x03\x04", 6)).substr(0, 8))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImage image;
        EXPECT_FALSE(DecodeImage(PngWithHeader(ihdr, c.chunks), image));
        EXPECT_EQ(image.GetWidth(), 2);
        EXPECT_TRUE(AllZero(image));
    }
}

TEST(PngDecoder, HeadersBeyondWhatTheFileCanHoldAllocateNothing)
{
    const std::string rows = Chunk("IDAT", fixtures::Deflate(std::string(64, '\0')));
    // An image the model holds: deflate cannot fit it in a file this small.
    cImage image;
    // 8192 x 8192 RGBA is 256 MiB. The deflate of 64 zero bytes cannot inflate to that, so nothing
    // is allocated.
    EXPECT_FALSE(DecodeImage(PngWithHeader(Ihdr(8192, 8192, 8, 6), rows), image));
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetChannels(), 0);
    // Over the model's byte cap in one direction.
    EXPECT_FALSE(DecodeImage(PngWithHeader(Ihdr(0x40000000, 1, 8, 0), rows), image));
    EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST(PngDecoder, AnImageWhoseOwnDataCannotFillItAllocatesNothing)
{
    // 2000 x 2000 grey takes at least 3,877 bytes of deflate data; the image ends after 19, and
    // the file goes on long enough to pass the bound of its remaining bytes.
    const std::string rows = Chunk("IDAT", fixtures::Deflate(std::string(64, '\0')));
    const std::string bytes = PngWithHeader(Ihdr(2000, 2000, 8, 0), rows) + std::string(8000, '\0');
    cImage image;
    EXPECT_FALSE(DecodeImage(bytes, image));
    EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST(PngDecoder, ImagesOfMoreThanSixteenThousandRowsDecode)
{
    // A long scrolling background, two pixels wide.
    std::vector<uint16_t> samples(2 * 20000);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = uint16_t(i % 251);
    }
    cImage image;
    ASSERT_TRUE(DecodeImage(fixtures::EncodePng(Png(2, 20000, 0, 8, samples)), image));
    EXPECT_EQ(image.GetHeight(), 20000);
    // The last sample has index 2 x 20000 - 1 = 39999, and 39999 mod 251 is 90.
    EXPECT_EQ(*image.GetPixelAt(1, 19999), uint8_t((2 * 20000 - 1) % 251));
}

TEST(PngDecoder, ImageWithItsRowsBeyondWhatOneFileMayTakeAllocatesNothing)
{
    // 11000 x 11000 RGBA at 16 bits: the image itself fits the model (484 MB), but with its
    // inflated rows (968 MB) it passes the bound of one file. The file is long enough that
    // deflate could hold the rows.
    const std::string filler = Chunk("IDAT", std::string(size_t(1) << 20, 'x'));
    cImage image;
    EXPECT_FALSE(DecodeImage(PngWithHeader(Ihdr(11000, 11000, 16, 6), filler), image));
    EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST(PngDecoder, FramesOfOneReaderShareItsBudget)
{
    std::string bytes = fixtures::EncodePng(Png(100, 100, 0, 8, std::vector<uint16_t>(100 * 100, 7)));
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(IsPNG(stream));
    cChunkLoaderXNG chunks(stream);
    // As if earlier frames of the file held nearly all of it.
    ASSERT_TRUE(chunks.GetBudget().Keep(cDecodeBudget::kMaxBytes - 10000));
    cImage image;
    EXPECT_FALSE(DecodePNG(chunks, image));
    EXPECT_EQ(image.GetPixels(), nullptr);

    ASSERT_TRUE(IsPNG(stream));
    // A new cChunkLoaderXNG starts with a budget of its own, so the same file then decodes.
    cChunkLoaderXNG fresh(stream);
    EXPECT_TRUE(DecodePNG(fresh, image));
}

TEST(PngDecoder, MemoryThatCannotBeHadFailsTheDecodeWithoutThrowing)
{
    if (kSanitized) {
        GTEST_SKIP() << "under an address-space limit the sanitizer's allocator reports the memory it cannot "
                        "have as a fault instead of throwing";
    }
    // One row of 8 MB: the image and the inflated rows fit under the limit set below, the
    // decoder's other row buffers do not.
    constexpr uint32_t kWidth = 8u << 20;
    // The deflated data inflates to kWidth + 1 bytes: one filter byte plus the 8 MiB row, at
    // compression level 1.
    const std::string file =
        PngWithHeader(Ihdr(kWidth, 1, 8, 0), Chunk("IDAT", fixtures::Deflate(std::string(kWidth + 1, '\0'), 1)));
    // The limit is measured in a fresh run of this test alone: a child forked from this process
    // would inherit the allocator arenas of threads that earlier tests started, whose reserved
    // space it may grow into without taking more address space. The style is this test's only.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reads its current size in pages and caps its address space at that plus 2 x kWidth
    // + kWidth / 2. That is room for the image and the inflated rows plus half a row. Exit code 0
    // means the decode failed without throwing, and 1 means it succeeded.
    EXPECT_EXIT(
        {
            long pages = 0;
            std::FILE* statm = std::fopen("/proc/self/statm", "r");
            if (!statm || std::fscanf(statm, "%ld", &pages) != 1) {
                // Code 2 when the size cannot be read fails the test instead of running without a
                // limit.
                std::_Exit(2);
            }
            std::fclose(statm);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + 2 * kWidth + kWidth / 2;
            setrlimit(RLIMIT_AS, &limit);
            cImage image;
            std::_Exit(DecodeImage(file, image) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PngDecoder, UnsupportedDepthStillSetsTitleAndText)
{
    // One row of eight 1-bit pixels that inflates to the right size.
    const std::string rows = Chunk("IDAT", fixtures::Deflate(std::string("\0\xAA", 2)));
    const std::string text = Chunk("tEXt", std::string("Title\0タイトル", 14)) + Chunk("tEXt", std::string("Text\0本文", 9));
    cImage image;
    // The decode fails at the depth, yet title and text are set and the image is left zeroed at
    // width 8.
    EXPECT_FALSE(DecodeImage(PngWithHeader(Ihdr(8, 1, 1, 0), text + rows), image));
    EXPECT_STREQ(image.GetTitle(), "タイトル");
    EXPECT_STREQ(image.GetText(), "本文");
    EXPECT_EQ(image.GetWidth(), 8);
    EXPECT_TRUE(AllZero(image));
}

TEST(PngDecoder, ChunksBeforeTheHeaderArePassedOver)
{
    std::string bytes = fixtures::EncodePng(Png(1, 1, 0, 8, {5}));
    // The chunks are inserted after the 8-byte signature, ahead of IHDR. The early tEXt does not
    // become the title.
    bytes.insert(8, Chunk("gAMA", fixtures::BigEndian32(45455)) + Chunk("tEXt", std::string("Title\0early", 11)));
    cImage image;
    ASSERT_TRUE(DecodeImage(bytes, image));
    EXPECT_TRUE(SamePixels({5}, image));
    EXPECT_STREQ(image.GetTitle(), "");
}

TEST(PngDecoder, LoadListGivesOneFrameThatStaysOnFailure)
{
    cImageList list;
    list.frames.resize(3);
    // The three frames already in the list are replaced by the single decoded one.
    ASSERT_TRUE(DecodeList(fixtures::EncodePng(Png(1, 1, 0, 8, {9})), list));
    ASSERT_EQ(list.frames.size(), 1u);
    EXPECT_TRUE(SamePixels({9}, list.frames[0]));

    // A 2 x 1 depth-1 grey image without IDAT fails, yet the list still holds one frame of the
    // declared width.
    EXPECT_FALSE(DecodeList(PngWithHeader(Ihdr(2, 1, 1, 0), ""), list));
    ASSERT_EQ(list.frames.size(), 1u);
    EXPECT_EQ(list.frames[0].GetWidth(), 2);
}

TEST(PngFilter, PaethPrefersLeftThenAbove)
{
    struct Case {
        int a, b, c, expected;
    };
    // a is left, b above and c upper left. p = a + b - c, and the value nearest p wins, ties going
    // to a and then b.
    const Case cases[] = {
        {10, 10, 10, 10},   // all equal: a
        {50, 60, 55, 55},   // pa 5, pb 5, pc 0: c is nearest
        {20, 30, 20, 30},   // b - c 10, a - c 0: b
        {100, 20, 10, 100}, // p 110: a nearest
        {5, 200, 250, 5},   // p -45: a nearest
        {255, 0, 255, 0},   // p 0: b
        {80, 110, 100, 80}, // pa = pc = 10 < pb: a wins the tie
        {110, 80, 100, 80}, // pb = pc = 10 < pa: b wins the tie
        {30, 40, 35, 35},   // p 35 equals c
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaethPredictor(c.a, c.b, c.c), c.expected) << c.a << "," << c.b << "," << c.c;
    }
}

TEST(PngFilter, UnfilterRowFollowsTheDefinitionForEveryTypeAndPixelSize)
{
    std::mt19937 random(11);
    // Filter types 1 to 4 add left, above, their floored average or the Paeth choice, and any
    // other type adds nothing. Bytes before the first full pixel use 0 for left and upper left.
    auto reference = [](uint8_t type, const std::vector<uint8_t>& x, const std::vector<uint8_t>& prev, size_t bpp) {
        std::vector<uint8_t> out(x.size());
        for (size_t i = 0; i < x.size(); ++i) {
            int a = i >= bpp ? out[i - bpp] : 0;
            int b = prev[i];
            int c = i >= bpp ? prev[i - bpp] : 0;
            int p = a + b - c;
            int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            int add = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? paeth : 0;
            out[i] = uint8_t(x[i] + add);
        }
        return out;
    };
    for (size_t bpp : {1, 2, 3, 4, 6, 8}) {
        // A length of 7 with bpp 8 is shorter than one pixel, so every byte takes the no-left
        // path.
        for (size_t length : {bpp, bpp * 5, bpp * 37, size_t(7)}) {
            for (uint8_t type = 0; type <= 6; ++type) {
                std::vector<uint8_t> x(length), prev(length);
                for (size_t i = 0; i < length; ++i) {
                    x[i] = uint8_t(random());
                    prev[i] = uint8_t(random());
                }
                std::vector<uint8_t> expected = reference(type, x, prev, bpp);
                std::vector<uint8_t> out(length, 0xEE);
                UnfilterRow(type, out.data(), x.data(), prev.data(), bpp, length);
                std::vector<uint8_t> inPlace = x;
                // UnfilterRow run with the output and the filtered input in the same buffer must
                // give the same row.
                UnfilterRow(type, inPlace.data(), inPlace.data(), prev.data(), bpp, length);
                for (size_t i = 0; i < length; ++i) {
                    ASSERT_EQ(out[i], expected[i]) << "bpp " << bpp << " type " << int(type) << " byte " << i;
                    ASSERT_EQ(inPlace[i], expected[i]) << "in place, bpp " << bpp << " type " << int(type) << " byte " << i;
                }
            }
        }
    }
}
