#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// One 16-bit code per character: a double-byte Shift-JIS character is (lead << 8) | trail, a
// single byte is its own value. Not Unicode: it only exists so that character-wise work never
// takes a trail byte (which may be 0x5C) for a backslash or a separator.
using CodeString = std::u16string;

// 0x81-0x9F and 0xE0-0xFC; half-width katakana 0xA1-0xDF are single bytes.
bool IsSjisLead(uint8_t byte);

// Stops at a NUL byte that is not a trail. A lead byte at the very end pairs with the terminating
// NUL and gives the code (lead << 8).
CodeString SjisToCodes(std::string_view text);

// High byte (when not 0) then low byte per code; stops at the first 0 byte it would emit, so a
// code (lead << 8) gives back just the lead byte and ends the text.
std::string CodesToSjis(std::u16string_view codes);
