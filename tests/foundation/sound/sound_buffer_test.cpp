/*
 * Plays Ogg files through cSoundBuffer and cDirectSound. The ogg fixtures encode tones in memory,
 * and Put writes them under the test game's se folder so that Load can find them by name.
 * OpenDevice opens the device and pulls the mixed output. That output is compared with a decode of
 * the same audio without tags, or measured for frequency and RMS. The last test instead reads the
 * samples back from the file written by SDL's disk audio driver.
 */
#include "foundation/sound/sound_buffer.h"

#include "environment_variable.h"
#include "foundation/sound/direct_sound.h"
#include "foundation/sound/sound_fixtures.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/stream.h"
#include "foundation/test_game.h"
#include "tools/oggfixtures/ogg_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using ogg_fixtures::EncodeOgg;
using sound_fixtures::Decode;
using sound_fixtures::MeasureFrequency;
using sound_fixtures::OpenDevice;
using sound_fixtures::Put;

TEST(SoundBuffer, PlaysTheWholeFileUpToItsEndTagThenStops)
{
    OpenDevice device;
    const std::vector<int16_t> tones = ogg_fixtures::ThreeTones();
    // The end tag at 88200 frames stops the decode after two seconds.
    const std::vector<uint8_t> file = EncodeOgg(tones, 2, 44100, {{"start", "44100"}, {"end", "88200"}});
    const std::string name = Put("se\\buffer_end_tag.ogg", file);
    // The sample comparison starts at reference[0], so the start tag does not move where playback
    // begins.
    const std::vector<int16_t> reference = Decode(EncodeOgg(tones, 2, 44100));  // same audio, no tags

    cSoundBuffer sound;
    ASSERT_TRUE(sound.Load(name.c_str()));
    ASSERT_TRUE(sound.Play(false));
    EXPECT_TRUE(sound.IsPlaying());
    // Three seconds of buffer: two of sound (the loop end stops the decode), one of silence.
    const std::vector<int16_t> out = device.Pull(132300 + 1000);
    for (uint32_t i = 0; i < out.size(); ++i) {
        // 88200 stereo frames are 176400 samples.
        ASSERT_EQ(out[i], i < 88200 * 2 ? reference[i] : 0) << "sample " << i;
    }
    EXPECT_FALSE(sound.IsPlaying());
}

TEST(SoundBuffer, VolumeIsStoredAndAppliedOnPlay)
{
    OpenDevice device;
    const std::vector<uint8_t> file = EncodeOgg(ogg_fixtures::Tone(441, 22050, 1, 22050, 16000), 1, 22050);
    const std::string name = Put("se\\buffer_volume.ogg", file);
    cSoundBuffer sound;
    ASSERT_TRUE(sound.Load(name.c_str()));
    ASSERT_TRUE(sound.Play(true));
    // 8800 output frames at 44100 Hz is about 0.2 s.
    const std::vector<int16_t> full = device.Pull(8800);
    ASSERT_TRUE(sound.Stop());
    EXPECT_TRUE(sound.SetVolume(50));  // -602 mB
    EXPECT_TRUE(sound.Play(true));     // resumes where it stopped, at the stored volume
    const std::vector<int16_t> half = device.Pull(8800);
    EXPECT_NEAR(MeasureFrequency(full.data(), 8800, 2, 44100), 441, 0.5);  // a mono file at half rate
    const double ratio = sound_fixtures::MeasureRms(half.data(), 8800, 2) /
                         sound_fixtures::MeasureRms(full.data(), 8800, 2);
    // 32770 / 65536 is 0.50003, the gain for -602 mB.
    EXPECT_NEAR(ratio, 0.50003, 0.003);
    EXPECT_EQ(half[1], half[0]);  // mono on both sides
}

TEST(SoundBuffer, UnplayableFilesLoadNothing)
{
    OpenDevice device;
    std::vector<uint8_t> cut = EncodeOgg(ogg_fixtures::Tone(441, 44100, 2, 4410, 9000), 2, 44100);
    cut.resize(300);  // inside the headers
    // These are a missing file, 3000 bytes that are not Ogg, a file cut to 300 bytes inside its
    // headers, and four channels, which is more than the mixer plays.
    const std::string names[] = {
        TestGame::Get().Name("se\\buffer_missing.ogg"),
        Put("se\\buffer_garbage.ogg", std::string(3000, 'x')),
        Put("se\\buffer_cut.ogg", cut),
        Put("se\\buffer_four.ogg", EncodeOgg(std::vector<int16_t>(4 * 4410), 4, 44100)),  // 4 channels
    };
    for (const std::string& name : names) {
        cSoundBuffer sound;
        EXPECT_FALSE(sound.Load(name.c_str())) << name;
        EXPECT_FALSE(sound.Play(false)) << name;
        EXPECT_FALSE(sound.IsPlaying()) << name;
    }
    // None of the failed loads leaves anything audible.
    EXPECT_EQ(device.Pull(100), std::vector<int16_t>(200, 0));
}

TEST(SoundBuffer, WithoutADeviceLoadFails)
{
    // With no output, the device can't open, so even a valid file fails to load.
    sound_fixtures::PullOutput none(false);
    const std::vector<uint8_t> file = EncodeOgg(ogg_fixtures::Tone(441, 44100, 2, 4410, 9000), 2, 44100);
    const std::string name = Put("se\\buffer_silent.ogg", file);
    cSoundBuffer sound;
    EXPECT_FALSE(sound.Load(name.c_str()));
    EXPECT_FALSE(sound.Play(false));
}

TEST(SoundBuffer, ReloadReplacesTheSound)
{
    OpenDevice device;
    const std::string a = Put("se\\buffer_a.ogg", EncodeOgg(ogg_fixtures::Tone(441, 44100, 2, 44100, 9000), 2, 44100));
    const std::string b = Put("se\\buffer_b.ogg", EncodeOgg(ogg_fixtures::Tone(882, 44100, 2, 44100, 9000), 2, 44100));
    cSoundBuffer sound;
    ASSERT_TRUE(sound.Load(a.c_str()));
    ASSERT_TRUE(sound.Play(true));
    device.Pull(1000);
    // Loading again discards the playing sound before the new one is ready, so the next pull is
    // silent.
    ASSERT_TRUE(sound.Load(b.c_str()));  // stops the first one
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(device.Pull(100), std::vector<int16_t>(200, 0));
    ASSERT_TRUE(sound.Play(false));
    const std::vector<int16_t> out = device.Pull(8820);
    EXPECT_NEAR(MeasureFrequency(out.data(), 8820, 2, 44100), 882, 0.5);
}

// The whole way out, through SDL's disk driver instead of a sound card: what reaches the
// "device" is the tone that was loaded.
TEST(SoundBuffer, ReachesARealOutputThroughTheDiskDriver)
{
    const std::filesystem::path raw = std::filesystem::absolute("sound_buffer_disk.raw");
    const std::string name = Put("se\\buffer_disk.ogg", EncodeOgg(ogg_fixtures::Tone(441, 22050, 1, 11025, 12000), 1, 22050));
    {
        // SDL reads these settings when the device opens, so they are set before Open.
        const EnvironmentVariable driver("SDL_AUDIODRIVER", "disk");
        const EnvironmentVariable output("SDL_DISKAUDIOFILE", raw.c_str());
        const EnvironmentVariable delay("SDL_DISKAUDIODELAY", "0");  // as fast as it is fed
        cSoundBuffer sound;
        ASSERT_TRUE(cDirectSound::Instance().Open(1));
        ASSERT_TRUE(sound.Load(name.c_str()));
        ASSERT_TRUE(sound.Play(false));
        // Waits at most 1000 * 10 ms for the one-shot sound to finish.
        for (int i = 0; i < 1000 && sound.IsPlaying(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(sound.IsPlaying());
        cDirectSound::Instance().Close(1);
    }

    std::ifstream in(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(raw);
    // The disk driver writes raw interleaved 16-bit stereo.
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    // Half a second of 441 Hz on both sides, between silence.
    uint32_t first = UINT32_MAX;
    uint32_t last = 0;
    for (uint32_t i = 0; i < out.size() / 2; ++i) {
        if (out[i * 2] != 0) {
            first = std::min(first, i);
            last = i;
        }
    }
    ASSERT_NE(first, UINT32_MAX) << "nothing reached the output";
    // 11025 mono frames at 22050 Hz last half a second, which is 22050 frames at the 44100 Hz
    // output.
    EXPECT_NEAR(last - first, 22050, 20);
    // The tone is checked on the left side and then the right side, because the mono source must
    // reach both.
    EXPECT_NEAR(MeasureFrequency(&out[first * 2], 22050, 2, 44100, 0), 441, 0.5);
    EXPECT_NEAR(MeasureFrequency(&out[first * 2], 22050, 2, 44100, 1), 441, 0.5);
}

}  // namespace
