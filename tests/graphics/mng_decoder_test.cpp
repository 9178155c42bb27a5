/*
 * Tests of the MNG path of the decoders, run through DecodeList and DecodeImage on files that
 * fixtures::EncodeMng builds from one-pixel grey frames. They pin how titles, text and DEFI
 * positions reach each frame, and how TERM sets the list's loop and pingpong flags. They also
 * cover bad frames, damaged chunks, short MHDR and DEFI bodies, and frame rates that pass through
 * unchanged.
 */
#include "decoder_test_util.h"
#include "graphics/decoders/image_loader_mng.h"
#include "tools/imagefixtures/image_fixtures.h"

#include <gtest/gtest.h>

using fixtures::Chunk;
using fixtures::MngFrame;

namespace {

// A one-pixel grey frame of the given level, optionally titled.
MngFrame Frame(uint8_t level, std::string title = "", bool defi = false, int32_t x = 0, int32_t y = 0)
{
    // Width 1, height 1 and colour type 0 make the single sample the frame's only byte, so
    // SamePixels can check a frame by its level.
    MngFrame frame;
    frame.image.width = 1;
    frame.image.height = 1;
    frame.image.colourType = 0;
    frame.image.samples = {level};
    if (!title.empty()) {
        frame.image.texts.push_back({"Title", title});
    }
    frame.defi = defi;
    frame.x = x;
    frame.y = y;
    return frame;
}

}  // namespace

TEST(MngDecoder, FramesKeepTheirTitlesAndTheLastDefiPosition)
{
    // Frames 1 and 3 carry a DEFI. Each later frame takes the most recent DEFI position, so frame
    // 2 sits at (10, 20) and frame 4 at (-5, 7).
    std::vector<MngFrame> frames = {Frame(10, "first", true, 10, 20), Frame(20, "SPOT:save:mask"),
                                    Frame(30, "", true, -5, 7), Frame(40)};
    frames[3].image.texts.push_back({"Text", "words"});
    cImageList list;
    ASSERT_TRUE(DecodeList(fixtures::EncodeMng(64, 48, 15, frames), list));
    ASSERT_EQ(list.frames.size(), 4u);
    EXPECT_EQ(list.fps, 15);
    struct Expected {
        uint8_t level;
        const char* title;
        int32_t x, y;
    };
    const Expected expected[] = {{10, "first", 10, 20}, {20, "SPOT:save:mask", 10, 20}, {30, "", -5, 7}, {40, "", -5, 7}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SamePixels({expected[i].level}, list.frames[i]));
        EXPECT_STREQ(list.frames[i].GetTitle(), expected[i].title);
        EXPECT_EQ(list.frames[i].GetX(), expected[i].x);
        EXPECT_EQ(list.frames[i].GetY(), expected[i].y);
    }
    EXPECT_STREQ(list.frames[3].GetText(), "words");

    // A single image is the first frame, sharing its state.
    cImage image;
    // DecodeImage reads the same file and yields its first frame.
    ASSERT_TRUE(DecodeImage(fixtures::EncodeMng(64, 48, 15, frames), image));
    EXPECT_STREQ(image.GetTitle(), "first");
    EXPECT_EQ(image.GetX(), 10);
}

TEST(MngDecoder, TermSetsLoopAndPingPong)
{
    struct Case {
        int action;
        uint8_t loop, pingpong;
    };
    // The results match loop taking bit 1 of the action and pingpong taking bit 0. The -1 case
    // expects both flags to stay at the 7 set before decoding.
    const Case cases[] = {{3, 1, 1}, {2, 1, 0}, {1, 0, 1}, {0, 0, 0}, {0xFF, 1, 1}, {-1, 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        cImageList list;
        list.loop = list.pingpong = 7;  // an absent TERM leaves the flags alone
        ASSERT_TRUE(DecodeList(fixtures::EncodeMng(1, 1, 10, {Frame(1), Frame(2)}, c.action), list));
        EXPECT_EQ(list.loop, c.loop);
        EXPECT_EQ(list.pingpong, c.pingpong);
    }
}

TEST(MngDecoder, AFileWithoutFramesIsAnEmptyListButNoImage)
{
    const std::string empty = fixtures::EncodeMng(8, 8, 10, {});
    cImageList list;
    EXPECT_TRUE(DecodeList(empty, list));
    EXPECT_TRUE(list.frames.empty());
    cImage image;
    // With no frames DecodeImage has nothing to return. It fails and leaves the image without
    // pixels.
    EXPECT_FALSE(DecodeImage(empty, image));
    EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST(MngDecoder, BadFramesAreDroppedAndDamageKeepsEarlierFrames)
{
    // The middle frame has a one-bit depth: it is dropped, the walk goes on.
    std::vector<MngFrame> frames = {Frame(1, "a"), Frame(0, "bad"), Frame(3, "c")};
    // A depth of 1 makes this frame undecodable. The frame is dropped and the frames after it are
    // still read.
    frames[1].image.depth = 1;
    cImageList list;
    ASSERT_TRUE(DecodeList(fixtures::EncodeMng(1, 1, 10, frames), list));
    ASSERT_EQ(list.frames.size(), 2u);
    EXPECT_STREQ(list.frames[0].GetTitle(), "a");
    EXPECT_STREQ(list.frames[1].GetTitle(), "c");

    // A damaged chunk in the second frame ends the walk with the first frame kept.
    std::string bytes = fixtures::EncodeMng(1, 1, 10, {Frame(1, "a"), Frame(2, "b"), Frame(3, "c")});
    // The first IHDR after the first IEND is the second frame's header. +6 lands two bytes into
    // its data, and flipping a bit there leaves the stored CRC unmatched.
    size_t second = bytes.find("IHDR", bytes.find("IEND"));
    bytes[second + 6] ^= 1;
    ASSERT_TRUE(DecodeList(bytes, list));
    ASSERT_EQ(list.frames.size(), 1u);
    EXPECT_STREQ(list.frames[0].GetTitle(), "a");
}

TEST(MngDecoder, HeaderAndDefiMustHaveTheirSizes)
{
    // A 24-byte MHDR is refused, and with it the whole file.
    std::string header = fixtures::kMngSignature + Chunk("MHDR", std::string(24, '\0'));
    cImageList list;
    EXPECT_FALSE(DecodeList(header + Chunk("MEND", ""), list));

    // A DEFI shorter than 12 bytes leaves the position as it was.
    std::string frame = fixtures::PngChunks(Frame(9).image);
    std::string defi = Chunk("DEFI", fixtures::BigEndian16(0) + std::string(2, '\0') + fixtures::BigEndian32(50) +
                                         fixtures::BigEndian32(60));
    // defi is 2 + 2 + 4 + 4 = 12 bytes and places frames at (50, 60). shortDefi stops after 8
    // bytes.
    std::string shortDefi = Chunk("DEFI", fixtures::BigEndian16(0) + std::string(2, '\0') + fixtures::BigEndian32(1));
    std::string mhdr = fixtures::EncodeMng(1, 1, 10, {});
    // An empty chunk is 12 bytes of length, type and CRC, so cutting 12 bytes drops the MEND and
    // lets further chunks follow the header.
    mhdr.resize(mhdr.size() - 12);  // without its MEND
    ASSERT_TRUE(DecodeList(mhdr + defi + frame + shortDefi + frame + Chunk("MEND", ""), list));
    ASSERT_EQ(list.frames.size(), 2u);
    // The second frame comes after the short DEFI yet keeps (50, 60) from the earlier one.
    EXPECT_EQ(list.frames[1].GetX(), 50);
    EXPECT_EQ(list.frames[1].GetY(), 60);
}

TEST(MngDecoder, FrameRatesAreKeptAsGiven)
{
    // The sprites cope with any rate, so none is changed here.
    for (int32_t ticks : {0, 30, 1000, 2000, -5, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(ticks);
        cImageList list;
        ASSERT_TRUE(DecodeList(fixtures::EncodeMng(1, 1, ticks, {Frame(1)}), list));
        EXPECT_EQ(list.fps, ticks);
    }
}
