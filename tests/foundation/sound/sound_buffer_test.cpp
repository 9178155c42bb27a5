#include "foundation/sound/sound_buffer.h"

#include "foundation/sound/sound_fixtures.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/stream.h"
#include "foundation/test_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sound_fixtures::EncodeOgg;
using sound_fixtures::MeasureFrequency;
using sound_fixtures::OpenDevice;

std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::vector<int16_t> Decode(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> copy = bytes;
    cStream stream(copy.data(), uint32_t(copy.size()));
    cSoundLoader loader;
    EXPECT_TRUE(loader.Open(stream));
    std::vector<int16_t> pcm(loader.GetSize() / 2);
    loader.Read(pcm.data(), loader.GetSize());
    return pcm;
}

TEST(SoundBuffer, PlaysTheWholeFileUpToItsEndTagThenStops)
{
    OpenDevice device;
    const std::vector<int16_t> tones = sound_fixtures::ThreeTones();
    const std::vector<uint8_t> file = EncodeOgg(tones, 2, 44100, {{"start", "44100"}, {"end", "88200"}});
    TestGame::Get().Write("se/buffer_end_tag.ogg", AsText(file));
    const std::vector<int16_t> reference = Decode(EncodeOgg(tones, 2, 44100));  // same audio, no tags

    cSoundBuffer sound;
    ASSERT_TRUE(sound.Load("se/buffer_end_tag.ogg"));
    ASSERT_TRUE(sound.Play(false));
    EXPECT_TRUE(sound.IsPlaying());
    // Three seconds of buffer: two of sound (the loop end stops the decode), one of silence.
    const std::vector<int16_t> out = device.Pull(132300 + 1000);
    for (uint32_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], i < 88200 * 2 ? reference[i] : 0) << "sample " << i;
    }
    EXPECT_FALSE(sound.IsPlaying());
}

TEST(SoundBuffer, VolumeIsStoredAndAppliedOnPlay)
{
    OpenDevice device;
    const std::vector<uint8_t> file = EncodeOgg(sound_fixtures::Tone(441, 22050, 1, 22050, 16000), 1, 22050);
    TestGame::Get().Write("se/buffer_volume.ogg", AsText(file));
    cSoundBuffer sound;
    ASSERT_TRUE(sound.Load("se/buffer_volume.ogg"));
    ASSERT_TRUE(sound.Play(true));
    const std::vector<int16_t> full = device.Pull(8800);
    ASSERT_TRUE(sound.Stop());
    EXPECT_TRUE(sound.SetVolume(50));  // -602 mB
    EXPECT_TRUE(sound.Play(true));     // resumes where it stopped, at the stored volume
    const std::vector<int16_t> half = device.Pull(8800);
    EXPECT_NEAR(MeasureFrequency(full.data(), 8800, 2, 44100), 441, 0.5);  // a mono file at half rate
    const double ratio = sound_fixtures::MeasureRms(half.data(), 8800, 2) /
                         sound_fixtures::MeasureRms(full.data(), 8800, 2);
    EXPECT_NEAR(ratio, 0.50003, 0.003);
    EXPECT_EQ(half[1], half[0]);  // mono on both sides
}

TEST(SoundBuffer, UnplayableFilesLoadNothing)
{
    OpenDevice device;
    TestGame::Get().Write("se/buffer_garbage.ogg", std::string(3000, 'x'));
    const std::vector<uint8_t> good = EncodeOgg(sound_fixtures::Tone(441, 44100, 2, 4410, 9000), 2, 44100);
    TestGame::Get().Write("se/buffer_cut.ogg", AsText(good).substr(0, 300));
    std::vector<uint8_t> fourChannels = EncodeOgg(std::vector<int16_t>(4 * 4410), 4, 44100);
    TestGame::Get().Write("se/buffer_four.ogg", AsText(fourChannels));
    for (const char* name : {"se/buffer_missing.ogg", "se/buffer_garbage.ogg", "se/buffer_cut.ogg", "se/buffer_four.ogg"}) {
        cSoundBuffer sound;
        EXPECT_FALSE(sound.Load(name)) << name;
        EXPECT_FALSE(sound.Play(false)) << name;
        EXPECT_FALSE(sound.IsPlaying()) << name;
    }
    EXPECT_EQ(device.Pull(100), std::vector<int16_t>(200, 0));
}

TEST(SoundBuffer, WithoutADeviceLoadFails)
{
    sound_fixtures::PullOutput none(false);
    const std::vector<uint8_t> file = EncodeOgg(sound_fixtures::Tone(441, 44100, 2, 4410, 9000), 2, 44100);
    TestGame::Get().Write("se/buffer_silent.ogg", AsText(file));
    cSoundBuffer sound;
    EXPECT_FALSE(sound.Load("se/buffer_silent.ogg"));
    EXPECT_FALSE(sound.Play(false));
}

TEST(SoundBuffer, ReloadReplacesTheSound)
{
    OpenDevice device;
    TestGame::Get().Write("se/buffer_a.ogg", AsText(EncodeOgg(sound_fixtures::Tone(441, 44100, 2, 44100, 9000), 2, 44100)));
    TestGame::Get().Write("se/buffer_b.ogg", AsText(EncodeOgg(sound_fixtures::Tone(882, 44100, 2, 44100, 9000), 2, 44100)));
    cSoundBuffer sound;
    ASSERT_TRUE(sound.Load("se/buffer_a.ogg"));
    ASSERT_TRUE(sound.Play(true));
    device.Pull(1000);
    ASSERT_TRUE(sound.Load("se/buffer_b.ogg"));  // stops the first one
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(device.Pull(100), std::vector<int16_t>(200, 0));
    ASSERT_TRUE(sound.Play(false));
    const std::vector<int16_t> out = device.Pull(8820);
    EXPECT_NEAR(MeasureFrequency(out.data(), 8820, 2, 44100), 882, 0.5);
}

}  // namespace
