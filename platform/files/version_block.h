#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The version block every program carries in its executable, in place of a version resource.
// Layout, all integers little-endian:
//   0  16  signature (kept out of every program except inside real blocks: see the .cpp)
//  16   4  block size, header included; stamping keeps it
//  20   2  language      } together the 4-byte "Translation" value
//  22   2  code page     }
//  24   2  number of strings
//  26   2  reserved, 0
//  28      strings, one after another: name length (2), value length (2), both counting the
//          terminating NUL, then the name and the value, each NUL-terminated; texts are CP932
//          the rest of the block is zero
namespace platform {

inline constexpr size_t kVersionSignatureSize = 16;
inline constexpr size_t kVersionHeaderSize = 28;
// Room the build reserves in every program: enough for the five strings with long texts.
inline constexpr size_t kVersionBlockSize = 1024;
// The largest block a reader accepts.
inline constexpr size_t kVersionBlockLimit = 65536;

inline constexpr uint16_t kVersionLanguage = 0x0411;  // Japanese
inline constexpr uint16_t kVersionCodePage = 0x03A4;  // 932

struct VersionField {
    std::string_view name;
    std::string_view value;
};

struct VersionInfo {
    uint16_t language = 0;
    uint16_t codePage = 0;
    std::vector<std::pair<std::string, std::string>> strings;  // name, value; in block order
};

// The signature as the reader looks for it, put together at run time.
std::array<uint8_t, kVersionSignatureSize> VersionSignature();

namespace version_detail {

// The signature with every byte offset by one, so the plain bytes never stand in a program
// outside a block.
inline constexpr uint8_t kShiftedSignature[kVersionSignatureSize] = {
    0x1B, 'W', 'W', 'W', 'F', 'S', 'T', 'J', 'P', 'O', 'C', 'M', 'P', 'D', 'L', 0x1B,
};

constexpr void Put16(uint8_t* at, size_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

constexpr void Put32(uint8_t* at, size_t value)
{
    Put16(at, value);
    Put16(at + 2, value >> 16);
}

}  // namespace version_detail

// Lays out a block of the given size. False (out unchanged) when the strings do not fit, when a
// text holds a NUL, or when the size is outside what a reader accepts.
template <class Block>
constexpr bool BuildVersionBlock(const VersionField* fields, size_t count, uint16_t language, uint16_t codePage,
                                 Block& out)
{
    const size_t size = out.size();
    if (size < kVersionHeaderSize || size > kVersionBlockLimit) {
        return false;
    }
    size_t used = kVersionHeaderSize;
    for (size_t i = 0; i < count; ++i) {
        for (std::string_view text : {fields[i].name, fields[i].value}) {
            if (text.find('\0') != std::string_view::npos) {
                return false;
            }
        }
        used += 4 + fields[i].name.size() + 1 + fields[i].value.size() + 1;
        if (used > size) {
            return false;
        }
    }
    for (auto& byte : out) {
        byte = 0;
    }
    if (std::is_constant_evaluated()) {
        for (size_t i = 0; i < kVersionSignatureSize; ++i) {
            out[i] = static_cast<uint8_t>(version_detail::kShiftedSignature[i] - 1);
        }
    } else {
        auto signature = VersionSignature();
        for (size_t i = 0; i < kVersionSignatureSize; ++i) {
            out[i] = signature[i];
        }
    }
    uint8_t* data = &out[0];
    version_detail::Put32(data + 16, size);
    version_detail::Put16(data + 20, language);
    version_detail::Put16(data + 22, codePage);
    version_detail::Put16(data + 24, count);
    size_t at = kVersionHeaderSize;
    for (size_t i = 0; i < count; ++i) {
        version_detail::Put16(data + at, fields[i].name.size() + 1);
        version_detail::Put16(data + at + 2, fields[i].value.size() + 1);
        at += 4;
        for (std::string_view text : {fields[i].name, fields[i].value}) {
            for (char c : text) {
                data[at++] = static_cast<uint8_t>(c);
            }
            data[at++] = 0;
        }
    }
    return true;
}

// The block a program embeds, laid out while it is compiled; a text too long stops the build.
template <size_t N>
consteval std::array<uint8_t, kVersionBlockSize> MakeVersionBlock(const VersionField (&fields)[N])
{
    std::array<uint8_t, kVersionBlockSize> block{};
    if (!BuildVersionBlock(fields, N, kVersionLanguage, kVersionCodePage, block)) {
        throw std::length_error("version texts do not fit the version block");
    }
    return block;
}

// Reads a block that starts at data; false unless every length stays inside the block and the
// bytes, every terminator and the zero padding are where they belong.
bool ParseVersionBlock(const uint8_t* data, size_t size, VersionInfo& out);

// The offset of the first valid block within bytes, or false.
bool FindVersionBlock(const uint8_t* data, size_t size, size_t& offset);

// The first valid block of a file, found by scanning it; its bytes and its offset in the file.
// False at once for anything but a regular file (a pipe, a device, a folder).
bool ReadVersionBlock(const std::string& nativePath, std::vector<uint8_t>& block, uint64_t* offset = nullptr);

// The value of "\VarFileInfo\Translation" (4 bytes) or "\StringFileInfo\<language and code
// page, 8 hex digits>\<name>" (text with its NUL) inside a block parsed before; keys and names
// ignore ASCII case. Pointers point into block.
bool QueryVersionValue(const uint8_t* block, size_t size, std::string_view key, const uint8_t*& value,
                       uint32_t& length);

// Replaces the values of the given names (adding names the block lacks) in the first block of a
// file, in place and at the same size. False, leaving the file as it was, when the file has no
// valid block or the new texts do not fit.
bool StampVersionFile(const std::string& nativePath, const std::vector<VersionField>& changes, std::string& error);

}  // namespace platform
