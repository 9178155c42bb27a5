/*
 * Checks DecodeImage on BMP files built by fixtures::EncodeBmp: bottom-up rows turned into
 * top-first pixels without padding, 8-bit data read as grey, 32-bit data as four channels, refusal
 * of depths, sizes, orientation or lengths it does not handle, and a last row short of its
 * padding.
 */
#include "decoder_test_util.h"
#include "tools/imagefixtures/image_fixtures.h"

#include <gtest/gtest.h>

TEST(BmpDecoder, RowsComeBottomUpWithoutTheirPadding)
{
    // 3 x 2 at 24 bits: rows of 9 bytes stored 12 apart. Top row first here.
    std::string rows = "\x01\x02\x03\x04\x05\x06\x07\x08\x09"
                       "\x11\x12\x13\x14\x15\x16\x17\x18\x19";
    // 9 pixel bytes per row round up to 12, so two rows add 24 bytes to the 54 of the headers.
    std::string file = fixtures::EncodeBmp(3, 2, 24, rows);
    ASSERT_EQ(file.size(), 54u + 24u);
    cImage image;
    ASSERT_TRUE(DecodeImage(file, image));
    EXPECT_EQ(image.GetChannels(), 3);
    EXPECT_TRUE(SamePixels(std::vector<uint8_t>(rows.begin(), rows.end()), image));

    // 8 bits: grey levels, the colour table not consulted.
    ASSERT_TRUE(DecodeImage(fixtures::EncodeBmp(5, 1, 8, std::string("\x00\x40\x80\xC0\xFF", 5)), image));
    EXPECT_EQ(image.GetChannels(), 1);
    EXPECT_TRUE(SamePixels({0x00, 0x40, 0x80, 0xC0, 0xFF}, image));
}

TEST(BmpDecoder, ThirtyTwoBitPixelsAreOpaqueBlueGreenRed)
{
    // Stored blue, green, red, unused.
    std::string rows("\x10\x20\x30\x99\x40\x50\x60\x00", 8);
    cImage image;
    ASSERT_TRUE(DecodeImage(fixtures::EncodeBmp(2, 1, 32, rows), image));
    EXPECT_EQ(image.GetChannels(), 4);
    // Alpha 255 comes first whatever the fourth stored byte holds, here 0x99 or 0x00.
    EXPECT_TRUE(SamePixels({255, 0x10, 0x20, 0x30, 255, 0x40, 0x50, 0x60}, image));
}

TEST(BmpDecoder, RefusesWhatItCannotShow)
{
    struct Case {
        const char* what;
        std::string file;
    };
    std::string negativeHeight = fixtures::EncodeBmp(2, 1, 24, std::string(6, 'x'));
    negativeHeight[22] = '\xFF';  // height field: -1 (a top-down file)
    negativeHeight[23] = negativeHeight[24] = negativeHeight[25] = '\xFF';
    // The pixel data of 4 rows of 12 bytes is cut to 40 of its 48 bytes; the headers case stops 30
    // bytes in, inside the 54.
    const Case cases[] = {
        {"1 bit", fixtures::EncodeBmp(8, 1, 1, "\xAA")},
        {"4 bits", fixtures::EncodeBmp(2, 1, 4, "\x12")},
        {"16 bits", fixtures::EncodeBmp(2, 1, 16, "abcd")},
        {"40 bits", fixtures::EncodeBmp(1, 1, 40, "abcde")},
        {"64 bits", fixtures::EncodeBmp(1, 1, 64, "abcdefgh")},
        {"width 0", fixtures::EncodeBmp(0, 1, 24, "")},
        {"height 0", fixtures::EncodeBmp(1, 0, 24, "")},
        {"top-down", negativeHeight},
        {"pixels cut short", fixtures::EncodeBmp(4, 4, 24, std::string(48, 'x')).substr(0, 54 + 40)},
        {"headers cut short", fixtures::EncodeBmp(1, 1, 24, "abc").substr(0, 30)},
        {"only the signature", "BM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImage image;
        EXPECT_FALSE(DecodeImage(c.file, image));
    }
}

TEST(BmpDecoder, TheLastRowMayLackItsPadding)
{
    // Rows of 3 bytes are padded to 4, so the file is 54 + 8 bytes, and losing one byte still
    // leaves the top row's 3 pixel bytes whole.
    std::string file = fixtures::EncodeBmp(1, 2, 24, "abcdef");
    file.resize(file.size() - 1);  // the top row is stored last; its padding byte is gone
    cImage image;
    ASSERT_TRUE(DecodeImage(file, image));
    EXPECT_TRUE(SamePixels({'a', 'b', 'c', 'd', 'e', 'f'}, image));
}
