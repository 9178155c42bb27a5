#include "platform/media/joystick.h"

#include "platform/media/sdl_start.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

std::function<bool(JoystickState&)>& Source()
{
    static auto* source = new std::function<bool(JoystickState&)>;
    return *source;
}

// SDL is called only once its joystick part has started. Its start is never waited for: until it
// has ended there is no pad, and one that cannot begin yet, behind an earlier start that has not
// ended (a sound start given up at start-up), begins at a later read.
SDL_Joystick* OpenPad()
{
    static SdlStart start;
    static SDL_Joystick* pad = nullptr;
    if (start.Wait(0) == SdlStart::State::NotBegun) {
        start.Begin(SDL_INIT_JOYSTICK);
    }
    if (start.Wait(0) != SdlStart::State::Started) {
        return nullptr;
    }
    SDL_JoystickUpdate();
    if (pad && !SDL_JoystickGetAttached(pad)) {
        SDL_JoystickClose(pad);
        pad = nullptr;
    }
    if (!pad && SDL_NumJoysticks() > 0) {
        pad = SDL_JoystickOpen(0);
    }
    return pad;
}

// SDL axes run -32768 .. 32767.
uint32_t AxisPosition(int16_t value)
{
    return static_cast<uint32_t>(int32_t{value} + 32768);
}

}  // namespace

bool ReadJoystick(JoystickState& state)
{
    if (Source()) {
        return Source()(state);
    }
    SDL_Joystick* pad = OpenPad();
    if (!pad) {
        return false;
    }
    state.x = SDL_JoystickNumAxes(pad) > 0 ? AxisPosition(SDL_JoystickGetAxis(pad, 0)) : 32768;
    state.y = SDL_JoystickNumAxes(pad) > 1 ? AxisPosition(SDL_JoystickGetAxis(pad, 1)) : 32768;
    state.buttons = 0;
    int count = std::min(SDL_JoystickNumButtons(pad), 32);
    for (int i = 0; i < count; ++i) {
        state.buttons |= SDL_JoystickGetButton(pad, i) ? (1u << i) : 0u;
    }
    return true;
}

void SetJoystickSource(std::function<bool(JoystickState&)> source)
{
    Source() = std::move(source);
}

}  // namespace platform
