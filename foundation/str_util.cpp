/*
 * Holds the program's string helpers: printf-style formatting, trimming and splitting at
 * separators, exact and ASCII case-blind comparison, wildcard matching with captures over code
 * strings from SjisToCodes, backslash expansion of captures into a template, and anchor offsets
 * for placing an image. WildcardMatch fills a cParams that ExpandParams reads by index.
 */
#include "foundation/str_util.h"

#include "foundation/string_list.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Only space, tab, CR and LF count here, so StrTrim keeps vertical tabs and form feeds.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsWildcard(char16_t c)
{
    return c == u'*' || c == u'?';
}

// True when the count codes of segment match text from start on (start + count is in range).
bool SegmentAt(const CodeString& text, size_t start, const char16_t* segment, size_t count,
               CodeCompareFn compare)
{
    for (size_t i = 0; i < count; ++i) {
        if (!compare(text[start + i], segment[i])) {
            return false;
        }
    }
    return true;
}

// Image offsets may come from layout data: wrap instead of overflowing.
int WrapSub(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

std::string StrFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    // Measures on a copy because the call uses up a va_list. A length of 0, or a negative one on
    // error, gives an empty string.
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        // The string's own terminator slot takes the NUL that vsnprintf writes.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

std::string StrTrim(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

// Returns the trimmed text before the first separator and leaves the trimmed rest in text. With no
// separator, the whole text comes back untrimmed and text is left empty.
std::string StrSplit(std::string& text, const char* separators)
{
    size_t at = text.find_first_of(separators);
    if (at == std::string::npos) {
        std::string head;
        head.swap(text);
        return head;
    }
    std::string head = StrTrim(std::string_view(text).substr(0, at));
    text = StrTrim(std::string_view(text).substr(at + 1));
    return head;
}

// Keeps empty tokens between adjacent separators: "a,,b" with "," gives "a", "", "b", because the
// second split finds its separator at position 0.
void StrTokenize(std::vector<std::string>& out, std::string_view text, const char* separators)
{
    out.clear();
    std::string rest = StrTrim(text);
    while (!rest.empty()) {
        out.push_back(StrSplit(rest, separators));
    }
}

bool StrEqual(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

bool StrEqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (AsciiToUpper(*a) != AsciiToUpper(*b)) {
            return false;
        }
        if (*a == '\0') {
            return true;
        }
    }
}

bool StrEqualNoCase(const std::string& a, const std::string& b)
{
    return StrEqualNoCase(a.c_str(), b.c_str());
}

// Orders keys case-blind: bytes are compared unsigned after AsciiToUpper, and where one string is
// a prefix of the other the shorter comes first, so "ab" sorts before "AbC".
bool str_cmpi::operator()(std::string_view a, std::string_view b) const
{
    size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        auto ca = static_cast<uint8_t>(AsciiToUpper(a[i]));
        auto cb = static_cast<uint8_t>(AsciiToUpper(b[i]));
        if (ca != cb) {
            return ca < cb;
        }
    }
    return a.size() < b.size();
}

bool CodeEqual(char16_t a, char16_t b)
{
    return a == b;
}

bool CodeEqualNoCase(char16_t a, char16_t b)
{
    auto fold = [](char16_t c) -> char16_t { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; };
    return fold(a) == fold(b);
}

// Each round takes one run of wildcards and the literal segment after it. Each ? uses up one code;
// then a * moves to the first place from t where the segment matches, or to the end of the text
// when no segment follows. Example: "a*c" on "abbc" matches "a", finds "c" at 3 and captures "bb".
bool WildcardMatchCodes(const CodeString& pattern, const CodeString& text, cParams* captures,
                        CodeCompareFn compare)
{
    size_t p = 0;
    size_t t = 0;
    // Every round moves the pattern forward or fails, so the walk ends after at most one round
    // per pattern code.
    while (t < text.size()) {
        bool star = false;
        size_t singles = 0;
        size_t runStart = p;
        for (; p < pattern.size() && IsWildcard(pattern[p]); ++p) {
            if (pattern[p] == u'*') {
                star = true;
            } else {
                ++singles;
            }
        }
        bool hasRun = p != runStart;
        size_t captureStart = t;
        if (singles > text.size() - t) {
            return false;
        }
        t += singles;

        size_t segmentStart = p;
        while (p < pattern.size() && !IsWildcard(pattern[p])) {
            ++p;
        }
        const char16_t* segment = pattern.data() + segmentStart;
        size_t length = p - segmentStart;

        if (star && length != 0) {
            bool found = false;
            for (; length <= text.size() - t; ++t) {
                if (SegmentAt(text, t, segment, length, compare)) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                return false;
            }
        } else if (star) {
            t = text.size();
        } else if (length == 0) {
            if (t < text.size()) {
                return false;
            }
        } else if (length > text.size() - t || !SegmentAt(text, t, segment, length, compare)) {
            return false;
        }

        // Adds one capture per wildcard run, covering every code the run took, from ? and *
        // together.
        if (hasRun && captures) {
            captures->Add(CodesToSjis(std::u16string_view(text).substr(captureStart, t - captureStart)));
        }
        t += length;
    }
    return true;
}

bool WildcardMatch(const char* pattern, const char* text, bool ignoreCase, cParams* captures)
{
    return WildcardMatchCodes(SjisToCodes(pattern), SjisToCodes(text), captures,
                              ignoreCase ? CodeEqualNoCase : CodeEqual);
}

bool ExpandParams(std::string& out, const char* templ, const cParams& captures)
{
    out.clear();
    CodeString codes = SjisToCodes(templ);
    std::u16string_view view(codes);
    size_t at = 0;
    for (;;) {
        size_t slash = view.find(u'\\', at);
        if (slash == std::u16string_view::npos) {
            out += CodesToSjis(view.substr(at));
            return true;
        }
        out += CodesToSjis(view.substr(at, slash - at));
        if (slash + 1 >= view.size()) {
            return true;
        }
        char16_t next = view[slash + 1];
        if (next >= u'1' && next <= u'9') {
            out += captures.Get(next - u'1');
        } else if (next == u'\\') {
            out += '\\';
        } else if (next == u'n') {
            out += '\n';
        } else if (next == u't') {
            out += '\t';
        }
        at = slash + 2;
    }
}

// Anchors 0 to 8 form a 3 by 3 grid, with anchor % 3 choosing how much to subtract from x and
// anchor / 3 from y: nothing, the whole size or half of it. Example: anchor 7 gives x - w and y -
// h / 2. Any other anchor leaves both unchanged.
void ApplyAnchor(int& x, int& y, int w, int h, int anchor)
{
    if (anchor < 0 || anchor > 8) {
        return;
    }
    switch (anchor % 3) {
    case 1: x = WrapSub(x, w); break;
    case 2: x = WrapSub(x, w / 2); break;
    default: break;
    }
    switch (anchor / 3) {
    case 1: y = WrapSub(y, h); break;
    case 2: y = WrapSub(y, h / 2); break;
    default: break;
    }
}
