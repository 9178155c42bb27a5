#pragma once
#include <string>

// Rewrites logical game-file names by the configuration's "PathMap" rules: each pair of that
// section is one rule, key = a wildcard mask over the name with '/' separators (ASCII case
// ignored), value = a replacement where "\1".."\9" insert what the mask's wildcard runs matched.
// The rules follow every successful configuration load.
class cPathMap {
public:
    class impl;
    // Built in static storage on the first call with the rules of the configuration loaded so far;
    // destroyed at program exit.
    static impl& Instance();

    // out = the name as a path relative to the data folder, with '\' separators. A name that begins
    // with '/' or '\' is literal (that character dropped, no rule consulted); any other name is
    // rewritten by the first rule whose mask matches it. True for a literal name or a matching
    // rule; false for a null name (out untouched) or when no rule matched (out = the name itself).
    static bool Map(const char* name, std::string& out);
};

// Replaces every from character by to, character by character, so the trail byte of a double-byte
// character is never taken for from. Both must be single-byte characters.
void StrReplaceChar(std::string& text, char from, char to);
