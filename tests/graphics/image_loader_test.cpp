/*
 * Tests for image format detection and chunk reading. CreateImageLoader must pick a loader type
 * from the leading bytes alone. ReadImageList and ReadImage must fail on unknown or truncated
 * data. Crc32 must agree with zlib's crc32 at every tested offset and length. cChunkLoaderXNG must
 * walk chunks in order and refuse to go past a damaged one.
 */
#include "decoder_test_util.h"
#include "graphics/decoders/chunk_loader_xng.h"
#include "graphics/decoders/image_loader_bmp.h"
#include "graphics/decoders/image_loader_mng.h"
#include "graphics/decoders/image_loader_png.h"
#include "graphics/decoders/image_loader_psd.h"
#include "tools/imagefixtures/image_fixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <random>

using fixtures::Chunk;

TEST(ImageLoader, TheFirstBytesChooseTheLoader)
{
    enum Kind { kNone, kBmp, kPng, kMng, kPsd };
    struct Case {
        std::string bytes;
        Kind kind;
    };
    // A BMP needs only its two-byte prefix, even with garbage after it. PNG and MNG need all eight
    // signature bytes, and PSD needs all four. Shorter prefixes, another format's header, and an
    // eight-byte string that starts like the PNG signature get no loader.
    const Case cases[] = {
        {"BM", kBmp},
        {"BMdamaged bitmap", kBmp},
        {std::string(fixtures::kPngSignature, 8), kPng},
        {std::string(fixtures::kPngSignature, 7), kNone},
        {std::string(fixtures::kMngSignature, 8) + "rest", kMng},
        {"8BPS", kPsd},
        {"8BP", kNone},
        {"B", kNone},
        {"", kNone},
        {"GIF89a", kNone},
        {std::string("\x89PNG\r\n\x1A\x0D", 8), kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string bytes = c.bytes;
        cStream stream(bytes.data(), uint32_t(bytes.size()));
        std::unique_ptr<cImageLoader> loader(CreateImageLoader(stream));
        // This maps the loader's dynamic type to a Kind; a loader of any other class also counts
        // as kNone.
        Kind kind = !loader                                               ? kNone
                    : dynamic_cast<cImageLoaderBMP*>(loader.get()) != nullptr ? kBmp
                    : dynamic_cast<cImageLoaderPNG*>(loader.get()) != nullptr ? kPng
                    : dynamic_cast<cImageLoaderMNG*>(loader.get()) != nullptr ? kMng
                    : dynamic_cast<cImageLoaderPSD*>(loader.get()) != nullptr ? kPsd
                                                                               : kNone;
        EXPECT_EQ(kind, c.kind);
    }
}

TEST(ImageLoader, ReadImageListDropsOldFramesEvenWithoutALoader)
{
    cImageList list;
    list.frames.resize(2);
    list.fps = 12;
    list.loop = 1;
    // Failing data still empties frames, but fps and loop keep the values they had.
    EXPECT_FALSE(DecodeList("not an image", list));
    EXPECT_TRUE(list.frames.empty());
    EXPECT_EQ(list.fps, 12);
    EXPECT_EQ(list.loop, 1);

    cImage image;
    EXPECT_FALSE(DecodeImage("B", image));
    EXPECT_FALSE(DecodeImage("BM", image));  // a bitmap loader, but no bitmap
}

TEST(ChunkReader, Crc32MatchesZlibAtEveryAlignmentAndLength)
{
    const char* check = "123456789";
    // 0xCBF43926 is the standard CRC-32 check value for these nine digits.
    EXPECT_EQ(Crc32(GetCrcTables(), check, 9), 0xCBF43926u);
    std::mt19937 random(3);
    std::vector<uint8_t> bytes(300);
    for (uint8_t& b : bytes) {
        b = uint8_t(random());
    }
    for (size_t offset = 0; offset < 8; ++offset) {
        // At each start offset from 0 to 7, lengths grow by 1 + n / 4 (0, 1, 2, 3, 4, 6, 8, 11,
        // 14, ...). This covers short tails and each alignment across the 300 bytes.
        for (size_t n = 0; n + offset <= bytes.size(); n += 1 + n / 4) {
            ASSERT_EQ(Crc32(GetCrcTables(), bytes.data() + offset, n),
                      uint32_t(crc32(0, bytes.data() + offset, uInt(n))))
                << "offset " << offset << " length " << n;
        }
    }
}

TEST(ChunkReader, ReadsChunksInOrderAndStopsAtDamage)
{
    std::string good = Chunk("abcd", "12345") + Chunk("IEND", "");
    std::string bytes = Chunk("IHDR", "head") + Chunk("tEXt", "x") + good;
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cChunkLoaderXNG chunks(stream);
    // No chunk has been read yet, so the type is 0.
    EXPECT_EQ(chunks.GetType(), 0u);
    EXPECT_TRUE(chunks.SkipTo(ChunkType("IHDR")));
    EXPECT_EQ(chunks.GetLength(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunks.GetData()), 4), "head");
    EXPECT_TRUE(chunks.SkipTo(ChunkType("IHDR")));  // the current chunk, nothing read
    EXPECT_TRUE(chunks.SkipTo(ChunkType("abcd")));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunks.GetData()), 5), "12345");
    EXPECT_FALSE(chunks.SkipTo(ChunkType("IDAT")));  // stops at IEND
    EXPECT_EQ(chunks.GetType(), ChunkType("IEND"));
    EXPECT_FALSE(chunks.SkipTo(ChunkType("IDAT")));  // and stays there
    EXPECT_EQ(chunks.NextChunk(), 0u);               // end of the data

    struct Case {
        const char* what;
        std::string bytes;
    };
    // The damage cases are a flipped CRC bit, a changed second type byte (index 5, after the 4
    // length bytes), lengths too large or beyond the data, a CRC cut off at 13 = 4 + 4 + 5 bytes,
    // a partial length, and a first type byte of 0. Each is followed by good chunks, and the
    // reader must not reach their IEND.
    std::string badCrc = Chunk("abcd", "12345");
    badCrc.back() ^= 1;
    std::string badType = Chunk("abcd", "12345");
    badType[5] = 'X';
    const Case damaged[] = {
        {"stored CRC", badCrc},
        {"type byte", badType},
        {"length over 2^31 - 1", fixtures::BigEndian32(0x80000000u) + "abcd"},
        {"length beyond the data", fixtures::BigEndian32(100) + "abcd12345"},
        {"no CRC", Chunk("abcd", "12345").substr(0, 13)},
        {"half a length", std::string(2, '\0')},
        {"a first type byte of 0", Chunk(std::string("\0bcd", 4), "")},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        std::string data = c.bytes + good;
        cStream s(data.data(), uint32_t(data.size()));
        cChunkLoaderXNG reader(s);
        EXPECT_FALSE(reader.SkipTo(ChunkType("IEND")));
    }
}
