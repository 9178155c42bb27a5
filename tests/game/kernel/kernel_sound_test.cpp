/*
 * Drives the sound kernel's music, ambience, effect, voice and system channels with Ogg tone files
 * written into the test's folder, then measures each tone in the mixed output. Each tone has its
 * own frequency, so a channel's gain is the ratio of its measured amplitude to the amplitude the
 * decoder gives the file alone. The fixture sets every volume setting to 100 and maps script names
 * to the test folder. On teardown it stops all sound, lifts any ducking and restores the saved
 * options. Saved channel state is read back through Serialize, a recording kernel catches seen
 * marks, and a manual clock drives the timed fades.
 */
#include "game/kernel/kernel_sound.h"

#include "foundation/save.h"
#include "foundation/sound/sound_fixtures.h"
#include "foundation/test_game.h"
#include "game/kernel/kernel.h"
#include "game/saved_options.h"
#include "game/settings/option.h"
#include "platform/media/clock.h"
#include "tools/oggfixtures/ogg_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

// The kernel's channels heard through the mixer's output, pulled by hand. Streams are pulled at
// the pace of a sound card so their workers keep up; whole-file channels need no pacing.
namespace {

using sound_fixtures::OpenDevice;

// Sample rate of every tone file and of the frame counts passed to the device, so kRate frames are
// one second.
constexpr uint32_t kRate = 44100;
// Every tone here is a multiple of 441 Hz, so each fits this window in whole periods and the
// tones of a mix can be measured apart.
constexpr uint32_t kWindow = 4400;
// Peak sample value of each encoded tone.
constexpr int16_t kPeak = 6000;  // five channels together stay clear of clipping

// Amplitude of the freq Hz component of channel 0 over kWindow stereo frames from first.
double Amplitude(const std::vector<int16_t>& pcm, size_t first, double freq)
{
    // A single-bin discrete Fourier transform: each sample is turned by the phase of the probed
    // frequency and summed. For 441 Hz over 4400 frames at 44100 Hz the window holds exactly 44
    // periods, so other multiples of 441 Hz cancel out of the sum.
    std::complex<double> sum;
    for (uint32_t i = 0; i < kWindow; ++i) {
        const double angle = 2 * std::numbers::pi * freq * i / kRate;
        // Samples are interleaved stereo, so frame n's left sample is at index 2n; pcm must hold
        // at least first + kWindow frames.
        sum += double(pcm[(first + i) * 2]) * std::polar(1.0, -angle);
    }
    // Scaling by 2 / N turns the bin's magnitude into the sine's peak, so a pure tone of peak 6000
    // reads about 6000.
    return 2 * std::abs(sum) / kWindow;
}

// The same over the last window of the output.
double TailAmplitude(const std::vector<int16_t>& pcm, double freq)
{
    // size / 2 is the frame count, so the window covers the last kWindow frames; the output must
    // be at least kWindow frames long.
    return Amplitude(pcm, pcm.size() / 2 - kWindow, freq);
}

// Millibels to a linear amplitude factor: -602 mB gives 10^(-0.301), about 0.5, and -4000 mB gives
// 0.01.
double Gain(int32_t millibels)
{
    return std::pow(10.0, millibels / 2000.0);
}

bool Silent(const std::vector<int16_t>& pcm)
{
    // Only an exact zero counts as silence, and an empty vector counts as silent.
    for (int16_t v : pcm) {
        if (v != 0) {
            return false;
        }
    }
    return true;
}

class KernelSoundTest : public ::testing::Test {
protected:
    KernelSoundTest()
    {
        // Script names reach this test's folder, with ".ogg" added where they lack it.
        std::string own = TestGame::Get().Name("");
        // Drops the last character of the name so the folder and the "/" in the mapping below join
        // as one path.
        own.pop_back();
        TestGame::Get().LoadConfig("[PathMap]\n*.ogg = " + own + "/\\1.ogg\n* = " + own + "/\\1.ogg\n");
        // Every test starts at full volume, so a test that changes a setting sees only its own
        // change; the old values are already held by options, which is built before this body
        // runs.
        gOption.VolumeBGM = 100;
        gOption.VolumeENV = 100;
        gOption.VolumeVO = 100;
        gOption.VolumeSE = 100;
        // The settings take effect on the channels only through ApplyVolumes.
        sound->ApplyVolumes();
    }

    ~KernelSoundTest() override
    {
        // Stopping first ends the voice, so the Update below finds none playing and restores the
        // music's level.
        sound->StopAll();
        gOption.AutoMute = 1;
        sound->Update();  // forgets any voice and lifts the ducking
        // Restore comes after the Update and before ApplyVolumes, so the restored settings reach
        // the channels.
        options.Restore();
        sound->ApplyVolumes();
    }

    // A tone file as the script names it (folder/name, no extension); the amplitude the
    // engine's decoder gives it, the reference for what the channel should play.
    double PutTone(const std::string& name, double freq, uint32_t frames = kRate * 2,
                   const ogg_fixtures::Tags& tags = {})
    {
        // The fixture folder is stored under backslash-separated names, so "bgm/x" is written as
        // "bgm\x.ogg".
        std::string relative = name + ".ogg";
        for (char& c : relative) {
            c = c == '/' ? '\\' : c;
        }
        const std::vector<uint8_t> file =
            ogg_fixtures::EncodeOgg(ogg_fixtures::Tone(freq, kRate, 2, frames, kPeak), 2, kRate, tags);
        sound_fixtures::Put(relative, file);
        // The reference window starts a quarter of the way into the tone, or a quarter second in
        // for tones of a second or longer. For the 8800-frame rain tone it starts at frame 2200
        // and ends at 6600, inside the file.
        return Amplitude(sound_fixtures::Decode(file), std::min(frames, kRate) / 4, freq);
    }

    // What a channel stores, read back through a save.
    struct cStored {
        std::string name;
        int32_t volume;
        int32_t loop;
    };
    cStored Stored(const char* channel)
    {
        cSave root;
        // false asks Serialize to write, so this reads back the channel's present state.
        sound->Serialize(root, false);
        const auto found = root.GetData().children.find(channel);
        if (found == root.GetData().children.end()) {
            ADD_FAILURE() << "no node " << channel;
            // An empty, zeroed result lets the calling test go on after the failure is recorded.
            return {};
        }
        const cSave::cData& node = *found->second.Get();
        return {node.GetString("Name"), node.GetInt("Volume"), node.GetInt("Loop")};
    }

    // Declared first so it is constructed, and takes its copy of the options, before the
    // constructor body changes them.
    const SavedOptions options;
    cKernelSound* const sound = cKernelSound::Instance();
    OpenDevice device;
};

TEST_F(KernelSoundTest, EveryChannelPlaysAtItsSettingsVolume)
{
    const double music = PutTone("bgm/vol_music", 441);
    const double ambience = PutTone("env/vol_ambience", 882);
    const double effect = PutTone("se/vol_effect", 1323);
    const double voice = PutTone("voice/vol_voice", 1764);
    const double system = PutTone("sys_se07", 2205);
    gOption.VolumeBGM = 50;  // master 50 x script 100 of 10000: -602 mB
    gOption.VolumeENV = 25;  // -1204 mB
    gOption.VolumeSE = 70;   // -309 mB, the system sounds too
    gOption.VolumeVO = 40;   // -795 mB
    sound->ApplyVolumes();

    ASSERT_TRUE(sound->CmdBGM("vol_music"));
    ASSERT_TRUE(sound->CmdENV("vol_ambience"));
    ASSERT_TRUE(sound->CmdSE("vol_effect"));
    ASSERT_TRUE(sound->PlayVoice("vol_voice"));
    sound->PlaySystemSE(7);
    // 13230 frames is 0.3 s; it is paced for the streams, and the measured window is its last 0.1
    // s.
    const std::vector<int16_t> out = device.PlayFor(13230);

    // Dividing by the decoder's own amplitude leaves only the channel's gain; -602 mB is a gain of
    // about 0.5.
    EXPECT_NEAR(TailAmplitude(out, 441) / music, Gain(-602), 0.005);
    EXPECT_NEAR(TailAmplitude(out, 882) / ambience, Gain(-1204), 0.005);
    EXPECT_NEAR(TailAmplitude(out, 1323) / effect, Gain(-309), 0.005);
    EXPECT_NEAR(TailAmplitude(out, 1764) / voice, Gain(-795), 0.005);
    // The system sound follows the effect setting.
    EXPECT_NEAR(TailAmplitude(out, 2205) / system, Gain(-309), 0.005);
}

TEST_F(KernelSoundTest, SliderVolumesTakeEffectWhilePlayingAndLeaveTheSettings)
{
    const double music = PutTone("bgm/slide_music", 441);
    const double ambience = PutTone("env/slide_ambience", 882);
    const double effect = PutTone("se/slide_effect", 1323);
    const double voice = PutTone("voice/slide_voice", 1764);
    ASSERT_TRUE(sound->CmdBGM("slide_music"));
    ASSERT_TRUE(sound->CmdENV("slide_ambience"));
    ASSERT_TRUE(sound->CmdSE("slide_effect"));
    ASSERT_TRUE(sound->PlayVoice("slide_voice"));
    // Confirms the voice is heard at full level before its slider is set to 0 below.
    EXPECT_NEAR(TailAmplitude(device.PlayFor(8820), 1764) / voice, 1.0, 0.01);
    // Slider 25 at setting 100 is 2500 of 10000, -1204 mB, a gain of about 0.25.
    sound->SetBGMVolume(25);
    sound->SetENVVolume(150);  // above 100 is 100
    sound->SetSEVolume(50);
    sound->SetVoiceVolume(0);
    const std::vector<int16_t> out = device.PlayFor(8820);
    EXPECT_NEAR(TailAmplitude(out, 441) / music, Gain(-1204), 0.005);
    EXPECT_NEAR(TailAmplitude(out, 882) / ambience, 1.0, 0.005);
    EXPECT_NEAR(TailAmplitude(out, 1323) / effect, Gain(-602), 0.005);
    // The reference is zero, so the tolerance is in raw sample units.
    EXPECT_NEAR(TailAmplitude(out, 1764), 0.0, 1.0);
    // The sliders change only the channels, never the stored settings.
    EXPECT_EQ(gOption.VolumeBGM, 100u);
    EXPECT_EQ(gOption.VolumeVO, 100u);
}

TEST_F(KernelSoundTest, MusicLoopsUnlessNoloop)
{
    const double music = PutTone("bgm/loop_music", 441, kRate);  // one second
    ASSERT_TRUE(sound->CmdBGM("loop_music"));
    EXPECT_EQ(Stored("BGM").loop, 1);
    // 1.5 s of a one-second piece, so the last window lies in the second pass and shows it looped.
    std::vector<int16_t> out = device.PlayFor(kRate * 3 / 2);
    EXPECT_NEAR(TailAmplitude(out, 441) / music, 1.0, 0.01);  // half a second into the second pass

    ASSERT_TRUE(sound->CmdBGM("loop_music noloop"));
    EXPECT_EQ(Stored("BGM").loop, 0);
    out = device.PlayFor(kRate * 3 / 2);
    // Half a second in is inside the only pass.
    EXPECT_NEAR(Amplitude(out, kRate / 2, 441) / music, 1.0, 0.01);
    // The last kWindow frames, from 1.4 s, fall after the one-second piece ended, so any sound
    // there means it looped.
    const std::vector<int16_t> after(out.end() - kWindow * 2, out.end());
    EXPECT_TRUE(Silent(after)) << "the piece played again";
}

// What a stream command leaves in the saved state, from a playing piece at script volume 20.
TEST_F(KernelSoundTest, StreamWordsAreCaseSensitiveAndTakeTheirDefaults)
{
    PutTone("bgm/words_piece", 441, kRate);
    PutTone("env/words_piece", 441, kRate);
    PutTone("bgm/words_other", 882, kRate);
    PutTone("env/words_other", 882, kRate);
    // Marks a field the case leaves unchecked.
    constexpr int32_t kAny = -1;
    struct Case {
        const char* command;
        const char* name;  // without the folder; "" for none
        int32_t volume;
        int32_t loop;
    };
    const Case cases[] = {
        {"volume 40", "words_piece", 40, 1},
        {"volume 0", "words_piece", 100, 1},
        {"volume", "words_piece", 100, 1},
        {"volume -5", "words_piece", 100, 1},
        {"fade 30 1000", "words_piece", 30, 1},  // a fade saves its target
        {"fade 30", "words_piece", 30, 1},
        {"fade 0 1000", "words_piece", 100, 1},  // silence is written "fadeout"
        {"fadeout", "", 0, kAny},
        {"fadeout 300", "", 0, kAny},
        {"", "", kAny, kAny},
        {"FADEOUT", "FADEOUT", kAny, kAny},  // a file of that name, which does not exist
        {"Volume 40", "Volume", kAny, kAny},
        {"words_other", "words_other", 100, 1},
        {"words_other noloop", "words_other", 100, 0},
        {"\twords_other \t noloop extra ", "words_other", 100, 0},
        {"words_other NOLOOP", "words_other", 100, 1},
    };
    struct Channel {
        const char* node;
        const char* folder;
        bool (cKernelSound::*command)(const char*);
    };
    // Pointers to members let the same case table run against both stream channels.
    const Channel channels[] = {{"BGM", "bgm/", &cKernelSound::CmdBGM}, {"ENV", "env/", &cKernelSound::CmdENV}};
    for (const Channel& channel : channels) {
        for (const Case& c : cases) {
            // Each case starts from words_piece at script volume 20, so a stored 20 shows the
            // command left the volume as it was.
            ASSERT_TRUE((sound->*channel.command)("words_piece"));
            ASSERT_TRUE((sound->*channel.command)("volume 20"));
            EXPECT_TRUE((sound->*channel.command)(c.command));
            const cStored stored = Stored(channel.node);
            // An empty case name means no piece is stored; otherwise the channel's folder is
            // prefixed, so "words_other" on BGM becomes "bgm/words_other".
            const std::string name = *c.name ? channel.folder + std::string(c.name) : "";
            EXPECT_EQ(stored.name, name) << channel.node << " \"" << c.command << "\"";
            if (c.volume != kAny) {
                EXPECT_EQ(stored.volume, c.volume) << channel.node << " \"" << c.command << "\"";
            }
            if (c.loop != kAny) {
                EXPECT_EQ(stored.loop, c.loop) << channel.node << " \"" << c.command << "\"";
            }
        }
    }
}

// The seen marks the sound kernel asks for, and nothing else.
class MarkRecorder final : public cKernel {
public:
    // Replaces the kernel the sound kernel talks to for this object's lifetime; the destructor
    // puts nullptr back.
    MarkRecorder() { cKernel::InstallForTest(this); }
    ~MarkRecorder() override { cKernel::InstallForTest(nullptr); }

    void MarkSeen(const char* fileName) override { marks.emplace_back(fileName); }
    // Every other call fails the test; Unexpected's false becomes 0 where an int is returned.
    bool Command(const char*, const char*) override { return Unexpected(); }
    bool Message(const char*, const char*, const char*, bool) override { return Unexpected(); }
    int Select(const std::vector<std::string>&, const char*) override { return Unexpected(); }
    bool SetValue(const char*, int) override { return Unexpected(); }
    int Evaluate(const char*) override { return Unexpected(); }
    bool Save(int) override { return Unexpected(); }
    bool Load(int) override { return Unexpected(); }
    bool SaveToFile(const char*) override { return Unexpected(); }
    bool LoadFromFile(const char*) override { return Unexpected(); }
    bool GetSaveInfo(cSaveInfo&, int) override { return Unexpected(); }
    bool HasQuickSave() override { return Unexpected(); }
    int GetLatestSlot() override { return Unexpected(); }

    // The marks in the order they were asked for.
    std::vector<std::string> marks;

private:
    static bool Unexpected()
    {
        ADD_FAILURE() << "the sound kernel asked the kernel for more than a seen mark";
        return false;
    }
};

TEST_F(KernelSoundTest, EveryPieceAndEffectPlayedIsMarkedSeen)
{
    // Lives only for this test body, so only this test's marks are caught.
    MarkRecorder kernel;
    using Marks = std::vector<std::string>;
    struct Case {
        bool (cKernelSound::*command)(const char*);
        const char* argument;
        Marks marks;
    };
    const Case cases[] = {
        {&cKernelSound::CmdBGM, "BGM01", {"BGM01"}},
        {&cKernelSound::CmdBGM, "BGM01 noloop", {"BGM01"}},
        {&cKernelSound::CmdBGM, "FADEOUT", {"FADEOUT"}},
        {&cKernelSound::CmdBGM, "fadeout", {}},
        {&cKernelSound::CmdBGM, "fade 50 100", {}},
        {&cKernelSound::CmdBGM, "volume 50", {}},
        {&cKernelSound::CmdBGM, "", {}},
        {&cKernelSound::CmdENV, "ENV_044", {"ENV_044"}},
        {&cKernelSound::CmdENV, "", {}},
        {&cKernelSound::CmdSE, "mark_hit random 2", {"mark_hit"}},
        {&cKernelSound::CmdSE, "rain loop", {"rain"}},
        {&cKernelSound::CmdSE, "", {}},
    };
    for (const Case& c : cases) {
        // Cleared per case so each command's marks are compared alone.
        kernel.marks.clear();
        EXPECT_TRUE((sound->*c.command)(c.argument));
        EXPECT_EQ(kernel.marks, c.marks) << "\"" << c.argument << "\"";
    }
    kernel.marks.clear();
    sound->PlayVoice("mark_voice");
    sound->PlaySystemSE(3);
    // A voice and a system sound ask for no mark.
    EXPECT_EQ(kernel.marks, Marks{});
}

class KernelSoundClockTest : public KernelSoundTest {
protected:
    // Fades read time from this hand-advanced clock, which starts at 1000.
    KernelSoundClockTest() { platform::SetClockHook(&clock); }
    ~KernelSoundClockTest() override { platform::SetClockHook(nullptr); }
    platform::ManualClock clock{1000};
};

TEST_F(KernelSoundClockTest, AmbienceCrossFadesWithTheMusicOverTheDefaultFiveSeconds)
{
    const double music = PutTone("bgm/cross_music", 441);
    const double ambience = PutTone("env/cross_ambience", 882);
    ASSERT_TRUE(sound->CmdBGM("cross_music"));
    ASSERT_TRUE(sound->CmdENV("cross_ambience"));
    ASSERT_TRUE(sound->CmdENV("volume 1"));
    std::vector<int16_t> out = device.PlayFor(8820);
    EXPECT_NEAR(TailAmplitude(out, 441) / music, 1.0, 0.005);
    // Script volume 1 is 100 of 10000, -4000 mB, a gain of 0.01, hence the tighter tolerance.
    EXPECT_NEAR(TailAmplitude(out, 882) / ambience, Gain(-4000), 0.002);  // 100 of 10000

    ASSERT_TRUE(sound->CmdBGM("fadeout"));
    ASSERT_TRUE(sound->CmdENV("fade 100"));
    clock.Advance(2500);  // halfway: 100 -> 50 and 1 + 99 x 2500 / 5000 = 50
    out = device.PlayFor(8820);
    EXPECT_NEAR(TailAmplitude(out, 441) / music, Gain(-602), 0.005);
    EXPECT_NEAR(TailAmplitude(out, 882) / ambience, Gain(-602), 0.005);

    clock.Advance(2600);  // past the end: the music's worker stops it
    out = device.PlayFor(8820);
    EXPECT_NEAR(TailAmplitude(out, 441) / music, 0.0, 0.001);
    EXPECT_NEAR(TailAmplitude(out, 882) / ambience, 1.0, 0.005);
    // A finished fade-out clears the stored piece.
    EXPECT_EQ(Stored("BGM").name, "");
    // The finished fade stores its target, 100.
    EXPECT_EQ(Stored("ENV").volume, 100);
}

TEST_F(KernelSoundTest, EffectLoopsUntilTheNextEffectCommand)
{
    // 882 Hz over 8800 frames at 44100 Hz is 176 whole periods, so the loop seam adds no step.
    const double rain = PutTone("se/rain", 882, 8800);  // 0.2 s of whole periods
    for (const char* command : {"rain loop", "rain Loop", "rain LOOP"}) {
        ASSERT_TRUE(sound->CmdSE(command));
        std::vector<int16_t> out = device.Pull(8800 * 3);
        // Frame 8800 * 2 + 2000 is 2000 frames into the third pass, so the loop is measured, not
        // the first play.
        EXPECT_NEAR(Amplitude(out, 8800 * 2 + 2000, 882) / rain, 1.0, 0.02) << command;
        // An empty effect command stops the looping effect.
        ASSERT_TRUE(sound->CmdSE(""));
        EXPECT_TRUE(Silent(device.Pull(kWindow))) << command;
    }
    ASSERT_TRUE(sound->CmdSE("rain"));
    const std::vector<int16_t> out = device.Pull(8800 * 2);
    EXPECT_NEAR(Amplitude(out, 2000, 882) / rain, 1.0, 0.02);
    // Index 8800 * 2 is frame 8800, right after the single 0.2 s pass, so the rest must be silent.
    EXPECT_TRUE(Silent(std::vector<int16_t>(out.begin() + 8800 * 2, out.end())));
}

TEST_F(KernelSoundTest, EffectRandomPlaysOneOfTheNumberedFiles)
{
    const double freqs[] = {441, 882, 1323};
    for (int i = 0; i < 3; ++i) {
        PutTone("se/hit" + std::to_string(i), freqs[i], kRate / 2);
    }
    PutTone("se/hit", 1764, kRate / 2);
    bool heard[3] = {};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Seeds, draws rand() % 3 for the expected file, then seeds again so the command's draw
        // starts from the same state.
        std::srand(seed);
        const int expected = std::rand() % 3;
        heard[expected] = true;
        std::srand(seed);
        // Odd seeds use lower case and even seeds upper case for the word.
        ASSERT_TRUE(sound->CmdSE(seed % 2 ? "hit random 3" : "hit RANDOM 3"));
        const std::vector<int16_t> out = device.Pull(8820);
        EXPECT_NEAR(sound_fixtures::MeasureFrequency(&out[2000 * 2], 6000, 2, kRate), freqs[expected], 1)
            << "seed " << seed;
    }
    // Twelve seeds must between them reach all three numbered files.
    EXPECT_TRUE(heard[0] && heard[1] && heard[2]);
    for (const char* command : {"hit random 0", "hit random", "hit random -3"}) {  // no number
        ASSERT_TRUE(sound->CmdSE(command));
        const std::vector<int16_t> out = device.Pull(8820);
        // A count of zero, none or a negative one plays the unnumbered "hit" file at 1764 Hz.
        EXPECT_NEAR(sound_fixtures::MeasureFrequency(&out[2000 * 2], 6000, 2, kRate), 1764, 1) << command;
    }
}

TEST_F(KernelSoundTest, SystemSoundCutsOffThePreviousOneAndIsSilencedBySetting)
{
    PutTone("sys_se03", 1323);
    const double screen = PutTone("sys_se14", 2205);
    sound->PlaySystemSE(3);
    // 2205 frames, 0.05 s, so the first system sound is playing when the second starts.
    device.Pull(2205);
    sound->PlaySystemSE(14);
    std::vector<int16_t> out = device.Pull(kWindow);
    EXPECT_NEAR(Amplitude(out, 0, 2205) / screen, 1.0, 0.02);
    // Zero reference, so the tolerance is in raw sample units.
    EXPECT_NEAR(Amplitude(out, 0, 1323), 0.0, 1.0);

    gOption.NoSystemSE = 1;
    sound->PlaySystemSE(3);  // still stops the one playing
    EXPECT_TRUE(Silent(device.Pull(kWindow)));
}

TEST_F(KernelSoundTest, VoiceDucksTheMusicWhileAutoMuteIsOn)
{
    const double music = PutTone("bgm/duck_music", 441);
    const double voice = PutTone("voice/duck_voice", 1764, kRate / 2);
    gOption.AutoMute = 1;
    ASSERT_TRUE(sound->CmdBGM("duck_music"));
    // The music plays for 0.1 s before the voice starts.
    device.PlayFor(4410);

    ASSERT_TRUE(sound->PlayVoice("duck_voice"));
    EXPECT_TRUE(sound->IsVoicePlaying());
    // Update is the step that lowers the music while a voice plays.
    ASSERT_TRUE(sound->Update());
    std::vector<int16_t> out = device.PlayFor(8820);
    EXPECT_NEAR(TailAmplitude(out, 441) / music, Gain(-602), 0.005);  // 5000 of 10000
    EXPECT_NEAR(TailAmplitude(out, 1764) / voice, 1.0, 0.01);

    // 0.2 s has already passed, and 0.5 s more goes past the end of the half-second voice.
    out = device.PlayFor(kRate / 2);  // the voice ends
    EXPECT_FALSE(sound->IsVoicePlaying());
    ASSERT_TRUE(sound->Update());
    out = device.PlayFor(8820);
    EXPECT_NEAR(TailAmplitude(out, 441) / music, 1.0, 0.005);

    // With AutoMute off the next voice leaves the music as it is.
    gOption.AutoMute = 0;
    ASSERT_TRUE(sound->PlayVoice("duck_voice"));
    ASSERT_TRUE(sound->Update());
    out = device.PlayFor(8820);
    EXPECT_NEAR(TailAmplitude(out, 441) / music, 1.0, 0.005);
    ASSERT_TRUE(sound->StopVoice());
    EXPECT_FALSE(sound->IsVoicePlaying());
}

TEST_F(KernelSoundTest, SwitchingAutoMuteOffLeavesTheMusicLoweredUntilTheNextPiece)
{
    const double music = PutTone("bgm/keep_music", 441);
    PutTone("voice/keep_voice", 1764);
    gOption.AutoMute = 1;
    ASSERT_TRUE(sound->CmdBGM("keep_music"));
    ASSERT_TRUE(sound->PlayVoice("keep_voice"));
    ASSERT_TRUE(sound->Update());
    // Switched off while ducked, so the Update below does not raise the music again.
    gOption.AutoMute = 0;
    ASSERT_TRUE(sound->StopVoice());
    ASSERT_TRUE(sound->Update());
    std::vector<int16_t> out = device.PlayFor(8820);
    EXPECT_NEAR(TailAmplitude(out, 441) / music, Gain(-602), 0.005);

    // Starting a piece plays it at its full level again.
    ASSERT_TRUE(sound->CmdBGM("keep_music"));
    out = device.PlayFor(8820);
    EXPECT_NEAR(TailAmplitude(out, 441) / music, 1.0, 0.005);
}

TEST_F(KernelSoundTest, SavedStreamsComeBackAndVoiceAndEffectsAreNotKept)
{
    const double music = PutTone("bgm/save_music", 441);
    const double ambience = PutTone("env/save_ambience", 882);
    PutTone("se/save_effect", 1323);
    ASSERT_TRUE(sound->CmdBGM("save_music"));
    ASSERT_TRUE(sound->CmdBGM("volume 40"));
    ASSERT_TRUE(sound->CmdENV("save_ambience noloop"));
    ASSERT_TRUE(sound->CmdSE("save_effect loop"));

    cSave root;
    sound->Serialize(root, false);
    // Only BGM and ENV are written; the voice and the looping effect are not.
    ASSERT_EQ(root.GetData().children.size(), 2u);
    const cSave::cData& bgm = *root.GetData().children.at("BGM").Get();
    const cSave::cData& env = *root.GetData().children.at("ENV").Get();
    EXPECT_EQ(bgm.GetString("Name"), "bgm/save_music");
    EXPECT_EQ(bgm.GetInt("Volume"), 40);
    EXPECT_EQ(bgm.GetInt("Loop"), 1);
    EXPECT_EQ(env.GetString("Name"), "env/save_ambience");
    EXPECT_EQ(env.GetInt("Volume"), 100);
    EXPECT_EQ(env.GetInt("Loop"), 0);

    sound->StopAll();
    EXPECT_TRUE(Silent(device.Pull(kWindow)));
    root.SetLoading(true);
    // Loading restarts the stored pieces at their stored volume and loop.
    sound->Serialize(root, true);
    const std::vector<int16_t> out = device.PlayFor(8820);
    // Script volume 40 is 4000 of 10000, -795 mB, a gain of about 0.4.
    EXPECT_NEAR(TailAmplitude(out, 441) / music, Gain(-795), 0.005);
    EXPECT_NEAR(TailAmplitude(out, 882) / ambience, 1.0, 0.005);
    // The effect was not saved, so it stays stopped.
    EXPECT_NEAR(TailAmplitude(out, 1323), 0.0, 1.0);
    EXPECT_EQ(Stored("ENV").loop, 0);
}

TEST_F(KernelSoundTest, StopAllSilencesEveryChannel)
{
    PutTone("bgm/all_music", 441);
    PutTone("env/all_ambience", 882);
    PutTone("se/all_effect", 1323);
    PutTone("voice/all_voice", 1764);
    PutTone("sys_se05", 2205);
    ASSERT_TRUE(sound->CmdBGM("all_music"));
    ASSERT_TRUE(sound->CmdENV("all_ambience"));
    ASSERT_TRUE(sound->CmdSE("all_effect loop"));
    ASSERT_TRUE(sound->PlayVoice("all_voice"));
    sound->PlaySystemSE(5);
    // Something must be audible first, or the silence below would prove nothing.
    EXPECT_FALSE(Silent(device.PlayFor(4410)));
    sound->StopAll();
    EXPECT_TRUE(Silent(device.Pull(kWindow)));
    EXPECT_FALSE(sound->IsVoicePlaying());
    // StopAll also clears the stream names a save would write.
    EXPECT_EQ(Stored("BGM").name, "");
    EXPECT_EQ(Stored("ENV").name, "");
}

TEST_F(KernelSoundTest, UnreadableSoundsPlayNothingAndCommandsStillSucceed)
{
    // 4000 bytes that are not an Ogg file, so decoding fails.
    sound_fixtures::Put("se\\broken.ogg", std::string(4000, 'x'));
    EXPECT_TRUE(sound->CmdBGM("missing_piece"));
    EXPECT_TRUE(sound->CmdENV("missing_piece noloop"));
    EXPECT_TRUE(sound->CmdSE("broken"));
    EXPECT_TRUE(sound->PlayVoice("missing_voice"));
    EXPECT_FALSE(sound->IsVoicePlaying());
    // No file exists for system sound 99.
    sound->PlaySystemSE(99);
    EXPECT_TRUE(Silent(device.PlayFor(4410)));
    EXPECT_EQ(Stored("BGM").name, "bgm/missing_piece");  // kept, as a save would keep it
}

}  // namespace
