#include "platform/text/codepage.h"

#include "platform/text/cp932_bytes.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace platform {

namespace {

constexpr uint8_t kUserLeadFirst = 0xF0;
constexpr uint8_t kUserLeadLast = 0xF9;
constexpr uint32_t kTrailsPerLead = 188;  // 0x40-0x7E, then 0x80-0xFC
constexpr uint32_t kUserCodes = (kUserLeadLast - kUserLeadFirst + 1) * kTrailsPerLead;  // 1880
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

// Characters of the Private Use Area that iconv would place in the user-defined area: they are
// escaped like any other character so that the area only ever holds escapes.
constexpr uint32_t kPrivateUseFirst = 0xE000;
constexpr uint32_t kPrivateUseLast = kPrivateUseFirst + kUserCodes - 1;

// One pair of converters per thread: an iconv descriptor keeps state and is not shared.
class Converters {
public:
    Converters()
        : toCp932(iconv_open("CP932", "UTF-8")), fromCp932(iconv_open("UTF-8", "CP932"))
    {
    }
    ~Converters()
    {
        if (toCp932 != invalid()) {
            iconv_close(toCp932);
        }
        if (fromCp932 != invalid()) {
            iconv_close(fromCp932);
        }
    }
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;

    // The CP932 bytes of one character, or "" when CP932 does not give the same character back.
    const std::string& Encode(uint32_t codePoint)
    {
        auto found = encoded.find(codePoint);
        if (found != encoded.end()) {
            return found->second;
        }
        std::string utf8;
        AppendUtf8(utf8, codePoint);
        std::string bytes;
        std::string back;
        if (!Run(toCp932, utf8, bytes) || !Run(fromCp932, bytes, back) || back != utf8) {
            bytes.clear();
        }
        return encoded.emplace(codePoint, std::move(bytes)).first->second;
    }

    // The UTF-8 of one CP932 character (one or two bytes); false when CP932 does not define it.
    bool Decode(std::string_view bytes, std::string& out) { return Run(fromCp932, bytes, out); }

    static void AppendUtf8(std::string& out, uint32_t c)
    {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

    static bool Run(iconv_t cd, std::string_view in, std::string& out)
    {
        out.clear();
        if (cd == invalid()) {
            return false;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* source = const_cast<char*>(in.data());
        size_t sourceLeft = in.size();
        char* target = buffer;
        size_t targetLeft = sizeof(buffer);
        // Callers pass one character, which never needs more than 4 bytes either way.
        if (iconv(cd, &source, &sourceLeft, &target, &targetLeft) == static_cast<size_t>(-1) ||
            sourceLeft != 0) {
            return false;
        }
        out.assign(buffer, target);
        return !out.empty();
    }

    iconv_t toCp932;
    iconv_t fromCp932;
    std::unordered_map<uint32_t, std::string> encoded;
};

Converters& ThreadConverters()
{
    thread_local Converters converters;
    return converters;
}

void AppendUserCode(std::string& out, uint32_t index)
{
    uint32_t trail = index % kTrailsPerLead;
    out += static_cast<char>(kUserLeadFirst + index / kTrailsPerLead);
    out += static_cast<char>(trail < 0x3F ? 0x40 + trail : 0x80 + (trail - 0x3F));
}

// The index 0..1879 of a user-defined character, or -1 when the trail byte is not one.
int32_t UserCodeIndex(uint8_t lead, uint8_t trail)
{
    int32_t t;
    if (trail >= 0x40 && trail <= 0x7E) {
        t = trail - 0x40;
    } else if (trail >= 0x80 && trail <= 0xFC) {
        t = trail - 0x80 + 0x3F;
    } else {
        return -1;
    }
    return (lead - kUserLeadFirst) * static_cast<int32_t>(kTrailsPerLead) + t;
}

bool IsUserLead(uint8_t b)
{
    return b >= kUserLeadFirst && b <= kUserLeadLast;
}

// Next code point of valid UTF-8 (shortest form, no surrogates); false at malformed input.
bool NextCodePoint(std::string_view text, size_t& at, uint32_t& c)
{
    uint8_t b = static_cast<uint8_t>(text[at]);
    size_t length;
    uint32_t minimum;
    if (b < 0x80) {
        c = b;
        ++at;
        return true;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2, c = b & 0x1F, minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, c = b & 0x0F, minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, c = b & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    if (text.size() - at < length) {
        return false;
    }
    for (size_t i = 1; i < length; ++i) {
        uint8_t t = static_cast<uint8_t>(text[at + i]);
        if ((t & 0xC0) != 0x80) {
            return false;
        }
        c = (c << 6) | (t & 0x3F);
    }
    if (c < minimum || c > kMaxCodePoint || (c >= 0xD800 && c <= 0xDFFF)) {
        return false;
    }
    at += length;
    return true;
}

// A name that is not UTF-8 is taken as the Shift-JIS it most likely is, and each of its bytes
// outside ASCII travels as the escape of U+DC00 + byte, a code point no UTF-8 text holds; so does
// the trail byte of a lead byte, which may be 0x5C or a letter but is only half a character.
constexpr uint32_t kByteEscapeBase = 0xDC00;
constexpr uint32_t kByteEscapeFirst = kByteEscapeBase + 0x40;
constexpr uint32_t kByteEscapeLast = kByteEscapeBase + 0xFF;

void AppendEscaped(std::string& out, uint32_t c)
{
    AppendUserCode(out, c / kUserCodes);
    AppendUserCode(out, c % kUserCodes);
}

void EscapeBytes(std::string_view name, std::string& out)
{
    out.clear();
    for (size_t at = 0; at < name.size(); ++at) {
        const auto b = static_cast<uint8_t>(name[at]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        AppendEscaped(out, kByteEscapeBase + b);
        if (IsCp932Lead(b) && at + 1 < name.size() && IsCp932Trail(static_cast<uint8_t>(name[at + 1]))) {
            AppendEscaped(out, kByteEscapeBase + static_cast<uint8_t>(name[++at]));
        }
    }
}

bool Encode(std::string_view text, std::string& out)
{
    out.clear();
    Converters& converters = ThreadConverters();
    size_t at = 0;
    while (at < text.size()) {
        uint32_t c;
        if (!NextCodePoint(text, at, c)) {
            return false;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const std::string& bytes =
            c >= kPrivateUseFirst && c <= kPrivateUseLast ? std::string() : converters.Encode(c);
        if (!bytes.empty()) {
            out += bytes;
            continue;
        }
        AppendEscaped(out, c);
    }
    return true;
}

bool Decode(std::string_view cp932, std::string& out, bool keepBytes)
{
    out.clear();
    Converters& converters = ThreadConverters();
    std::string one;
    bool escapedBytes = false;
    size_t at = 0;
    while (at < cp932.size()) {
        uint8_t b = static_cast<uint8_t>(cp932[at]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++at;
            continue;
        }
        if (IsUserLead(b)) {
            if (cp932.size() - at < 4 || !IsUserLead(static_cast<uint8_t>(cp932[at + 2]))) {
                return false;
            }
            int32_t high = UserCodeIndex(b, static_cast<uint8_t>(cp932[at + 1]));
            int32_t low = UserCodeIndex(static_cast<uint8_t>(cp932[at + 2]),
                                        static_cast<uint8_t>(cp932[at + 3]));
            if (high < 0 || low < 0) {
                return false;
            }
            uint32_t c = static_cast<uint32_t>(high) * kUserCodes + static_cast<uint32_t>(low);
            at += 4;
            if (keepBytes && c >= kByteEscapeFirst && c <= kByteEscapeLast) {
                escapedBytes = true;
                out += static_cast<char>(c - kByteEscapeBase);
                continue;
            }
            bool escapable = c > 0x7F && c <= kMaxCodePoint && !(c >= 0xD800 && c <= 0xDFFF);
            // An escape of a character that CP932 holds would give a second name for one file.
            bool direct = !(c >= kPrivateUseFirst && c <= kPrivateUseLast) &&
                          escapable && !converters.Encode(c).empty();
            if (!escapable || direct) {
                return false;
            }
            Converters::AppendUtf8(out, c);
            continue;
        }
        size_t length = IsCp932Lead(b) ? 2 : 1;
        if (cp932.size() - at < length || !converters.Decode(cp932.substr(at, length), one)) {
            return false;
        }
        out += one;
        at += length;
    }
    // A name has one CP932 form: escaped bytes that join into valid UTF-8, an escaped trail after
    // a lead left as it is, or a character kept as CP932 beside escaped bytes would each be a
    // second name for a file.
    if (escapedBytes) {
        EscapeBytes(out, one);
        return !IsUtf8(out) && one == cp932;
    }
    return true;
}

}  // namespace

bool Utf8ToCp932(std::string_view utf8, std::string& out)
{
    return Encode(utf8, out);
}

bool Cp932ToUtf8(std::string_view cp932, std::string& out)
{
    return Decode(cp932, out, false);
}

bool IsUtf8(std::string_view text)
{
    uint32_t c;
    for (size_t at = 0; at < text.size();) {
        if (!NextCodePoint(text, at, c)) {
            return false;
        }
    }
    return true;
}

void NameToCp932(std::string_view name, std::string& out)
{
    if (!Encode(name, out)) {
        EscapeBytes(name, out);
    }
}

bool Cp932ToName(std::string_view cp932, std::string& out)
{
    return Decode(cp932, out, true);
}

std::string ShownName(std::string_view name)
{
    std::string shown;
    std::string part;
    std::string one;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = std::min(name.find('/', start), name.size());
        std::string_view piece = name.substr(start, end - start);
        if (Utf8ToCp932(piece, part)) {
            shown += part;
        } else {
            // Bytes that are not UTF-8 are most likely the Shift-JIS of an archive unpacked
            // as it was: shown as that, with '?' for a byte that is no CP932 character.
            for (size_t at = 0; at < piece.size();) {
                size_t length = IsCp932Lead(static_cast<uint8_t>(piece[at])) ? 2 : 1;
                if (piece.size() - at >= length && Cp932ToUtf8(piece.substr(at, length), one)) {
                    shown += piece.substr(at, length);
                    at += length;
                } else {
                    shown += '?';
                    ++at;
                }
            }
        }
        if (end < name.size()) {
            shown += '/';
        }
        start = end + 1;
    }
    return shown;
}

}  // namespace platform
