#pragma once
// Folder and file names in Shift-JIS bytes, not UTF-8, as a game unpacked from a Japanese archive
// keeps them on disk. Written as bytes, so they read the same in the sources compiled with the
// Shift-JIS literal set and in those without it. The tests that run in such a folder run over
// this table.
#include <ostream>
#include <string>

struct ShiftJisName {
    const char* label;  // for the test's name
    const char* bytes;
};

inline constexpr ShiftJisName kShiftJisNames[] = {
    {"HoshimiNoOka", "g_\x90\xAF\x8C\xA9"},   // 星見: every trail byte above ASCII
    {"SoHyou", "\x83\x5C\x95\x5C" "x_g"},     // ソ表: trail bytes 0x5C, the backslash's byte
    {"EndsInHyou", "g_\x95\x5C"},             // 表 last, so a 0x5C ends the name
    {"ALetterTrails", "g_\x83\x41\x81\x5B\x83\x61"},  // アーヂ: trails 'A', '[' and 'a'
};

inline void PrintTo(const ShiftJisName& name, std::ostream* out)
{
    *out << name.label;
}

// The label as GoogleTest's parameter name.
struct ShiftJisLabel {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return info.param.label;
    }
};
