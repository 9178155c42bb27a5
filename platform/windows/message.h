#pragma once
#include <cstdint>

// The engine's window messages. Numbers, parameter packing and flag bits are those of the
// Windows API the engine was written against, so window procedures read them unchanged.
namespace platform {

// A window is an id into the host's table; 0 is no window. Ids are never reused.
using WindowId = uint32_t;
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

using WindowProc = LResult (*)(WindowId window, uint32_t message, WParam wparam, LParam lparam);

struct Message {
    WindowId window = 0;
    uint32_t message = 0;
    WParam wparam = 0;
    LParam lparam = 0;
};

inline constexpr uint32_t kWmCreate = 0x0001;
inline constexpr uint32_t kWmDestroy = 0x0002;
inline constexpr uint32_t kWmSize = 0x0005;          // wparam kSize*, lparam width | height << 16
inline constexpr uint32_t kWmActivate = 0x0006;      // low word of wparam kWa*
inline constexpr uint32_t kWmSetFocus = 0x0007;
inline constexpr uint32_t kWmKillFocus = 0x0008;
inline constexpr uint32_t kWmPaint = 0x000F;
inline constexpr uint32_t kWmClose = 0x0010;
inline constexpr uint32_t kWmQuit = 0x0012;          // wparam: the exit code
inline constexpr uint32_t kWmEraseBkgnd = 0x0014;    // wparam: the device context's window
inline constexpr uint32_t kWmEndSession = 0x0016;    // wparam 1: the system ends the program now
inline constexpr uint32_t kWmShowWindow = 0x0018;    // wparam 1 shown, 0 hidden
inline constexpr uint32_t kWmKeyDown = 0x0100;       // wparam: virtual key; lparam kKey* bits
inline constexpr uint32_t kWmKeyUp = 0x0101;
inline constexpr uint32_t kWmSysKeyDown = 0x0104;    // a key pressed with Alt held, or Alt itself
inline constexpr uint32_t kWmSysKeyUp = 0x0105;
inline constexpr uint32_t kWmCommand = 0x0111;       // wparam: id | source << 16
inline constexpr uint32_t kWmSysCommand = 0x0112;      // wparam: a kSc* command
// Mouse messages: wparam kMk* bits, lparam the client point, x | y << 16, each signed 16-bit.
inline constexpr uint32_t kWmMouseMove = 0x0200;
inline constexpr uint32_t kWmLButtonDown = 0x0201;
inline constexpr uint32_t kWmLButtonUp = 0x0202;
inline constexpr uint32_t kWmRButtonDown = 0x0204;
inline constexpr uint32_t kWmRButtonUp = 0x0205;
inline constexpr uint32_t kWmMButtonDown = 0x0207;
inline constexpr uint32_t kWmMButtonUp = 0x0208;
inline constexpr uint32_t kWmMouseWheel = 0x020A;    // high word of wparam: signed delta, ±120 a step
// The first of the numbers a program gives messages of its own.
inline constexpr uint32_t kWmApp = 0x8000;

inline constexpr WParam kSizeRestored = 0;
inline constexpr WParam kSizeMinimized = 1;
inline constexpr WParam kSizeMaximized = 2;

// System commands, in the high twelve bits of kWmSysCommand's wparam.
inline constexpr WParam kScClose = 0xF060;

inline constexpr WParam kWaInactive = 0;
inline constexpr WParam kWaActive = 1;

inline constexpr WParam kMkLButton = 0x0001;
inline constexpr WParam kMkRButton = 0x0002;
inline constexpr WParam kMkShift = 0x0004;
inline constexpr WParam kMkControl = 0x0008;
inline constexpr WParam kMkMButton = 0x0010;

// In the reserved bits of a key message: Shift and Control as they were when the key went down or
// up, for keyboard tables read after the keys have been released.
inline constexpr LParam kKeyShiftHeld = LParam(1) << 25;
inline constexpr LParam kKeyControlHeld = LParam(1) << 26;
inline constexpr LParam kKeyAltDown = LParam(1) << 29;        // context code
inline constexpr LParam kKeyWasDown = LParam(1) << 30;        // auto-repeat
inline constexpr LParam kKeyReleased = LParam(1) << 31;       // transition state of a key up

inline constexpr int32_t kWheelStep = 120;

// Window styles.
inline constexpr uint32_t kWsPopup = 0x80000000u;
inline constexpr uint32_t kWsChild = 0x40000000u;
inline constexpr uint32_t kWsVisible = 0x10000000u;
inline constexpr uint32_t kWsClipChildren = 0x02000000u;
inline constexpr uint32_t kWsCaption = 0x00C00000u;
inline constexpr uint32_t kWsSysMenu = 0x00080000u;
inline constexpr uint32_t kWsThickFrame = 0x00040000u;
inline constexpr uint32_t kWsMinimizeBox = 0x00020000u;
inline constexpr uint32_t kWsMaximizeBox = 0x00010000u;
inline constexpr uint32_t kWsExTopmost = 0x00000008u;

// Window class styles. The host repaints whole windows, so the redraw bits change nothing here.
inline constexpr uint32_t kCsVRedraw = 0x0001;
inline constexpr uint32_t kCsHRedraw = 0x0002;

// ShowWindow commands.
inline constexpr int32_t kSwHide = 0;
inline constexpr int32_t kSwShowNormal = 1;
inline constexpr int32_t kSwShow = 5;

constexpr LParam MakeLParam(int32_t low, int32_t high)
{
    return static_cast<LParam>(static_cast<uint32_t>(low & 0xFFFF) | (static_cast<uint32_t>(high & 0xFFFF) << 16));
}
constexpr uint16_t LowWord(uintptr_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t HighWord(uintptr_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }

}  // namespace platform
