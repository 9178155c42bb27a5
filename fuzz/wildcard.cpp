#include "foundation/str_util.h"
#include "foundation/string_list.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Input: pattern, NUL, text. The pattern then serves as a template for the captures.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string pattern = input.substr(0, split);
    std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);
    cParams captures;
    WildcardMatch(pattern.c_str(), text.c_str(), (size & 1) != 0, &captures);
    std::string out;
    ExpandParams(out, pattern.c_str(), captures);
    return 0;
}
