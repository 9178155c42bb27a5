#pragma once
#include <cstdint>

class cSave;

// The game's five sound channels: the music ("bgm") and ambience ("env") streams, and whole-file
// buffers for the current message's voice, the script's sound effects ("se") and the engine's
// own interface sounds. Sound files are logical names of the whole-file loader: "bgm/", "env/",
// "se/" and "voice/" followed by the name, and "sys_se%02d.ogg". Main thread only; the streams'
// workers are theirs alone.
class cKernelSound {
public:
    // Built on first use; the exit processing destroys it with its channels.
    static cKernelSound* Instance();
    // Tests: Instance answers with kernel until this is called with nullptr. The caller keeps
    // ownership and keeps the kernel alive while it is installed.
    static void InstallForTest(cKernelSound* kernel);

    virtual ~cKernelSound() = default;

    // Cuts off the system sound playing, then plays "sys_se%02d.ogg" of number once, unless
    // "NoSystemSE" is on.
    virtual void PlaySystemSE(int number) = 0;
    // Replaces the voice and plays "voice/" + name once. Whether the speaker's voice is switched
    // on is the caller's to decide. True.
    virtual bool PlayVoice(const char* name) = 0;
    virtual bool StopVoice() = 0;  // true
    virtual bool IsVoicePlaying() = 0;
    // Once per frame: with "AutoMute" on, halves the music when a voice starts and restores it
    // when the voice ends; the music is told only of changes. True.
    virtual bool Update() = 0;

    // The player's channel volumes, 0 to 100; the settings dialog previews with them.
    virtual void SetBGMVolume(uint32_t volume) = 0;
    virtual void SetENVVolume(uint32_t volume) = 0;
    virtual void SetVoiceVolume(int32_t volume) = 0;
    virtual void SetSEVolume(int32_t volume) = 0;
    // The four volumes of gOption, "VolumeSE" also for the system sounds.
    virtual void ApplyVolumes() = 0;

    // The script commands, argument = the rest of the line. Always true: a sound that cannot be
    // read plays nothing.
    //   bgm|env fadeout [MS]   fade out over MS (5000 below 1) and stop
    //   bgm|env fade VOL MS    script volume to VOL (100 below 1) over MS (5000 below 1)
    //   bgm|env volume VOL     script volume VOL (100 below 1) at once
    //   bgm|env NAME [noloop]  play the piece, looping unless "noloop"
    //   bgm|env                stop
    // Their words are compared byte for byte; any other spelling is a file name.
    //   se NAME [loop]         play once, or until the next "se" with "loop"
    //   se NAME random N       play NAME followed by a random 0 .. N-1 in decimal
    //   se                     stop
    // "loop" and "random" ignore ASCII case. Every name played is marked seen (the effect's
    // without its random number).
    virtual bool CmdBGM(const char* argument) = 0;
    virtual bool CmdENV(const char* argument) = 0;
    virtual bool CmdSE(const char* argument) = 0;

    // Stops the music, ambience, voice, effect and system sound, in that order.
    virtual void StopAll() = 0;
    // Stops the voice, effect and system sound; the music and ambience play on.
    virtual void StopEffects() = 0;
    // Exchanges the music and ambience with the children "BGM" and "ENV" of node; loading
    // restarts a piece only when its name differs. Voice and effects are not kept.
    virtual void Serialize(cSave& node, bool loading) = 0;

    class impl;
};
