/*
 * Checks the cDirectSound singleton and the cDirectSoundBuf wrapper by reading what they produce
 * from a PullOutput fixture, whose Pull(n) returns n interleaved stereo frames, so Pull(100) gives
 * 200 samples. VolumeToMillibels and MakeWaveFormat are pure functions and are checked with
 * tables. The fixture tests open the singleton on kWindow and close it in TearDown. Buffers are
 * filled through Lock and Unlock, started with Play, and then judged by the pulled samples and by
 * GetPosition.
 */
#include "foundation/sound/direct_sound.h"

#include "foundation/sound/sound_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using sound_fixtures::PullOutput;

// Open refuses a window of 0 (see OpenNeedsAWindowAndAnOutput), so the tests use a nonzero handle.
constexpr uintptr_t kWindow = 1;

TEST(DirectSound, VolumeToMillibelsFollowsTheCurve)
{
    struct Case {
        int32_t value, fullScale, millibels;
    };
    // The expected values match 2000 * log10(value / fullScale) truncated toward zero and kept
    // within -10000..0. For example, 50 of 100 gives -602.06, which becomes -602, and 2 of 100000
    // gives -9397.94, which becomes -9397. A value of zero or less is -10000, and a full scale of
    // zero or less is 0.
    const Case cases[] = {
        {0, 100, -10000},  {100, 100, 0},      {150, 100, 0},       {1, 0, 0},
        {50, 100, -602},   {-5, 100, -10000},  {7, -3, 0},          // a bad scale is full volume
        {2500, 10000, -1204}, {1250, 10000, -1806},                  // stream master x script
        {1, 100000, -10000},  {2, 100000, -9397}, {99, 100, -8},     // truncated toward zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cDirectSound::VolumeToMillibels(c.value, c.fullScale), c.millibels)
            << c.value << " of " << c.fullScale;
    }
}

TEST(DirectSound, MakeWaveFormatDerivesAlignmentAndRate)
{
    struct Case {
        uint16_t channels, bits;
        uint32_t rate;
        uint16_t blockAlign;
        uint32_t avgBytes;
    };
    // blockAlign is channels * bits / 8 and avgBytes is blockAlign * rate. For example, 2 x 16
    // gives 4 bytes, and 4 * 44100 gives 176400.
    const Case cases[] = {{2, 16, 44100, 4, 176400}, {1, 16, 22050, 2, 44100}, {2, 8, 11025, 2, 22050}};
    for (const Case& c : cases) {
        const cWaveFormat f = cDirectSound::MakeWaveFormat(c.channels, c.bits, c.rate);
        EXPECT_EQ(f.formatTag, kWaveFormatPcm);
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.bitsPerSample, c.bits);
        EXPECT_EQ(f.samplesPerSec, c.rate);
        EXPECT_EQ(f.blockAlign, c.blockAlign) << c.channels << " x " << c.bits;
        EXPECT_EQ(f.avgBytesPerSec, c.avgBytes) << c.channels << " x " << c.bits << " @ " << c.rate;
        EXPECT_EQ(f.extraSize, 0);
    }
}

class DirectSoundTest : public ::testing::Test {
protected:
    // Closing after each test means no open device is carried into the next test through the
    // singleton.
    void TearDown() override { cDirectSound::Instance().Close(kWindow); }

    // Writes pcm at the start of the buffer.
    static void Fill(cDirectSoundBuf& buffer, const std::vector<int16_t>& pcm)
    {
        void* p1 = nullptr;
        void* p2 = nullptr;
        uint32_t n1 = 0;
        uint32_t n2 = 0;
        // Two bytes per int16_t sample.
        const auto bytes = static_cast<uint32_t>(pcm.size() * 2);
        EXPECT_TRUE(buffer.Lock(0, bytes, p1, n1, p2, n2));
        // Locking from offset 0 must return the whole span as the first region, so p2 is never
        // written to.
        EXPECT_EQ(n1, bytes);
        if (p1) {
            std::memcpy(p1, pcm.data(), n1);
        }
        buffer.Unlock(p1, n1, p2, n2);
    }

    // Built before each test body. The default construction is the one Open can use, unlike the
    // PullOutput(false) in DirectSoundSilent.
    PullOutput output;
};

TEST_F(DirectSoundTest, OpenNeedsAWindowAndAnOutput)
{
    cDirectSound& sound = cDirectSound::Instance();
    EXPECT_FALSE(sound.Open(0));
    EXPECT_FALSE(sound.IsOpen());
    EXPECT_TRUE(sound.Open(kWindow));
    EXPECT_TRUE(sound.IsOpen());
    EXPECT_TRUE(output.IsOpen());
    // The keep-alive buffer plays, and it plays silence.
    EXPECT_EQ(output.Pull(100), std::vector<int16_t>(200, 0));
    EXPECT_TRUE(sound.Open(kWindow));  // again: same device, fresh primary and keep-alive buffers
    sound.Close(kWindow);
    EXPECT_FALSE(sound.IsOpen());
    EXPECT_FALSE(output.IsOpen());
}

TEST(DirectSoundSilent, WithoutAnOutputTheGameRunsSilent)
{
    // This test is not a fixture test because it needs an output constructed with false instead of
    // the fixture's default one.
    PullOutput none(false);
    cDirectSound& sound = cDirectSound::Instance();
    EXPECT_FALSE(sound.Open(kWindow));
    EXPECT_FALSE(sound.IsOpen());
    cDirectSoundBuf buffer;
    // A buffer can't be created without an opened device, and Play on the empty wrapper fails as
    // well.
    EXPECT_FALSE(buffer.Create(2, 16, 44100, 400));
    EXPECT_FALSE(buffer.Play(false));
    sound.Close(kWindow);
}

TEST_F(DirectSoundTest, CreateBufferRefusesMissingArguments)
{
    cDirectSound& sound = cDirectSound::Instance();
    IDirectSoundBuffer* out = nullptr;
    EXPECT_FALSE(sound.CreateBuffer(&out, 2, 16, 44100, 400));  // no device yet
    ASSERT_TRUE(sound.Open(kWindow));
    struct Case {
        uint32_t channels, bits, rate, bytes;
    };
    const Case refused[] = {
        {0, 16, 44100, 400}, {2, 0, 44100, 400}, {2, 16, 0, 400}, {2, 16, 44100, 0},
        {65538, 16, 44100, 400},  // would wrap to 2 channels in the format block
        {3, 16, 44100, 600},      // the mixer plays at most two channels
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(sound.CreateBuffer(&out, c.channels, c.bits, c.rate, c.bytes))
            << c.channels << " ch, " << c.bits << " bits, " << c.rate << " Hz, " << c.bytes;
        // A refused call leaves *out null.
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_FALSE(sound.CreateBuffer(nullptr, 2, 16, 44100, 400));
    ASSERT_TRUE(sound.CreateBuffer(&out, 1, 16, 22050, 400));
    IDirectSoundBuffer* held = out;
    EXPECT_FALSE(sound.CreateBuffer(&out, 1, 16, 22050, 400));  // *out must be empty
    EXPECT_EQ(out, held);
    // The test created this interface directly, so it releases it itself.
    held->Release();
}

TEST_F(DirectSoundTest, BufferPlaysWhatWasLockedAndStopsAtItsEnd)
{
    ASSERT_TRUE(cDirectSound::Instance().Open(kWindow));
    cDirectSoundBuf buffer;
    // 400 bytes of 16-bit stereo is 100 frames, which is 200 samples.
    ASSERT_TRUE(buffer.Create(2, 16, 44100, 400));
    std::vector<int16_t> pcm(200);
    for (size_t i = 0; i < pcm.size(); ++i) {
        // The values run from -9000 to 10900, which stays inside int16_t.
        pcm[i] = static_cast<int16_t>(i * 100 - 9000);
    }
    Fill(buffer, pcm);
    EXPECT_FALSE(buffer.IsPlaying());
    ASSERT_TRUE(buffer.Play(false));
    EXPECT_TRUE(buffer.IsPlaying());
    const std::vector<int16_t> out = output.Pull(150);
    for (size_t i = 0; i < out.size(); ++i) {
        // Pulling 150 frames gives 300 samples. The first 200 are the buffer, and the one-shot
        // buffer contributes silence after its end.
        ASSERT_EQ(out[i], i < pcm.size() ? pcm[i] : 0) << "sample " << i;
    }
    EXPECT_FALSE(buffer.IsPlaying());
    // Starting at 9 proves that GetPosition wrote the zero.
    uint32_t play = 9;
    uint32_t write = 9;
    ASSERT_TRUE(buffer.GetPosition(play, write));
    EXPECT_EQ(play, 0u);
}

TEST_F(DirectSoundTest, VolumeAndStopReachTheOutput)
{
    ASSERT_TRUE(cDirectSound::Instance().Open(kWindow));
    cDirectSoundBuf buffer;
    // 200 bytes of mono is 100 frames. Mono is sent to both sides.
    ASSERT_TRUE(buffer.Create(1, 16, 44100, 200));
    Fill(buffer, std::vector<int16_t>(100, 20000));
    ASSERT_TRUE(buffer.SetVolume(50, 100));  // -602 mB
    ASSERT_TRUE(buffer.Play(true));
    std::vector<int16_t> out = output.Pull(10);
    // -602 mB is a gain of 32770/65536, so 20000 becomes 655400000 >> 16, which is 10000. out[19]
    // is the right side of frame 9.
    EXPECT_EQ(out[0], (20000 * 32770) >> 16);
    EXPECT_EQ(out[19], (20000 * 32770) >> 16);
    ASSERT_TRUE(buffer.SetVolume(0, 100));
    EXPECT_EQ(output.Pull(10), std::vector<int16_t>(20, 0));
    ASSERT_TRUE(buffer.SetVolume(100, 100));
    ASSERT_TRUE(buffer.Stop());
    EXPECT_FALSE(buffer.IsPlaying());
    EXPECT_EQ(output.Pull(10), std::vector<int16_t>(20, 0));
    uint32_t play = 0;
    uint32_t write = 0;
    ASSERT_TRUE(buffer.GetPosition(play, write));
    // 10 frames at half volume plus 10 silent frames are 20 mono frames of 2 bytes each.
    EXPECT_EQ(play, 20u * 2);  // the silent frames moved the cursor, the stopped ones did not
}

TEST_F(DirectSoundTest, TwoBuffersMix)
{
    ASSERT_TRUE(cDirectSound::Instance().Open(kWindow));
    cDirectSoundBuf a;
    cDirectSoundBuf b;
    // a is 10 stereo frames that loop and b is 10 mono frames played once.
    ASSERT_TRUE(a.Create(2, 16, 44100, 40));
    ASSERT_TRUE(b.Create(1, 16, 44100, 20));
    Fill(a, std::vector<int16_t>(20, 1000));
    Fill(b, std::vector<int16_t>(10, -300));
    ASSERT_TRUE(a.Play(true));
    ASSERT_TRUE(b.Play(false));
    const std::vector<int16_t> out = output.Pull(20);
    for (size_t i = 0; i < out.size(); ++i) {
        // For the first 10 frames the two buffers sum to 1000 - 300 = 700. After b ends, only a's
        // 1000 remains.
        ASSERT_EQ(out[i], i < 20 ? 700 : 1000) << "sample " << i;
    }
}

TEST_F(DirectSoundTest, CloseReleasesEveryBuffer)
{
    cDirectSound& sound = cDirectSound::Instance();
    ASSERT_TRUE(sound.Open(kWindow));
    cDirectSoundBuf a;
    cDirectSoundBuf b;
    ASSERT_TRUE(a.Create(2, 16, 44100, 400));
    ASSERT_TRUE(b.Create(1, 16, 11025, 400));
    ASSERT_TRUE(a.Play(true));
    sound.Close(kWindow);
    // Each wrapper outlives the Close, so every call must then fail without touching its outputs.
    for (cDirectSoundBuf* buffer : {&a, &b}) {
        EXPECT_FALSE(buffer->Play(false));
        EXPECT_FALSE(buffer->Stop());
        EXPECT_FALSE(buffer->IsPlaying());
        EXPECT_FALSE(buffer->SetVolume(1, 2));
        uint32_t play = 7;
        uint32_t write = 7;
        EXPECT_FALSE(buffer->GetPosition(play, write));
        EXPECT_EQ(play, 7u);  // untouched on failure
        void* p1 = &play;
        void* p2 = &play;
        uint32_t n1 = 1;
        uint32_t n2 = 1;
        EXPECT_FALSE(buffer->Lock(0, 4, p1, n1, p2, n2));
        // Unlock is still called with whatever the failed Lock left in its arguments.
        buffer->Unlock(p1, n1, p2, n2);
    }
}

TEST_F(DirectSoundTest, CreateReplacesTheHeldBuffer)
{
    ASSERT_TRUE(cDirectSound::Instance().Open(kWindow));
    cDirectSoundBuf buffer;
    ASSERT_TRUE(buffer.Create(2, 16, 44100, 40));
    Fill(buffer, std::vector<int16_t>(20, 5000));
    ASSERT_TRUE(buffer.Play(true));
    // The section is re-entrant: a Create inside a held lock releases the old buffer.
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0;
    uint32_t n2 = 0;
    ASSERT_TRUE(buffer.Lock(0, 4, p1, n1, p2, n2));
    ASSERT_TRUE(buffer.Create(1, 16, 44100, 40));
    // The old lock is ended with empty arguments because the region it named belonged to the
    // released buffer.
    buffer.Unlock(nullptr, 0, nullptr, 0);
    EXPECT_FALSE(buffer.IsPlaying());
    EXPECT_EQ(output.Pull(10), std::vector<int16_t>(20, 0));  // the old one went with it
}

}  // namespace
