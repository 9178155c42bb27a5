#pragma once
#include <string>
#include <string_view>

// Conversion between the engine's CP932 bytes and the UTF-8 the system's file names use.
//
// CP932 cannot hold every character a Linux name may carry, and several Unicode characters fold
// onto one CP932 code on the way in (U+00A5 becomes 0x5C, a backslash). A character that does not
// come back unchanged from CP932 therefore travels escaped instead, as two characters of the CP932
// user-defined area (lead bytes 0xF0-0xF9, 1880 codes): the first holds code point / 1880, the
// second code point % 1880. The user-defined area is used for nothing else, so the way back is
// exact: every UTF-8 name converts to CP932 and returns byte for byte.
namespace platform {

// False for text that is not valid UTF-8 (out is unspecified then).
bool Utf8ToCp932(std::string_view utf8, std::string& out);

// False for a byte sequence CP932 does not define, a lone or malformed user-defined escape, or an
// escape that stands for a character CP932 holds directly.
bool Cp932ToUtf8(std::string_view cp932, std::string& out);

}  // namespace platform
