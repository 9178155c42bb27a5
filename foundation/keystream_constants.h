#pragma once
#include <cstdint>

// Parameters of the keystream that scrambles pack indexes and entries. Every pack the program
// reads was made with these values: the engine and every tool take them from here and nowhere else.
inline constexpr uint32_t kKeystreamMultiplier = 69069;
inline constexpr unsigned kKeystreamShift1 = 11;
inline constexpr unsigned kKeystreamShift2 = 7;
inline constexpr unsigned kKeystreamShift3 = 15;
inline constexpr unsigned kKeystreamShift4 = 18;
inline constexpr uint32_t kKeystreamMask1 = 0x9D2C5680u;
inline constexpr uint32_t kKeystreamMask2 = 0xEFC60000u;

// The program's constant that pack seeds are formed with.
inline constexpr uint32_t kPackSeed = 0x5A454D42u;
