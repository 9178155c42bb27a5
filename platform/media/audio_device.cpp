#include "platform/media/audio_device.h"

#include "platform/media/sdl_start.h"
#include "platform/system/program_line.h"

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>

namespace platform {

namespace {

// Frames per callback: about 23 ms, short enough for prompt volume changes, long enough for
// slow machines.
constexpr uint16_t kPeriodFrames = 1024;

struct Output {
    std::mutex lock;
    AudioHook* hook = nullptr;
    AudioHook* openHook = nullptr;  // the hook that answered the current open
    SDL_AudioDeviceID device = 0;
    AudioRender render = nullptr;
    void* context = nullptr;
};

// Never destroyed: the engine's sound device may be closed by the exit processing, after the
// statics of this file would have gone.
Output& GetOutput()
{
    static Output* output = new Output;
    return *output;
}

bool soundMissing = false;

// A failure is told once, in one line.
void TellSilence(const char* reason)
{
    static bool told = false;
    if (!told) {
        told = true;
        SayLine(std::string("no sound device could be opened (") + reason + "); the game plays without sound");
    }
}

void SDLCALL RenderCallback(void* userdata, Uint8* stream, int len)
{
    Output& o = *static_cast<Output*>(userdata);
    o.render(o.context, reinterpret_cast<int16_t*>(stream),
             static_cast<uint32_t>(len) / (kAudioChannels * sizeof(int16_t)));
}

}  // namespace

void SetAudioHook(AudioHook* hook)
{
    Output& o = GetOutput();
    std::lock_guard guard(o.lock);
    o.hook = hook;
}

bool OpenAudio(AudioRender render, void* context, uint32_t& periodFrames)
{
    periodFrames = 0;
    Output& o = GetOutput();
    std::lock_guard guard(o.lock);
    if (!render || o.device != 0 || o.openHook) {
        return false;
    }
    if (o.hook) {
        if (!o.hook->Open(render, context)) {
            return false;
        }
        o.openHook = o.hook;
        return true;
    }
    o.render = render;
    o.context = context;
    // Shared with the start's thread, which may outlive this call.
    struct Opening {
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        SDL_AudioDeviceID device = 0;
    };
    auto opening = std::make_shared<Opening>();
    SDL_AudioSpec& want = opening->want;
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = kAudioChannels;
    want.samples = kPeriodFrames;
    want.callback = RenderCallback;
    want.userdata = &o;
    std::string reason;
    // No changes allowed: SDL converts to whatever the hardware plays. A device opened after the
    // start was given up is closed again, never unpaused.
    const bool opened = StartSdlSubsystems(
        SDL_INIT_AUDIO, &reason,
        [opening] {
            opening->device = SDL_OpenAudioDevice(nullptr, 0, &opening->want, &opening->have, 0);
            return opening->device != 0;
        },
        [opening] { SDL_CloseAudioDevice(opening->device); });
    o.device = opened ? opening->device : 0;
    soundMissing = o.device == 0;
    if (o.device == 0) {
        o.render = nullptr;
        o.context = nullptr;
        TellSilence(reason.c_str());
        return false;
    }
    periodFrames = opening->have.samples;
    SDL_PauseAudioDevice(o.device, 0);
    return true;
}

void CloseAudio()
{
    Output& o = GetOutput();
    std::lock_guard guard(o.lock);
    if (o.openHook) {
        o.openHook->Close();
        o.openHook = nullptr;
        return;
    }
    if (o.device == 0) {
        return;
    }
    // Closing waits for a callback in progress to return.
    SDL_CloseAudioDevice(o.device);
    o.device = 0;
    o.render = nullptr;
    o.context = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool IsSoundMissing()
{
    return soundMissing;
}

}  // namespace platform
