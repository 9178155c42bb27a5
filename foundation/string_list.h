#pragma once
#include "foundation/smart_ptr.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The lines of a text held in memory (configuration, scripts, room and credits lists). Every line
// is trimmed of spaces and tabs at both ends; CR LF, a lone CR and a lone LF each end one line;
// empty lines are kept and a final line break adds no empty line.
class cStringList {
public:
    cStringList();
    ~cStringList();
    cStringList(const cStringList&) = delete;
    cStringList& operator=(const cStringList&) = delete;

    // Drops the old lines first. False for null data, 0 bytes or more than 2^31-1 bytes (so the
    // line count always fits an int). A NUL byte in the data ends the text.
    bool Load(const void* data, size_t length);
    void Clear();
    // "" for an index that is not below the count (negative ones included). The text lives until
    // the next Load or Clear.
    const char* GetLine(int index) const;
    int GetCount() const;

    class impl;

private:
    simple_ptr<impl> m_impl;
};

// The tokens of one line split at separator characters, or the captures of a wildcard match.
class cParams {
public:
    cParams();
    cParams(std::string_view text, const char* separators);
    ~cParams();

    // Replaces the tokens with StrTokenize's tokens of text.
    void Parse(std::string_view text, const char* separators);
    int Count() const;
    // "" for an index that is not below the count (negative ones included). The text lives until
    // the tokens change.
    const char* Get(int index) const;
    // Appends one token (wildcard captures).
    void Add(std::string token);

private:
    std::vector<std::string> tokens;
};
