#include "foundation/sound/sound_stream.h"

#include "foundation/save.h"
#include "foundation/sound/sound_fixtures.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/stream.h"
#include "foundation/test_game.h"
#include "installed_clock.h"
#include "platform/media/clock.h"
#include "tools/oggfixtures/ogg_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// These tests play in real time: the output is pulled at the pace of a sound card, so the
// worker's refills keep their margin whatever the machine.
namespace {

using ogg_fixtures::EncodeOgg;
using sound_fixtures::Decode;
using sound_fixtures::MeasureFrequency;
using sound_fixtures::MeasureRms;
using sound_fixtures::OpenDevice;
using sound_fixtures::Put;
using ogg_fixtures::Tone;

// Index of the first frame with sound, where the worker started the buffer.
uint32_t FirstSound(const std::vector<int16_t>& out)
{
    for (uint32_t i = 0; i < out.size(); ++i) {
        if (out[i] != 0) {
            return i / 2;
        }
    }
    return uint32_t(out.size() / 2);
}

// A looping 441 Hz tone: exactly 100 frames a period, so 4400-frame windows hold whole periods.
std::string PutTone(std::string_view relative, double freq = 441)
{
    return Put(relative, EncodeOgg(Tone(freq, 44100, 2, 44100, 16000), 2, 44100));
}

// RMS of the last 4400 frames.
double TailRms(const std::vector<int16_t>& out)
{
    return MeasureRms(out.data() + out.size() - 4400 * 2, 4400, 2);
}

double Gain(int32_t millibels)
{
    return std::pow(10.0, millibels / 2000.0);
}

// A stream's node as a slot holds it, ready to be loaded.
void MakeLoadingNode(cSave& node, const std::string& name, int32_t volume, int32_t loop)
{
    node.GetData().strings["Name"] = name;
    node.GetData().ints["Volume"] = volume;
    node.GetData().ints["Loop"] = loop;
    node.SetLoading(true);
}

class SoundStreamTest : public ::testing::Test {
protected:
    OpenDevice device;
};

TEST_F(SoundStreamTest, LoopPointsAreHeardSampleExactly)
{
    const std::vector<int16_t> tones = ogg_fixtures::ThreeTones();
    const std::string name = Put("bgm\\stream_loop.ogg", EncodeOgg(tones, 2, 44100, {{"start", "44100"}, {"end", "88200"}}));
    const std::vector<int16_t> reference = Decode(EncodeOgg(tones, 2, 44100));
    cSoundStream stream;
    ASSERT_TRUE(stream.Play(name.c_str(), true));
    const std::vector<int16_t> out = device.PlayFor(44100 * 4 + 22050);
    const uint32_t start = FirstSound(out);
    ASSERT_LT(start, 22050u) << "the worker did not start the buffer";
    const uint32_t frames = uint32_t(out.size() / 2) - start;
    ASSERT_GT(frames, 88200u + 44100 * 2);
    for (uint32_t k = 0; k < frames; ++k) {
        // Frame 0 of the file may be silent itself; the reference says what it is.
        const uint32_t source = k < 88200 ? k : 44100 + (k - 88200) % 44100;
        ASSERT_EQ(out[(start + k) * 2], reference[source * 2]) << "frame " << k;
        ASSERT_EQ(out[(start + k) * 2 + 1], reference[source * 2 + 1]) << "frame " << k;
    }
    // 440 Hz, then 880 Hz over and over; never the third second's 1320 Hz.
    EXPECT_NEAR(MeasureFrequency(&out[(start + 1000) * 2], 40000, 2, 44100), 440, 1);
    for (uint32_t s = 1; (s + 1) * 44100 <= frames; ++s) {
        EXPECT_NEAR(MeasureFrequency(&out[(start + s * 44100 + 1000) * 2], 40000, 2, 44100), 880, 1)
            << "second " << s;
    }
    stream.Stop();
}

TEST_F(SoundStreamTest, WithoutLoopTheSoundEndsAtItsEndTagAndSilenceFollows)
{
    const std::vector<int16_t> tones = ogg_fixtures::ThreeTones();
    const std::string name = Put("bgm\\stream_noloop.ogg", EncodeOgg(tones, 2, 44100, {{"start", "44100"}, {"end", "88200"}}));
    cSoundStream stream;
    ASSERT_TRUE(stream.Play(name.c_str(), false));
    const std::vector<int16_t> out = device.PlayFor(44100 * 3);
    const uint32_t start = FirstSound(out);
    ASSERT_LT(start, 22050u);
    for (size_t i = (start + 88200) * 2; i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0) << "sample " << i;
    }
    EXPECT_NEAR(MeasureFrequency(&out[(start + 50000) * 2], 30000, 2, 44100), 880, 1);
    // A stream that ran out still "plays" its silence, so a save names it.
    cSave node;
    stream.Serialize(node, false);
    EXPECT_EQ(node.GetData().GetString("Name"), name);
    EXPECT_EQ(node.GetData().GetInt("Loop"), 0);
}

TEST_F(SoundStreamTest, StopSilencesAndPlayStartsTheNextSound)
{
    cSoundStream stream;
    ASSERT_TRUE(stream.Play(PutTone("bgm\\stream_a.ogg", 441).c_str(), true));
    std::vector<int16_t> out = device.PlayFor(8820);
    EXPECT_NEAR(MeasureFrequency(&out[4410 * 2], 4410, 2, 44100), 441, 2);
    stream.Stop();
    EXPECT_EQ(device.Pull(4410), std::vector<int16_t>(4410 * 2, 0));
    cSave node;
    stream.Serialize(node, false);
    EXPECT_EQ(node.GetData().GetString("Name"), "");

    ASSERT_TRUE(stream.Play(PutTone("bgm\\stream_b.ogg", 882).c_str(), true));
    out = device.PlayFor(8820);
    EXPECT_NEAR(MeasureFrequency(&out[4410 * 2], 4410, 2, 44100), 882, 2);
    stream.Stop();
    stream.Stop();  // nothing left to stop
}

TEST_F(SoundStreamTest, VolumeIsMasterTimesScriptHalvedWhenDucked)
{
    cSoundStream stream;
    ASSERT_TRUE(stream.Play(PutTone("bgm\\stream_volume.ogg").c_str(), true));
    const double full = TailRms(device.PlayFor(8820));
    struct Step {
        uint32_t master;
        int32_t script;
        bool ducked;
        int32_t millibels;
    };
    const Step steps[] = {
        {50, 50, false, -1204},  // 2500 of 10000
        {50, 50, true, -1806},   // 1250 of 10000
        {100, -1, false, 0},     // a negative script volume is 100
        {150, 100, true, -602},  // master above 100 is 100
        {0, 100, false, -10000},
    };
    for (const Step& s : steps) {
        stream.SetMasterVolume(s.master);
        stream.SetVolume(s.script);
        stream.SetDucked(s.ducked);
        const double ratio = TailRms(device.PlayFor(6615)) / full;
        EXPECT_NEAR(ratio, s.millibels == -10000 ? 0.0 : Gain(s.millibels), 0.004)
            << "master " << s.master << ", script " << s.script << (s.ducked ? ", ducked" : "");
    }
    stream.Stop();
}

class ManualClockTest : public SoundStreamTest {
protected:
    ManualClockTest() { platform::SetClockHook(&clock); }
    ~ManualClockTest() override { platform::SetClockHook(nullptr); }
    platform::ManualClock clock{1000};
};

TEST_F(ManualClockTest, FadesReachTheirTargets)
{
    cSoundStream stream;
    ASSERT_TRUE(stream.Play(PutTone("bgm\\stream_fade.ogg").c_str(), true));
    const double full = TailRms(device.PlayFor(8820));

    stream.Fade(40, 2000);
    cSave during;
    stream.Serialize(during, false);
    EXPECT_EQ(during.GetData().GetInt("Volume"), 40);  // the target, not the volume of the moment
    clock.Advance(1000);  // halfway: 100 + (40 - 100) x 1000 / 2000 = 70
    EXPECT_NEAR(TailRms(device.PlayFor(8820)) / full, Gain(-309), 0.003);
    clock.Advance(1500);  // past the end: the target
    EXPECT_NEAR(TailRms(device.PlayFor(8820)) / full, Gain(-795), 0.003);

    stream.Fade(150, 1000);  // above 100 fades to 100
    clock.Advance(1000);
    EXPECT_NEAR(TailRms(device.PlayFor(8820)) / full, 1.0, 0.003);

    stream.FadeOut(1000);
    cSave fading;
    stream.Serialize(fading, false);
    EXPECT_EQ(fading.GetData().GetString("Name"), "");  // forgotten at once
    clock.Advance(500);
    EXPECT_NEAR(TailRms(device.PlayFor(8820)) / full, Gain(-602), 0.003);  // 50 of 100
    clock.Advance(600);
    device.PlayFor(8820);  // the worker ends and stops the buffer
    EXPECT_EQ(device.Pull(4410), std::vector<int16_t>(4410 * 2, 0));
    stream.Stop();  // the worker is already gone
}

TEST_F(SoundStreamTest, FadeOutOfZeroStopsAtOnce)
{
    cSoundStream stream;
    ASSERT_TRUE(stream.Play(PutTone("bgm\\stream_fadeout0.ogg").c_str(), true));
    device.PlayFor(4410);
    stream.FadeOut(0);
    EXPECT_EQ(device.Pull(4410), std::vector<int16_t>(4410 * 2, 0));
    cSave node;
    stream.Serialize(node, false);
    EXPECT_EQ(node.GetData().GetString("Name"), "");
}

TEST_F(SoundStreamTest, RestoringTheSameSoundKeepsItPlaying)
{
    // 440 Hz for a second, then 880 Hz: a restart would bring the 440 Hz back.
    const std::string keep = Put("bgm\\stream_keep.ogg", EncodeOgg(ogg_fixtures::ThreeTones(), 2, 44100));
    const std::string other = PutTone("bgm\\stream_other.ogg", 1323);
    std::string otherCase = keep;  // the same name in other letters
    for (char& c : otherCase) {
        c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    ASSERT_NE(otherCase, keep);
    cSoundStream stream;
    ASSERT_TRUE(stream.Play(keep.c_str(), true));
    device.PlayFor(44100 + 22050);

    cSave node;
    MakeLoadingNode(node, otherCase, 50, 1);
    stream.Serialize(node, true);
    std::vector<int16_t> out = device.PlayFor(8820);
    EXPECT_NEAR(MeasureFrequency(&out[4410 * 2], 4400, 2, 44100), 880, 3);

    cSave saved;
    stream.Serialize(saved, false);
    EXPECT_EQ(saved.GetData().GetString("Name"), keep);  // the name it was played by
    EXPECT_EQ(saved.GetData().GetInt("Volume"), 50);
    EXPECT_EQ(saved.GetData().GetInt("Loop"), 1);

    node.GetData().strings["Name"] = other;
    stream.Serialize(node, true);
    out = device.PlayFor(8820);
    EXPECT_NEAR(MeasureFrequency(&out[4410 * 2], 4400, 2, 44100), 1323, 3);

    node.GetData().strings.erase("Name");  // a missing name stops
    stream.Serialize(node, true);
    EXPECT_EQ(device.Pull(4410), std::vector<int16_t>(4410 * 2, 0));
}

// A restored node of the sound playing changes whether it loops without restarting it: played
// once, then restored as looping before its end, it goes back to its loop start at its end tag.
TEST_F(SoundStreamTest, RestoringTheSameSoundTakesTheSavedLoop)
{
    const std::string name = Put("bgm\\stream_relooped.ogg", EncodeOgg(ogg_fixtures::ThreeTones(), 2, 44100,
                                                                     {{"start", "44100"}, {"end", "88200"}}));
    cSoundStream stream;
    ASSERT_TRUE(stream.Play(name.c_str(), false));
    device.PlayFor(33075);
    cSave node;
    MakeLoadingNode(node, name, 100, 1);
    stream.Serialize(node, true);
    // Past the end tag, however late within its first half second the worker started the sound.
    const std::vector<int16_t> out = device.PlayFor(44100 * 2);
    EXPECT_NEAR(MeasureFrequency(&out[79380 * 2], 4410, 2, 44100), 880, 3);
    cSave saved;
    stream.Serialize(saved, false);
    EXPECT_EQ(saved.GetData().GetInt("Loop"), 1);
}

TEST_F(SoundStreamTest, UnplayableFilesPlayNothing)
{
    std::vector<uint8_t> damaged = EncodeOgg(Tone(441, 44100, 2, 44100, 16000), 2, 44100);
    damaged.resize(200);  // cut inside the headers
    const std::string names[] = {
        Put("bgm\\stream_damaged.ogg", damaged),
        Put("bgm\\stream_garbage.ogg", std::string(5000, '\x5A')),
        TestGame::Get().Name("bgm\\stream_missing.ogg"),
    };
    for (const std::string& name : names) {
        cSoundStream stream;
        EXPECT_FALSE(stream.Play(name.c_str(), true)) << name;
        EXPECT_EQ(device.PlayFor(4410), std::vector<int16_t>(4410 * 2, 0)) << name;
        cSave node;
        stream.Serialize(node, false);
        EXPECT_EQ(node.GetData().GetString("Name"), name);  // kept after a failed play
    }
}

// A clock whose reading blocks every thread but the main one while it is held.
class BlockingClock final : public platform::ClockHook {
public:
    uint32_t Now() override
    {
        if (std::this_thread::get_id() != main) {
            std::unique_lock guard(lock);
            ++blocked;
            changed.notify_all();
            changed.wait(guard, [this] { return !holding; });
            --blocked;
        }
        return 1000;
    }
    void Sleep(uint32_t) override {}
    void WaitUntilBlocked()
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [this] { return blocked > 0; });
    }
    void Release()
    {
        {
            std::lock_guard guard(lock);
            holding = false;
        }
        changed.notify_all();
    }

private:
    const std::thread::id main = std::this_thread::get_id();
    std::mutex lock;
    std::condition_variable changed;
    bool holding = true;
    int blocked = 0;
};

TEST_F(SoundStreamTest, AWorkerThatDoesNotEndIsLeftWithItsOwnState)
{
    BlockingClock clock;
    const InstalledClock installed(clock);
    {
        cSoundStream stream;
        ASSERT_TRUE(stream.Play(PutTone("bgm\\stream_stuck.ogg", 441).c_str(), true));
        stream.Fade(50, 1000);  // the worker reads the clock on its next wake-up, and sticks there
        clock.WaitUntilBlocked();
        stream.Stop();  // gives up after three seconds

        // The stream goes on with fresh state; the stuck worker's buffer still loops its ring.
        ASSERT_TRUE(stream.Play(PutTone("bgm\\stream_next.ogg", 882).c_str(), true));
        clock.Release();  // the old worker sees its stop, stops its buffer and ends
        const std::vector<int16_t> out = device.PlayFor(8820);
        EXPECT_NEAR(MeasureFrequency(&out[4410 * 2], 4400, 2, 44100), 882, 3);
        stream.Stop();
    }
}

}  // namespace
