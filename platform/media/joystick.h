#pragma once
#include <cstdint>
#include <functional>

// Game pad 0 through SDL's joystick subsystem, read on demand. Main thread only.
namespace platform {

struct JoystickState {
    uint32_t x = 32768;  // 0 .. 65535, left to right
    uint32_t y = 32768;  // 0 .. 65535, top to bottom
    uint32_t buttons = 0;  // bit n: button n + 1 held
};

// False without a pad or when it cannot be read.
bool ReadJoystick(JoystickState& state);

// Replaces the device for tests and input scripts; an empty function restores it.
void SetJoystickSource(std::function<bool(JoystickState&)> source);

}  // namespace platform
