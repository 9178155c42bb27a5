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

// Whether text is valid UTF-8 (shortest forms, no surrogates, nothing beyond U+10FFFF).
bool IsUtf8(std::string_view text);

// File names are the bytes the system gives, which need not be UTF-8: a folder unpacked from a
// Japanese archive keeps its Shift-JIS bytes. A name that is UTF-8 converts as Utf8ToCp932 does.
// Another is taken as Shift-JIS: its ASCII characters stay, and every other byte travels as the
// escape of U+DC00 + byte, a code point no UTF-8 text holds, together with the trail byte after a
// lead byte, so that a trail 0x5C or a letter is never read as a backslash or a letter. So every
// name has a CP932 form, and it returns byte for byte.
void NameToCp932(std::string_view name, std::string& out);
// False where Cp932ToUtf8 is, and for every CP932 text that is not the form NameToCp932 gives
// its name (escaped bytes that join into valid UTF-8, a trail left unescaped after an escaped
// lead, characters kept beside escapes): no file has two CP932 names.
bool Cp932ToName(std::string_view cp932, std::string& out);

// A name or path of the system's, in CP932 for a person to read; only for showing, never for
// opening. Each part between '/' that is UTF-8 converts as Utf8ToCp932; another is taken as the
// Shift-JIS it most likely is, with '?' for each byte that is no CP932 character.
std::string ShownName(std::string_view name);

}  // namespace platform
