/*
 * Exercises cSoundLoader on Ogg Vorbis data encoded by ogg_fixtures: format and decoded size after
 * Open, sample-exact looping between the start and end tags, reads with the loop flag off or with
 * no tags, reopening and closing, and inputs that are empty, damaged or claim lengths past the
 * size cap. Expected samples come from DecodeAll of the untagged file, whose frame numbers the
 * tags index. Read takes a byte count, and the tests expect it to return false when it falls
 * short, with the rest of the buffer zeroed.
 */
#include "foundation/sound/sound_loader.h"

#include "foundation/sound/sound_fixtures.h"
#include "foundation/stream.h"
#include "tools/oggfixtures/ogg_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ogg_fixtures::EncodeOgg;
using sound_fixtures::MeasureFrequency;
using ogg_fixtures::Tags;

constexpr uint32_t kFrame = 4;  // bytes of one 16-bit stereo frame

// The three-tone file, encoded once, with and without the loop tags.
const std::vector<uint8_t>& LoopFile()
{
    // Function-local statics encode each file on first use only; the tags make frames 44100 to
    // 88200, the second of the three tones, the loop.
    static const std::vector<uint8_t> file =
        EncodeOgg(ogg_fixtures::ThreeTones(), 2, 44100, {{"start", "44100"}, {"end", "88200"}});
    return file;
}

const std::vector<uint8_t>& PlainFile()
{
    static const std::vector<uint8_t> file = EncodeOgg(ogg_fixtures::ThreeTones(), 2, 44100);
    return file;
}

bool Open(cSoundLoader& loader, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> copy = bytes;  // freed before any read: the loader keeps its own
    cStream stream(copy.data(), static_cast<uint32_t>(copy.size()));
    return loader.Open(stream);
}

// Every frame of a file, decoded straight through without looping.
std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& bytes)
{
    cSoundLoader loader;
    EXPECT_TRUE(Open(loader, bytes));
    // GetSize is in bytes, so halving it gives the number of int16 samples.
    std::vector<int16_t> pcm(loader.GetSize() / 2);
    EXPECT_TRUE(loader.Read(pcm.data(), loader.GetSize()));
    return pcm;
}

// Reads frames frames in calls of at most piece frames.
std::vector<int16_t> ReadFrames(cSoundLoader& loader, uint32_t frames, uint32_t piece)
{
    // Two int16 samples per stereo frame; each call writes starting at sample done × 2.
    std::vector<int16_t> out(frames * 2);
    for (uint32_t done = 0; done < frames; done += piece) {
        const uint32_t n = std::min(piece, frames - done);
        EXPECT_TRUE(loader.Read(&out[done * 2], n * kFrame)) << "read at frame " << done;
    }
    return out;
}

TEST(SoundLoaderOgg, OpenReportsTheFormatAndDecodedSize)
{
    struct Case {
        uint32_t channels, rate, frames;
    };
    const Case cases[] = {{2, 44100, 44100}, {1, 22050, 11025}, {1, 8000, 12345}};
    for (const Case& c : cases) {
        cSoundLoader loader;
        ASSERT_TRUE(Open(loader, EncodeOgg(ogg_fixtures::Tone(500, c.rate, c.channels, c.frames, 8000),
                                           c.channels, c.rate)));
        EXPECT_EQ(loader.GetChannels(), int32_t(c.channels)) << c.rate;
        EXPECT_EQ(loader.GetRate(), int32_t(c.rate));
        // Size is frames × channels × 2 bytes: 12345 mono frames give 24690.
        EXPECT_EQ(loader.GetSize(), c.frames * c.channels * 2) << c.rate;
    }
}

TEST(SoundLoaderOgg, LoopJumpsFromTheEndTagToTheStartTagSampleExactly)
{
    const std::vector<int16_t> reference = DecodeAll(PlainFile());
    ASSERT_EQ(reference.size(), 132300u * 2);
    cSoundLoader loader;
    ASSERT_TRUE(Open(loader, LoopFile()));
    loader.SetLoop(true);
    // Pieces shorter than the loop, so each read makes at most one jump.
    const uint32_t frames = 88200 + 44100 * 3 + 1000;
    const std::vector<int16_t> out = ReadFrames(loader, frames, 30000);
    for (uint32_t k = 0; k < frames; ++k) {
        // Before the end tag the output is the file itself; after it, frames cycle through 44100
        // to 88199, so k = 100000 maps to 44100 + 11800 = 55900.
        const uint32_t source = k < 88200 ? k : 44100 + (k - 88200) % 44100;
        ASSERT_EQ(out[k * 2], reference[source * 2]) << "frame " << k << " (source frame " << source << ")";
        ASSERT_EQ(out[k * 2 + 1], reference[source * 2 + 1]) << "frame " << k;
    }
    // Heard: 440 Hz, then only 880 Hz, never the third second's 1320 Hz.
    EXPECT_NEAR(MeasureFrequency(&out[1000 * 2], 40000, 2, 44100), 440, 1);
    // Seconds 1 to 4 fit in the 221500 frames; each window starts 1000 frames in and spans 40000
    // frames, inside a single loop pass.
    for (uint32_t second = 1; second * 44100 + 44100 <= frames; ++second) {
        EXPECT_NEAR(MeasureFrequency(&out[(second * 44100 + 1000) * 2], 40000, 2, 44100), 880, 1)
            << "second " << second;
    }
}

TEST(SoundLoaderOgg, OneReadMakesAtMostOneJump)
{
    cSoundLoader loader;
    ASSERT_TRUE(Open(loader, LoopFile()));
    loader.SetLoop(true);
    // From frame 0: 88200 frames, a jump, 44100 frames, then a second end it may not pass.
    std::vector<int16_t> out((88200 + 44100 + 500) * 2, 1);
    // Asks for 132800 frames, given in bytes as samples × 2; the read stops after frames 0 to
    // 88199 plus one pass of the loop, 132300 frames in all.
    EXPECT_FALSE(loader.Read(out.data(), uint32_t(out.size() * 2)));
    // The buffer was prefilled with 1, so zeros here show that the loader cleared what it did not
    // fill.
    for (size_t i = (88200 + 44100) * 2; i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0) << "sample " << i;
    }
    // The next read goes on from the loop start.
    const std::vector<int16_t> reference = DecodeAll(PlainFile());
    std::vector<int16_t> next(100 * 2);
    EXPECT_TRUE(loader.Read(next.data(), 100 * kFrame));
    for (uint32_t i = 0; i < next.size(); ++i) {
        // The loop start is frame 44100, which is sample 44100 × 2 in the reference.
        ASSERT_EQ(next[i], reference[44100 * 2 + i]) << "sample " << i;
    }
}

TEST(SoundLoaderOgg, WithoutTheLoopFlagTheSoundEndsAtItsEndTag)
{
    const std::vector<int16_t> reference = DecodeAll(PlainFile());
    cSoundLoader loader;
    ASSERT_TRUE(Open(loader, LoopFile()));
    std::vector<int16_t> out(100000 * 2, 1);
    EXPECT_FALSE(loader.Read(out.data(), uint32_t(out.size() * 2)));
    for (uint32_t i = 0; i < out.size(); ++i) {
        // The end tag, not the 132300-frame end of the file, bounds the sound: 88200 frames match,
        // then zeros follow.
        ASSERT_EQ(out[i], i < 88200 * 2 ? reference[i] : 0) << "sample " << i;
    }
    EXPECT_FALSE(loader.Read(out.data(), 4));  // still at the end
}

TEST(SoundLoaderOgg, WithoutTagsTheLoopRestartsAtTheFirstFrame)
{
    const std::vector<int16_t> reference = DecodeAll(PlainFile());
    for (bool loop : {false, true}) {
        cSoundLoader loader;
        ASSERT_TRUE(Open(loader, PlainFile()));
        loader.SetLoop(loop);
        std::vector<int16_t> skip(132000 * 2);
        // 132000 of the 132300 frames are read, leaving 300.
        ASSERT_TRUE(loader.Read(skip.data(), uint32_t(skip.size() * 2)));
        std::vector<int16_t> out(1000 * 2);
        EXPECT_EQ(loader.Read(out.data(), 1000 * kFrame), loop);
        for (uint32_t k = 0; k < 1000; ++k) {
            // The first 300 frames finish the file; with looping, frame k then comes from
            // reference frame k - 300, and without it the output is zeros.
            const int16_t expected = k < 300 ? reference[(132000 + k) * 2] : (loop ? reference[(k - 300) * 2] : 0);
            ASSERT_EQ(out[k * 2], expected) << (loop ? "looping" : "once") << ", frame " << k;
        }
    }
}

TEST(SoundLoaderOgg, LoopStartBeyondTheDataEndsTheReadAfterTheJump)
{
    const std::vector<int16_t> tone = ogg_fixtures::Tone(500, 44100, 2, 4410, 8000);
    // The start tag equals the tone's 4410-frame length, lies far past it, or is negative; in each
    // case both reads must fail.
    for (const char* start : {"4410", "99999", "-5"}) {
        cSoundLoader loader;
        ASSERT_TRUE(Open(loader, EncodeOgg(tone, 2, 44100, {{"start", start}})));
        loader.SetLoop(true);
        std::vector<int16_t> out(5000 * 2);
        EXPECT_FALSE(loader.Read(out.data(), 5000 * kFrame)) << "start " << start;
        EXPECT_FALSE(loader.Read(out.data(), kFrame)) << "start " << start;
    }
}

TEST(SoundLoaderOgg, OpenClearsTheLoopFlagAndCloseForgetsEverything)
{
    cSoundLoader loader;
    ASSERT_TRUE(Open(loader, LoopFile()));
    loader.SetLoop(true);
    // Reopening clears the loop flag set above, so the read below stops at the end tag.
    ASSERT_TRUE(Open(loader, LoopFile()));  // a fresh decoder
    std::vector<int16_t> out(100000 * 2);
    EXPECT_FALSE(loader.Read(out.data(), uint32_t(out.size() * 2)));  // stops at the end tag
    loader.Close();
    EXPECT_EQ(loader.GetChannels(), 0);
    EXPECT_EQ(loader.GetRate(), 0);
    EXPECT_EQ(loader.GetSize(), 0u);
    out[0] = 5;
    EXPECT_FALSE(loader.Read(out.data(), 4));
    // A failed read on a closed loader still zeroes the buffer.
    EXPECT_EQ(out[0], 0);
}

TEST(SoundLoaderOgg, NothingOpenReadsNothing)
{
    cSoundLoader empty;
    int16_t sample = 3;
    EXPECT_FALSE(empty.Read(&sample, 2));
    EXPECT_EQ(empty.GetChannels(), 0);
    cSoundLoader loader;
    ASSERT_TRUE(Open(loader, PlainFile()));
    // An open loader still rejects a null buffer and a zero byte count.
    EXPECT_FALSE(loader.Read(nullptr, 4));
    EXPECT_FALSE(loader.Read(&sample, 0));
}

TEST(SoundLoaderOgg, DamagedFilesFailToOpenCleanly)
{
    const std::vector<uint8_t>& good = PlainFile();
    std::vector<uint8_t> garbage(5000);
    for (size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<uint8_t>(i * 131 + 7);
    }
    std::vector<uint8_t> badHeader = good;
    badHeader[40] ^= 0xFF;  // inside the first page: its checksum no longer matches
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"garbage", garbage},
        {"only the capture pattern", {'O', 'g', 'g', 'S'}},
        {"cut inside the headers", std::vector<uint8_t>(good.begin(), good.begin() + 200)},
        {"damaged first page", badHeader},
    };
    // Each case must fail to open, leave channels, size and rate at 0, and zero-fill a 64-sample
    // read.
    for (const auto& [name, bytes] : cases) {
        cSoundLoader loader;
        EXPECT_FALSE(Open(loader, bytes)) << name;
        EXPECT_EQ(loader.GetChannels(), 0) << name;
        EXPECT_EQ(loader.GetSize(), 0u) << name;
        EXPECT_EQ(loader.GetRate(), 0) << name;
        std::vector<int16_t> out(64, 1);
        EXPECT_FALSE(loader.Read(out.data(), 128)) << name;
        EXPECT_EQ(out, std::vector<int16_t>(64, 0)) << name;
    }
}

TEST(SoundLoaderOgg, DamagedAudioPagesDecodeWhatSurvives)
{
    const std::vector<int16_t> reference = DecodeAll(PlainFile());
    std::vector<uint8_t> bytes = PlainFile();
    // A run of noise over the last third's pages.
    for (size_t i = bytes.size() * 3 / 4; i < bytes.size() * 4 / 5; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 77);
    }
    cSoundLoader loader;
    ASSERT_TRUE(Open(loader, bytes));
    std::vector<int16_t> out(reference.size());
    loader.Read(out.data(), uint32_t(out.size() * 2));  // may end early: the damage is skipped
    // The first second lies well before the damage and decodes as in the good file.
    for (uint32_t i = 0; i < 44100 * 2; ++i) {
        ASSERT_EQ(out[i], reference[i]) << "sample " << i;
    }
    EXPECT_NE(out, reference);  // the damage was reached
}

TEST(SoundLoaderOgg, LengthsBeyondTheCapFailToOpenInsteadOfWrapping)
{
    struct Case {
        int64_t frames;
        bool opens;
    };
    const Case cases[] = {
        {44100, true},
        {(int64_t(1) << 30) + 1, false},  // x 4 bytes would wrap a 32-bit size to 4
        {int64_t(1) << 40, false},
        {int64_t(1) << 62, false},        // x 4 bytes would overflow 64 bits
    };
    const std::vector<uint8_t> file = EncodeOgg(ogg_fixtures::Tone(500, 44100, 2, 44100, 8000), 2, 44100);
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = file;
        // Rewrites the final granule position so that the file claims c.frames frames.
        ogg_fixtures::SetLastGranule(bytes, c.frames);
        cSoundLoader loader;
        EXPECT_EQ(Open(loader, bytes), c.opens) << c.frames << " frames";
        // 44100 frames open at 44100 × 4 = 176400 bytes; any refused length leaves the size at 0.
        EXPECT_EQ(loader.GetSize(), c.opens ? uint32_t(c.frames * 4) : 0u) << c.frames << " frames";
    }
}

}  // namespace
