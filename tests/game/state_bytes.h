#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The engine's own state files written out by hand, integers most significant byte first, so
// tests compare what the engine writes against the format rather than against its writer.
namespace state_bytes {

inline std::string Be32(int64_t value)
{
    const auto v = static_cast<uint32_t>(value);
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A length byte, then the bytes.
inline std::string Text8(const std::string& text)
{
    return static_cast<char>(text.size()) + text;
}

// One save-tree node holding only integers (keys in byte order), no strings, no children.
inline std::string IntNode(const std::vector<std::pair<std::string, int32_t>>& ints)
{
    std::string node = Be32(static_cast<int64_t>(ints.size()));
    for (const auto& [key, value] : ints) {
        node += Text8(key) + Be32(value);
    }
    return node + Be32(0) + Be32(0);
}

}  // namespace state_bytes
