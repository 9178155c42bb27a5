#pragma once
#include <string>
#include <string_view>

// Profile (INI) files: "[section]" lines, each followed by "key=value" lines. Sections and keys
// match ignoring ASCII case (a trail byte of a double-byte character is never folded) and the
// first match wins: a repeated section or key is never read. Texts are CP932 bytes throughout.
namespace platform {

// Values as readers get them are cut to this many bytes.
inline constexpr size_t kProfileValueLimit = 259;

// The pure part, on a file's bytes.

// The value of key in the first section of that name: trimmed of blanks, one pair of matching
// quotes removed, not cut. False when the section or the key is missing.
bool FindProfileValue(std::string_view text, std::string_view section, std::string_view key, std::string& value);

// The value, or the default when there is none, cut to kProfileValueLimit bytes.
std::string ProfileString(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view fallback);

// A missing or empty value gives the default; otherwise an optional sign and the digits up to
// the first other character (none gives 0), held to the range of int.
int ProfileInt(std::string_view text, std::string_view section, std::string_view key, int fallback);

// The text with key set to value: the first matching key line is rewritten in place, a new key
// goes after the last line of its section, a new section at the end. Every other line stays as
// it was; lines end in CR LF. False when a name or the value holds a line break, or the key an
// "=", which would change other entries.
bool SetProfileValue(std::string& text, std::string_view section, std::string_view key, std::string_view value);

// The text of the file named by an engine path: "" when it is missing. False when it exists but
// cannot be read.
bool ReadProfileText(std::string_view path, std::string& text);

// The same on files named by engine paths. A missing file reads as empty; writing replaces the
// file whole through a temporary file, so a failed write leaves the old file.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    std::string_view path);
int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, std::string_view path);
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view path);

}  // namespace platform
