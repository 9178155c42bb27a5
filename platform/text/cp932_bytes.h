#pragma once
#include <cstdint>
#include <string_view>

// Byte-level helpers for the texts the platform layer handles: CP932 bytes from the engine and
// UTF-8 names from the system. Folding is ASCII-only and done by hand, never by the locale.
namespace platform {

// CP932 lead bytes: the byte after one is its trail, which may be 0x5C or an ASCII letter and is
// never a character of its own.
inline bool IsCp932Lead(uint8_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The bytes that may follow a lead byte as its trail.
inline bool IsCp932Trail(uint8_t b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

inline char FoldAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal ignoring the case of ASCII letters, byte by byte. Right for ASCII and UTF-8 texts (no
// byte of a multi-byte UTF-8 character is below 0x80); CP932 texts need their trail bytes kept
// out of the folding.
inline bool EqualAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Equal ignoring the case of ASCII letters, for CP932 texts: a trail byte is compared exactly.
inline bool EqualCp932NoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<uint8_t>(a[i]);
        auto y = static_cast<uint8_t>(b[i]);
        if (IsCp932Lead(x) && i + 1 < a.size()) {
            // Equal leads so far, so both texts have a trail here: compared exactly.
            if (x != y || a[i + 1] != b[i + 1]) {
                return false;
            }
            ++i;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
