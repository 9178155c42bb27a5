/*
 * Checks cMixer on its own, without a device. Voices come from CreateVoice, are filled through
 * Lock, and are started with Play. Mix then renders a given number of frames into interleaved
 * stereo int16_t samples. The tables cover the millibel-to-gain curve, the formats accepted, and
 * the two regions a ring lock can return. Rendered output is compared sample by sample for exact
 * playback, looping, stopping, volume, summing with clipping, and interpolation at other rates.
 * The write cursor's distance ahead of the play cursor is also checked.
 */
#include "foundation/sound/mixer.h"

#include "foundation/sound/sound_fixtures.h"
#include "tools/oggfixtures/ogg_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using sound_fixtures::MeasureFrequency;
using ogg_fixtures::Tone;

// A voice holding the given interleaved samples.
std::shared_ptr<cMixer::cVoice> MakeVoice(cMixer& mixer, const std::vector<int16_t>& pcm,
                                          uint32_t channels, uint32_t rate = cMixer::kRate)
{
    // The whole buffer is the pcm data, so a Lock from 0 returns it all in the first region.
    const auto bytes = static_cast<uint32_t>(pcm.size() * sizeof(int16_t));
    auto voice = mixer.CreateVoice(channels, 16, rate, bytes);
    if (!voice) {
        // A refused format returns null so that callers can assert on it.
        return voice;
    }
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0;
    uint32_t n2 = 0;
    EXPECT_TRUE(voice->Lock(0, bytes, p1, n1, p2, n2));
    std::memcpy(p1, pcm.data(), n1);
    return voice;
}

std::vector<int16_t> Mix(cMixer& mixer, uint32_t frames)
{
    // Output is always two samples per frame, whatever the voices' channel counts.
    std::vector<int16_t> out(frames * 2, 0x5555);  // Mix must overwrite every sample
    mixer.Mix(out.data(), frames);
    return out;
}

// A ramp that differs on the two channels, so a swap or a shift shows.
std::vector<int16_t> Ramp(uint32_t frames, uint32_t channels)
{
    std::vector<int16_t> pcm(frames * channels);
    for (uint32_t i = 0; i < pcm.size(); ++i) {
        // Neighbouring samples differ by 7. With 600 samples the values stay between -3000 and
        // 1193.
        pcm[i] = static_cast<int16_t>(i * 7 - 3000);
    }
    return pcm;
}

TEST(Mixer, GainFollowsMillibelsWithExactEnds)
{
    struct Case {
        int32_t millibels;
        int32_t gain;
    };
    // Gains are 16.16 fixed point, where 65536 is 1.0, rounded to nearest. -2000 mB is 0.1 * 65536
    // = 6553.6, which rounds to 6554, and -9999 mB is about 0.656, which rounds to 1.
    const Case cases[] = {
        {0, 65536},     {100, 65536},   // above 0 is full volume
        {-10000, 0},    {-20000, 0},    // exact silence, not 10^-5
        {-602, 32770},  {-2000, 6554},  // 0.500035 and 0.1 of full scale
        {-9999, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cMixer::GainFromMillibels(c.millibels), c.gain) << c.millibels << " mB";
    }
}

TEST(Mixer, RefusesFormatsItCannotPlay)
{
    struct Case {
        uint32_t channels, bits, rate, bytes;
        bool made;
    };
    // Only 16-bit samples with one or two channels are accepted, and the rate limits are
    // inclusive. The buffer must hold at least one frame, which is 4 bytes for 16-bit stereo.
    const Case cases[] = {
        {2, 16, 44100, 4, true},        {1, 16, 44100, 2, true},
        {1, 16, cMixer::kMinRate, 2, true}, {2, 16, cMixer::kMaxRate, 4, true},
        {0, 16, 44100, 64, false},      {3, 16, 44100, 60, false},  // more than two channels
        {2, 8, 44100, 64, false},       {2, 24, 44100, 60, false},
        {2, 16, cMixer::kMinRate - 1, 64, false}, {2, 16, cMixer::kMaxRate + 1, 64, false},
        {2, 16, 44100, 3, false},       // less than one frame
        {2, 16, 44100, cMixer::kMaxBytes + 1, false},
    };
    cMixer mixer;
    for (const Case& c : cases) {
        EXPECT_EQ(mixer.CreateVoice(c.channels, c.bits, c.rate, c.bytes) != nullptr, c.made)
            << c.channels << " ch, " << c.bits << " bits, " << c.rate << " Hz, " << c.bytes << " bytes";
    }
}

TEST(Mixer, LockRegionsWrapAtTheRingEnd)
{
    struct Case {
        uint32_t offset, bytes;
        bool ok;
        uint32_t length1, length2;
    };
    // The ring is 400 bytes. 300+200 gives 100 bytes up to the end and then 100 bytes from the
    // start. An offset equal to the size, a length of 0, or more than the whole ring is refused.
    const Case cases[] = {
        {0, 400, true, 400, 0},    {100, 300, true, 300, 0},  {300, 200, true, 100, 100},
        {399, 400, true, 1, 399},  {400, 4, false, 0, 0},     {0, 0, false, 0, 0},
        {0, 401, false, 0, 0},
    };
    cMixer mixer;
    auto voice = mixer.CreateVoice(2, 16, 44100, 400);
    ASSERT_TRUE(voice);
    void* base = nullptr;
    void* unused = nullptr;
    uint32_t n = 0;
    // This first lock only learns the buffer's base address, so that each case can check p1 and p2
    // against it.
    ASSERT_TRUE(voice->Lock(0, 4, base, n, unused, n));
    for (const Case& c : cases) {
        void* p1 = nullptr;
        void* p2 = nullptr;
        uint32_t n1 = 0;
        uint32_t n2 = 0;
        ASSERT_EQ(voice->Lock(c.offset, c.bytes, p1, n1, p2, n2), c.ok) << c.offset << "+" << c.bytes;
        if (!c.ok) {
            continue;
        }
        EXPECT_EQ(p1, static_cast<uint8_t*>(base) + c.offset) << c.offset << "+" << c.bytes;
        EXPECT_EQ(n1, c.length1) << c.offset << "+" << c.bytes;
        EXPECT_EQ(n2, c.length2) << c.offset << "+" << c.bytes;
        EXPECT_EQ(p2, c.length2 ? base : nullptr) << c.offset << "+" << c.bytes;
    }
}

TEST(Mixer, FullVolumeAtTheOutputRateIsSampleExact)
{
    for (uint32_t channels : {1u, 2u}) {
        cMixer mixer;
        const std::vector<int16_t> pcm = Ramp(300, channels);
        auto voice = MakeVoice(mixer, pcm, channels);
        ASSERT_TRUE(voice);
        voice->Play(false);
        const std::vector<int16_t> out = Mix(mixer, 300);
        for (uint32_t i = 0; i < 300; ++i) {
            const int16_t left = pcm[i * channels];
            // For mono, channels - 1 is 0, so both sides read the same sample.
            const int16_t right = pcm[i * channels + channels - 1];  // mono feeds both sides
            ASSERT_EQ(out[i * 2], left) << channels << " ch, frame " << i;
            ASSERT_EQ(out[i * 2 + 1], right) << channels << " ch, frame " << i;
        }
    }
}

TEST(Mixer, OneShotStopsAtItsEndWithTheCursorBackAtZero)
{
    cMixer mixer;
    const std::vector<int16_t> pcm = Ramp(100, 2);
    auto voice = MakeVoice(mixer, pcm, 2);
    voice->Play(false);
    const std::vector<int16_t> out = Mix(mixer, 150);  // one chunk past the end
    for (uint32_t i = 0; i < 300; ++i) {
        // 100 stereo frames are 200 samples, and everything after them must be exact zero.
        ASSERT_EQ(out[i], i < 200 ? pcm[i] : 0) << "sample " << i;
    }
    EXPECT_FALSE(voice->IsPlaying());
    uint32_t play = 1;
    uint32_t write = 1;
    voice->GetPosition(play, write);
    EXPECT_EQ(play, 0u);
}

TEST(Mixer, LoopingWrapsAcrossRenderCalls)
{
    cMixer mixer;
    const std::vector<int16_t> pcm = Ramp(100, 2);
    auto voice = MakeVoice(mixer, pcm, 2);
    voice->Play(true);
    std::vector<int16_t> out;
    for (uint32_t frames : {70u, 70u, 1100u}) {  // the last one spans several chunks
        const std::vector<int16_t> part = Mix(mixer, frames);
        out.insert(out.end(), part.begin(), part.end());
    }
    for (uint32_t i = 0; i < out.size(); ++i) {
        // 70 + 70 + 1100 frames are 2480 samples. The loop is 200 samples, so each call starts
        // where the previous one left off.
        ASSERT_EQ(out[i], pcm[i % 200]) << "sample " << i;
    }
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_TRUE(voice->IsLooping());
}

TEST(Mixer, StopKeepsTheCursorAndPlayResumesThere)
{
    cMixer mixer;
    const std::vector<int16_t> pcm = Ramp(100, 2);
    auto voice = MakeVoice(mixer, pcm, 2);
    voice->Play(false);
    Mix(mixer, 30);
    voice->Stop();
    EXPECT_EQ(Mix(mixer, 10), std::vector<int16_t>(20, 0));
    uint32_t play = 0;
    uint32_t write = 0;
    voice->GetPosition(play, write);
    // 30 frames of 4 bytes. The 10 frames mixed while stopped did not move the cursor.
    EXPECT_EQ(play, 30u * 4);
    voice->Play(false);
    const std::vector<int16_t> out = Mix(mixer, 10);
    for (uint32_t i = 0; i < 20; ++i) {
        // Play resumes at frame 30, which is sample 60.
        ASSERT_EQ(out[i], pcm[60 + i]) << "sample " << i;
    }
}

TEST(Mixer, WriteCursorRunsOnePeriodAheadAndWraps)
{
    struct Case {
        uint32_t rate, period, mixed, play, write;
    };
    // write is play plus the period converted to source bytes, taken modulo 400. For example, 360
    // + 16 * 4 = 424 wraps to 24. At 22050 Hz, 10 output frames are 5 source frames (20 bytes) and
    // the period is 8 frames (32 bytes), giving 52. At 32000 Hz, 16 * 32000 / 44100 is 11.6, which
    // rounds up to 12 frames, or 48 bytes.
    const Case cases[] = {
        {44100, 0, 10, 40, 40},      // no period: nothing taken ahead
        {44100, 16, 10, 40, 104},    // 16 frames of 4 bytes ahead
        {44100, 16, 90, 360, 24},    // wraps at 100 frames
        {22050, 16, 10, 20, 52},     // 8 source frames at half the rate
        {32000, 16, 0, 0, 48},       // 11.6 source frames, rounded up
    };
    for (const Case& c : cases) {
        cMixer mixer;
        mixer.SetPeriod(c.period);
        auto voice = mixer.CreateVoice(2, 16, c.rate, 400);
        voice->Play(true);
        // Sized so that the buffer holds at least one frame even when mixed is 0.
        std::vector<int16_t> out(c.mixed * 2 + 2);
        mixer.Mix(out.data(), c.mixed);
        uint32_t play = 0;
        uint32_t write = 0;
        voice->GetPosition(play, write);
        EXPECT_EQ(play, c.play) << c.rate << " Hz, period " << c.period << ", mixed " << c.mixed;
        EXPECT_EQ(write, c.write) << c.rate << " Hz, period " << c.period << ", mixed " << c.mixed;
    }
}

TEST(Mixer, VolumeScalesAndSilenceIsExactWhileTheCursorMoves)
{
    cMixer mixer;
    const std::vector<int16_t> pcm = Ramp(100, 2);
    auto voice = MakeVoice(mixer, pcm, 2);
    voice->SetVolume(-602);
    EXPECT_EQ(voice->GetVolume(), -602);
    voice->Play(true);
    std::vector<int16_t> out = Mix(mixer, 100);
    for (uint32_t i = 0; i < 200; ++i) {
        // The shift rounds negative products down, which matches the mixer sample for sample.
        ASSERT_EQ(out[i], (pcm[i] * 32770) >> 16) << "sample " << i;
    }
    voice->SetVolume(-12000);  // clamped to silence
    EXPECT_EQ(voice->GetVolume(), cMixer::kSilence);
    out = Mix(mixer, 40);
    EXPECT_EQ(out, std::vector<int16_t>(80, 0));
    voice->SetVolume(50);  // clamped to full
    out = Mix(mixer, 1);
    // 100 frames completed the loop and 40 silent frames followed, so frame 40 is next and its
    // left sample is pcm[80].
    EXPECT_EQ(out[0], pcm[80]);  // the silent frames still moved the cursor
}

TEST(Mixer, TwoVoicesAddAndTheSumClips)
{
    cMixer mixer;
    const std::vector<int16_t> a = {1000, -1000, 30000, -30000, 20000, -20000};
    const std::vector<int16_t> b = {234, 4321, 5000, -5000, -25000, 25000};
    auto va = MakeVoice(mixer, a, 2);
    auto vb = MakeVoice(mixer, b, 2);
    va->Play(false);
    vb->Play(false);
    const std::vector<int16_t> out = Mix(mixer, 3);
    // 30000 + 5000 clips to 32767 and -35000 clips to -32768. The last two pairs cancel to -5000
    // and 5000.
    const std::vector<int16_t> expected = {1234, 3321, 32767, -32768, -5000, 5000};
    EXPECT_EQ(out, expected);
}

TEST(Mixer, DestroyedVoiceLeavesTheMix)
{
    cMixer mixer;
    auto voice = MakeVoice(mixer, Ramp(100, 2), 2);
    voice->Play(true);
    // This drops the test's only handle. From then on Mix produces silence, so the mixer doesn't
    // keep the voice audible.
    voice.reset();
    EXPECT_EQ(Mix(mixer, 50), std::vector<int16_t>(100, 0));
}

TEST(Mixer, OtherRatesKeepPitchAndDuration)
{
    // A 441 Hz tone of 0.2 s at each rate, played once: the output holds the same tone for
    // 0.2 s of output frames, then silence.
    for (uint32_t rate : {8000u, 11025u, 22050u, 32000u, 48000u, 96000u}) {
        for (uint32_t channels : {1u, 2u}) {
            cMixer mixer;
            // rate / 5 is 0.2 s of source frames.
            const uint32_t frames = rate / 5;
            auto voice = MakeVoice(mixer, Tone(441, rate, channels, frames, 12000), channels, rate);
            ASSERT_TRUE(voice) << rate;
            voice->Play(false);
            const std::vector<int16_t> out = Mix(mixer, 44100 / 5 + 100);
            // The frequency is measured over the first 8820 output frames on the right side
            // (channel 1).
            EXPECT_NEAR(MeasureFrequency(out.data(), 44100 / 5, 2, 44100, 1), 441.0, 0.5)
                << rate << " Hz, " << channels << " ch";
            // The last source frame is played within one output frame of 0.2 s.
            uint32_t lastSound = 0;
            for (uint32_t i = 0; i < out.size() / 2; ++i) {
                if (out[i * 2] != 0) {
                    lastSound = i;
                }
            }
            EXPECT_NEAR(lastSound, 44100 / 5, 2.0) << rate << " Hz, " << channels << " ch";
            EXPECT_FALSE(voice->IsPlaying()) << rate << " Hz";
        }
    }
}

TEST(Mixer, HalfRateInterpolatesBetweenFrames)
{
    cMixer mixer;
    const std::vector<int16_t> pcm = {0, 1000, 3000, -3000};  // mono
    auto voice = MakeVoice(mixer, pcm, 1, 22050);
    voice->Play(true);
    const std::vector<int16_t> out = Mix(mixer, 10);
    // Every second output frame lies halfway; after the last frame the loop goes on to the first.
    const int16_t expected[] = {0, 500, 1000, 2000, 3000, 0, -3000, -1500, 0, 500};
    for (uint32_t i = 0; i < 10; ++i) {
        ASSERT_EQ(out[i * 2], expected[i]) << "frame " << i;
        ASSERT_EQ(out[i * 2 + 1], expected[i]) << "frame " << i;
    }
}

}  // namespace
