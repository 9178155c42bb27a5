/*
 * Drives the five sound channels for the script and the engine. The bgm and env commands share
 * StreamCommand, which first checks a table of control words and otherwise restarts the stream on
 * a named piece; se loads one whole file, optionally with a random number appended. Every piece or
 * effect a command starts is first marked seen through cKernel. Update, run each frame, lowers the
 * music while a voice plays when AutoMute is on. Only the music and ambience streams go into a
 * save.
 */
#include "game/kernel/kernel_sound.h"

#include "foundation/save.h"
#include "foundation/sound/sound_buffer.h"
#include "foundation/sound/sound_stream.h"
#include "foundation/str_to_int.h"
#include "foundation/str_util.h"
#include "foundation/string_list.h"
#include "game/kernel/kernel.h"
#include "game/settings/option.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kSeparators[] = " \t";
constexpr int32_t kDefaultFadeMs = 5000;
constexpr int32_t kDefaultVolume = 100;

// A duration or volume of the script: below 1 (missing included) takes the default.
int32_t OrDefault(const char* token, int32_t fallback)
{
    const int32_t value = StrToInt(token);
    return value < 1 ? fallback : value;
}

// The words "bgm" and "env" take in place of a piece's name; any other first token names a piece.
// They are compared byte for byte: "FADEOUT" is a piece of that name.
struct cStreamWord {
    const char* word;
    void (*run)(cSoundStream& stream, const cParams& params);
};

constexpr cStreamWord kStreamWords[] = {
    {"fadeout", [](cSoundStream& stream, const cParams& params) {
         stream.FadeOut(OrDefault(params.Get(1), kDefaultFadeMs));
     }},
    // Volume 0 fades to 100; silence is written "fadeout".
    {"fade", [](cSoundStream& stream, const cParams& params) {
         // The volume comes from token 1 and the duration from token 2: "fade 50" fades to 50 over
         // 5000 ms, and "fade 0 200" fades to 100 over 200 ms.
         stream.Fade(OrDefault(params.Get(1), kDefaultVolume), OrDefault(params.Get(2), kDefaultFadeMs));
     }},
    {"volume", [](cSoundStream& stream, const cParams& params) {
         stream.SetVolume(OrDefault(params.Get(1), kDefaultVolume));
     }},
};

// "bgm" and "env": one stream, its folder.
void StreamCommand(cSoundStream& stream, const char* folder, const char* argument)
{
    const cParams params(argument ? argument : "", kSeparators);
    const char* word = params.Get(0);
    for (const cStreamWord& entry : kStreamWords) {
        // strcmp is case-sensitive, so only the lowercase words act; an empty argument gives an
        // empty first token, which matches none and falls through to a stop.
        if (std::strcmp(word, entry.word) == 0) {
            entry.run(stream, params);
            return;
        }
    }
    // Any second token but "noloop" loops, so "bgm title x" still loops.
    const bool loop = std::strcmp(params.Get(1), "noloop") != 0;
    // The stream stops before the name is checked, so an empty argument just stops it; a piece is
    // marked seen by its name as written, without the folder.
    stream.Stop();
    if (*word) {
        cKernel::Instance()->MarkSeen(word);
        stream.Play((std::string(folder) + word).c_str(), loop);
    }
}

}  // namespace

class cKernelSound::impl : public cKernelSound {
public:
    void PlaySystemSE(int number) override
    {
        // Stopping comes before the option check, so with NoSystemSE on a call still cuts off the
        // sound already playing.
        systemSE.Stop();
        if (gOption.NoSystemSE) {
            return;
        }
        systemSE.Load(StrFormat("sys_se%02d.ogg", number).c_str());
        systemSE.Play(false);
    }

    bool PlayVoice(const char* name) override
    {
        voice.Load((std::string("voice/") + (name ? name : "")).c_str());
        voice.Play(false);
        return true;
    }

    bool StopVoice() override
    {
        voice.Stop();
        return true;
    }

    bool IsVoicePlaying() override { return voice.IsPlaying(); }

    bool Update() override
    {
        if (!gOption.AutoMute) {
            return true;
        }
        // voiceWasPlaying holds the last answer, so SetDucked runs only on a change: a voice
        // lasting many frames lowers the music once and raises it once.
        const bool playing = voice.IsPlaying();
        if (playing != voiceWasPlaying) {
            voiceWasPlaying = playing;
            bgm.SetDucked(playing);
        }
        return true;
    }

    void SetBGMVolume(uint32_t volume) override { bgm.SetMasterVolume(volume); }
    void SetENVVolume(uint32_t volume) override { env.SetMasterVolume(volume); }
    void SetVoiceVolume(int32_t volume) override { voice.SetVolume(volume); }
    void SetSEVolume(int32_t volume) override { se.SetVolume(volume); }

    void ApplyVolumes() override
    {
        SetBGMVolume(gOption.VolumeBGM);
        SetENVVolume(gOption.VolumeENV);
        SetSEVolume(static_cast<int32_t>(gOption.VolumeSE));
        SetVoiceVolume(static_cast<int32_t>(gOption.VolumeVO));
        // The system sounds have no volume setting of their own and follow VolumeSE.
        systemSE.SetVolume(static_cast<int32_t>(gOption.VolumeSE));
    }

    bool CmdBGM(const char* argument) override
    {
        StreamCommand(bgm, "bgm/", argument);
        return true;
    }

    bool CmdENV(const char* argument) override
    {
        StreamCommand(env, "env/", argument);
        return true;
    }

    bool CmdSE(const char* argument) override
    {
        const cParams params(argument ? argument : "", kSeparators);
        const std::string name = params.Get(0);
        const char* word = params.Get(1);
        const bool loop = StrEqualNoCase(word, "loop");
        // count is read only after "random": "se door random 3" loads "se/door0", "se/door1" or
        // "se/door2", while "se door loop" keeps count 0 and loads "se/door".
        const int32_t count = StrEqualNoCase(word, "random") ? StrToInt(params.Get(2)) : 0;
        // The previous effect stops even when the new name is empty, which is how a bare "se"
        // silences it.
        se.Stop();
        if (!name.empty()) {
            cKernel::Instance()->MarkSeen(name.c_str());  // without the random number
            std::string file = "se/" + name;
            if (count > 0) {
                file += std::to_string(std::rand() % count);
            }
            se.Load(file.c_str());
            se.Play(loop);
        }
        return true;
    }

    void StopAll() override
    {
        bgm.Stop();
        env.Stop();
        StopEffects();
    }

    void StopEffects() override
    {
        voice.Stop();
        se.Stop();
        systemSE.Stop();
    }

    void Serialize(cSave& node, bool /*loading: the children take the node's own*/) override
    {
        node.SerializeChild("BGM", bgm);
        node.SerializeChild("ENV", env);
    }

private:
    cSoundStream bgm;
    cSoundStream env;
    cSoundBuffer voice;
    cSoundBuffer se;
    cSoundBuffer systemSE;
    bool voiceWasPlaying = false;  // at the last Update
};

namespace {

cKernelSound* installed = nullptr;

}  // namespace

cKernelSound* cKernelSound::Instance()
{
    static impl instance;
    return installed ? installed : &instance;
}

void cKernelSound::InstallForTest(cKernelSound* kernel)
{
    installed = kernel;
}
