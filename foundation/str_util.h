#pragma once
#include "foundation/sjis.h"

#include <string>
#include <string_view>
#include <vector>

class cParams;

// Case folding of the whole system: ASCII letters only, never the locale's.
inline char AsciiToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// printf-style; no length limit. An invalid format gives "".
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Without leading and trailing space, tab, CR and LF.
std::string StrTrim(std::string_view text);

// Cuts text at the first byte that is one of separators (trail bytes are not skipped): returns
// the trimmed part before it and leaves the trimmed part after it in text. Without a separator
// the whole text is returned untrimmed and text becomes "".
std::string StrSplit(std::string& text, const char* separators);

// out = the trimmed tokens of the trimmed text; an empty token between two separators and a
// leading empty token are kept, one trailing separator adds nothing, a blank text gives none.
void StrTokenize(std::vector<std::string>& out, std::string_view text, const char* separators);

bool StrEqual(const char* a, const char* b);
// ASCII letters folded; the string form compares the texts up to their first NUL.
bool StrEqualNoCase(const char* a, const char* b);
bool StrEqualNoCase(const std::string& a, const std::string& b);

// Strict "a before b" of every case-insensitive map and set of names: bytes compared unsigned
// after folding a-z to A-Z, a prefix first. So "_" sorts after the letters.
struct str_cmpi {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Equality of two codes for the wildcard walk.
using CodeCompareFn = bool (*)(char16_t a, char16_t b);
bool CodeEqual(char16_t a, char16_t b);
bool CodeEqualNoCase(char16_t a, char16_t b);  // folds a-z in both, other codes as they are

// '*' and '?' only. Each '*' takes the earliest place where the following literal text fits and
// never backtracks, and the match succeeds as soon as the text is used up, whatever pattern is
// left: "ab" matches "ab*x" while "*.png" does not match "a.png.png". The text of every wildcard
// run is appended to captures (when given) without clearing it first.
bool WildcardMatchCodes(const CodeString& pattern, const CodeString& text, cParams* captures,
                        CodeCompareFn compare);
bool WildcardMatch(const char* pattern, const char* text, bool ignoreCase, cParams* captures);

// out = templ with "\1".."\9" replaced by captures 0..8 ("" past the end), "\\" by a backslash,
// "\n" by LF and "\t" by TAB; "\0", any other escape and a final lone backslash vanish.
// Always true.
bool ExpandParams(std::string& out, const char* templ, const cParams& captures);

// Moves (x, y) so that the anchor point of a w x h image lies on it. Anchor codes: 0 top left,
// 1 top right, 2 top centre, 3 bottom left, 4 bottom right, 5 bottom centre, 6 middle left,
// 7 middle right, 8 centre; any other code moves nothing. Halves round toward zero.
void ApplyAnchor(int& x, int& y, int w, int h, int anchor);
