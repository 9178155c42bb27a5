#pragma once
#include "platform/windows/message.h"

#include <cstdint>

// Keyboard tables that turn key presses into command messages, applied by the message loop's
// caller before dispatching. Main thread only.
namespace platform {

// The record layout the engine's tables are written in: 6 bytes, flags, key, command.
#pragma pack(push, 2)
struct Accel {
    uint8_t flags;     // kFVirtKey with any of kFShift, kFControl, kFAlt
    uint16_t key;      // a virtual key
    uint16_t command;
};
#pragma pack(pop)
static_assert(sizeof(Accel) == 6);

inline constexpr uint8_t kFVirtKey = 0x01;
inline constexpr uint8_t kFShift = 0x04;
inline constexpr uint8_t kFControl = 0x08;
inline constexpr uint8_t kFAlt = 0x10;

using AccelId = uintptr_t;

// A copy of the records; 0 for no records.
AccelId CreateAcceleratorTable(const Accel* records, int count);
bool DestroyAcceleratorTable(AccelId table);

// For a key-down message (auto-repeat included) whose key and modifiers (Shift, Control, Alt, as
// the message carries them: all three must match exactly) equal a record, the first such record sends kWmCommand with
// wparam command | 1 << 16 to the window before this returns true.
bool TranslateAccelerator(WindowId window, AccelId table, const Message& message);

}  // namespace platform
