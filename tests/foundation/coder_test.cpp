/*
 * Tests two coders that share the Run and Transform calls. cEncodeMT XORs data with a byte stream
 * from a seeded generator, and cDecodeZIP inflates a zlib stream. Run returns the number of bytes
 * written, and 0 on failure. Transform returns success and reports the count through written. The
 * generator holds kStateWords words of state and reseeds from the last one when they run out, so
 * the whole stream follows from the seed and a second coder with the same seed undoes the first.
 * cDecodeZIP succeeds only when the whole stream decodes, its checksum matches and the output
 * fits.
 */
#include "foundation/coder.h"

#include "foundation/keystream_constants.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> Keystream(uint32_t seed, size_t n)
{
    // The source is all zeros, and zero XOR key is the key, so out receives the raw keystream.
    std::vector<uint8_t> zeros(n, 0), out(n, 0);
    cEncodeMT coder(seed);
    EXPECT_EQ(coder.Run(out.data(), static_cast<uint32_t>(n), zeros.data(), static_cast<uint32_t>(n)),
              static_cast<int>(n));
    return out;
}

TEST(EncodeMT, KeystreamOfSeedOneMatchesHandComputedBytes)
{
    // Worked out from the generator's definition: word k is 69069^(k+1), tempered, low byte.
    struct Pin {
        size_t position;
        uint8_t byte;
    };
    const Pin pins[] = {
        {0, 0x9C}, {1, 0x0A}, {2, 0xC0}, {3, 0xA7}, {4, 0xFF}, {5, 0xA7}, {6, 0xDE}, {7, 0x5F},
        {622, 0x80}, {623, 0x6F}, {624, 0x2A}, {625, 0x33}, {626, 0x52}, {627, 0x53},
    };
    // 628 bytes run past the last state word, so the pins cover both sides of the refill.
    std::vector<uint8_t> stream = Keystream(1, 628);
    for (const Pin& pin : pins) {
        EXPECT_EQ(stream[pin.position], pin.byte) << "keystream byte " << pin.position;
    }
}

TEST(EncodeMT, RefillAfterTheLastWordReseedsFromThatWord)
{
    // The 625th byte must be the first byte of a stream seeded with the 624th state word.
    const uint32_t seed = 0x12345678u;
    // Word k is the seed times the multiplier to the power k+1, so kStateWords multiplications
    // give the last word; uint32_t arithmetic wraps modulo 2^32.
    uint32_t lastWord = seed;
    for (uint32_t i = 0; i < cEncodeMT::kStateWords; ++i) {
        lastWord *= kKeystreamMultiplier;
    }
    // Two spans of state: the second half is the stream after the refill.
    std::vector<uint8_t> first = Keystream(seed, 2 * cEncodeMT::kStateWords);
    std::vector<uint8_t> refill = Keystream(lastWord, cEncodeMT::kStateWords);
    for (size_t i = 0; i < refill.size(); ++i) {
        ASSERT_EQ(first[cEncodeMT::kStateWords + i], refill[i]) << "byte " << i << " after the refill";
    }
}

TEST(EncodeMT, SecondCoderOfTheSameSeedRestoresTheInputInPlace)
{
    std::vector<uint8_t> original(1500);
    for (size_t i = 0; i < original.size(); ++i) {
        original[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    std::vector<uint8_t> data = original;
    auto size = static_cast<uint32_t>(data.size());
    cEncodeMT scramble(kPackSeed + 9);
    // Here the same buffer is both source and destination.
    ASSERT_EQ(scramble.Run(data.data(), size, data.data(), size), 1500);
    // This ensures the coder actually changed the data, so the round trip below is a real test.
    EXPECT_NE(data, original);
    cEncodeMT descramble(kPackSeed + 9);
    ASSERT_EQ(descramble.Run(data.data(), size, data.data(), size), 1500);
    for (size_t i = 0; i < data.size(); ++i) {
        ASSERT_EQ(data[i], original[i]) << "byte " << i;
    }
}

TEST(EncodeMT, SeedStartsTheStreamOver)
{
    cEncodeMT coder(77);
    uint8_t first[3] = {coder.NextByte(), coder.NextByte(), coder.NextByte()};
    // Drawing from another seed and then reseeding with 77 shows that Seed resets the position as
    // well as the state.
    coder.Seed(5);
    coder.NextByte();
    coder.Seed(77);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(coder.NextByte(), first[i]) << "byte " << i;
    }
}

TEST(EncodeMT, TransformStopsAtTheShorterBuffer)
{
    const uint8_t source[4] = {1, 2, 3, 4};
    uint8_t destination[10];
    std::fill(std::begin(destination), std::end(destination), 0xEE);
    cEncodeMT coder(3);
    int written = -1;
    // The destination has room for 10 bytes, but the source has only 4, so only 4 are written.
    ASSERT_TRUE(coder.Transform(destination, 10, source, 4, written));
    EXPECT_EQ(written, 4);
    std::vector<uint8_t> key = Keystream(3, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(destination[i], source[i] ^ key[i]) << "byte " << i;
    }
    for (int i = 4; i < 10; ++i) {
        EXPECT_EQ(destination[i], 0xEE) << "byte " << i << " beyond the source was touched";
    }

    // The other way round only the destination's 2 bytes are produced.
    EXPECT_EQ(cEncodeMT(3).Run(destination, 2, source, 4), 2);
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    // compress writes a zlib stream with a header in front and an Adler-32 checksum at the end;
    // the damaged cases below alter these parts.
    EXPECT_EQ(compress(out.data(), &size, data.data(), static_cast<uLong>(data.size())), Z_OK);
    // compressBound gave the worst case, so the buffer is shrunk to what compress actually used.
    out.resize(size);
    return out;
}

TEST(DecodeZIP, InflatesAWholeStreamThatFits)
{
    std::vector<uint8_t> plain(5000);
    for (size_t i = 0; i < plain.size(); ++i) {
        // Squaring and shifting give varied bytes, so the compressed stream is not trivial.
        plain[i] = static_cast<uint8_t>((i * i) >> 3);
    }
    std::vector<uint8_t> packed = Compress(plain);
    // Both exact room and spare room succeed, and written reports 5000 rather than the room.
    for (size_t room : {plain.size(), plain.size() + 100}) {
        std::vector<uint8_t> out(room, 0);
        cDecodeZIP coder;
        int written = -1;
        ASSERT_TRUE(coder.Transform(out.data(), static_cast<uint32_t>(room), packed.data(),
                                    static_cast<uint32_t>(packed.size()), written))
            << "room " << room;
        ASSERT_EQ(written, 5000);
        for (size_t i = 0; i < plain.size(); ++i) {
            ASSERT_EQ(out[i], plain[i]) << "byte " << i;
        }
    }
}

TEST(DecodeZIP, RefusesStreamsThatCannotBeWhollyDecoded)
{
    std::vector<uint8_t> plain(3000, 'a');
    plain[1234] = 'b';
    const std::vector<uint8_t> packed = Compress(plain);
    // Cutting 6 bytes removes the 4-byte checksum and the end of the compressed data.
    std::vector<uint8_t> truncated(packed.begin(), packed.end() - 6);
    std::vector<uint8_t> badChecksum = packed;
    // One bit of the final checksum byte is flipped.
    badChecksum.back() ^= 0x01;
    std::vector<uint8_t> badHeader = packed;
    // The first header byte holds the compression method, so zeroing it makes the header invalid.
    badHeader[0] = 0x00;

    struct Case {
        const char* what;
        std::vector<uint8_t> source;
        size_t room;
    };
    const Case cases[] = {
        {"output larger than the destination", packed, plain.size() - 1},
        {"truncated stream", truncated, plain.size()},
        {"damaged checksum", badChecksum, plain.size()},
        {"damaged header", badHeader, plain.size()},
        {"empty source", {}, plain.size()},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(c.room);
        cDecodeZIP coder;
        int written = -1;
        EXPECT_FALSE(coder.Transform(out.data(), static_cast<uint32_t>(out.size()), c.source.data(),
                                     static_cast<uint32_t>(c.source.size()), written))
            << c.what;
        // Run reports the same failure by returning 0 bytes.
        EXPECT_EQ(coder.Run(out.data(), static_cast<uint32_t>(out.size()), c.source.data(),
                            static_cast<uint32_t>(c.source.size())),
                  0)
            << c.what;
    }
}

}  // namespace
