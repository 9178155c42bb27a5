#pragma once
#include <cstdint>

// Virtual-key numbers of the key messages, as the engine's keyboard tables store them.
namespace platform {

inline constexpr uint32_t kVkBack = 0x08;
inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkReturn = 0x0D;
inline constexpr uint32_t kVkShift = 0x10;
inline constexpr uint32_t kVkControl = 0x11;
inline constexpr uint32_t kVkMenu = 0x12;  // Alt
inline constexpr uint32_t kVkPause = 0x13;
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkSpace = 0x20;
inline constexpr uint32_t kVkPrior = 0x21;  // Page Up
inline constexpr uint32_t kVkNext = 0x22;   // Page Down
inline constexpr uint32_t kVkEnd = 0x23;
inline constexpr uint32_t kVkHome = 0x24;
inline constexpr uint32_t kVkLeft = 0x25;
inline constexpr uint32_t kVkUp = 0x26;
inline constexpr uint32_t kVkRight = 0x27;
inline constexpr uint32_t kVkDown = 0x28;
inline constexpr uint32_t kVkInsert = 0x2D;
inline constexpr uint32_t kVkDelete = 0x2E;
inline constexpr uint32_t kVk0 = 0x30;  // digits 0x30-0x39, letters A-Z 0x41-0x5A
inline constexpr uint32_t kVkA = 0x41;
inline constexpr uint32_t kVkApps = 0x5D;
inline constexpr uint32_t kVkNumpad0 = 0x60;  // keypad digits 0x60-0x69
inline constexpr uint32_t kVkMultiply = 0x6A;
inline constexpr uint32_t kVkAdd = 0x6B;
inline constexpr uint32_t kVkSubtract = 0x6D;
inline constexpr uint32_t kVkDecimal = 0x6E;
inline constexpr uint32_t kVkDivide = 0x6F;
inline constexpr uint32_t kVkF1 = 0x70;  // F1-F24 0x70-0x87
inline constexpr uint32_t kVkF4 = 0x73;

// The virtual key of a Qt key code (Qt::Key). keypad: the key came from the numeric keypad,
// which turns digits into kVkNumpad0.. and the operators into their keypad keys; with NumLock
// off the keypad sends navigation keys, which map like the dedicated ones. 0 for a key the
// engine has no number for.
uint32_t VirtualKeyFromQt(int qtKey, bool keypad);

}  // namespace platform
