/*
 * Converts between Shift-JIS bytes and one 16-bit code per character, pairing each lead byte with
 * the byte after it.
 */
#include "foundation/sjis.h"

bool IsSjisLead(uint8_t byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

CodeString SjisToCodes(std::string_view text)
{
    CodeString codes;
    codes.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint8_t byte = static_cast<uint8_t>(text[i++]);
        char16_t code = byte;
        if (IsSjisLead(byte)) {
            // The trail is taken whatever its value, so the bytes 0x95 0x5C become one code 0x955C
            // and that 0x5C is never seen alone.
            uint8_t trail = i < text.size() ? static_cast<uint8_t>(text[i++]) : 0;
            code = static_cast<char16_t>((byte << 8) | trail);
        }
        // Only a single NUL byte gives code 0; a double-byte code always has a nonzero high half.
        if (code == 0) {
            break;
        }
        codes.push_back(code);
    }
    return codes;
}

std::string CodesToSjis(std::u16string_view codes)
{
    std::string text;
    text.reserve(codes.size() * 2);
    for (char16_t code : codes) {
        char high = static_cast<char>(code >> 8);
        char low = static_cast<char>(code & 0xFF);
        if (high != 0) {
            text.push_back(high);
        }
        if (low == 0) {
            break;
        }
        text.push_back(low);
    }
    return text;
}
