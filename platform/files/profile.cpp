/*
 * Reads and rewrites INI-style profile text held as CP932 bytes, and offers the private-profile
 * calls that do the same on whole files. Text is split into lines as views into the caller's
 * buffer. FindSection bounds a section from its header to the next header, and FindKey looks only
 * inside that range; every reader and the writer start from these two lookups. Readers trim and
 * unquote the value and cut it to kProfileValueLimit, while the writer rebuilds the whole text
 * line by line with CR LF endings. The file calls first read the file in full, so a missing file
 * behaves like empty text.
 */
#include "platform/files/profile.h"

#include "platform/files/file_system.h"
#include "platform/text/cp932_bytes.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Blanks never occur as trail bytes, so trimming may look at single bytes.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Lines without their LF or CR LF; a last line without a break counts too.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    // The views point into text, so the vector is usable only while the caller's buffer lives
    // unchanged.
    std::vector<std::string_view> lines;
    // A trailing break adds no empty line, because the loop ends once text is empty: "a\r\nb"
    // gives "a" and "b", and "a\n" gives only "a".
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Only one CR directly before the LF is dropped; a CR elsewhere in a line stays part of
        // it.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The name of a "[name]" line, or false for any other line. ']' may be a trail byte (0x5D), so
// the closing bracket is searched character by character.
bool SectionName(std::string_view line, std::string_view& name)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return false;
    }
    size_t i = 1;
    // The loop can step one byte past the end when a lead byte is the line's last byte, which is
    // why the end is clamped below.
    while (i < line.size() && line[i] != ']') {
        i += IsCp932Lead(static_cast<uint8_t>(line[i])) ? 2 : 1;
    }
    // A header without ']' takes its name from the rest of the line, so "[abc" names section
    // "abc", and "[" alone names the empty section.
    size_t end = i < line.size() ? i : line.size();
    name = Trim(line.substr(1, end - 1));
    return true;
}

// The key and raw value of a "key=value" line; comments and other lines give false. '=' and ';'
// are below every trail byte, so a byte search is safe.
bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value)
{
    std::string_view trimmed = Trim(line);
    // A line whose first non-blank byte is ';' is a comment even when it holds '='.
    if (trimmed.empty() || trimmed.front() == ';') {
        return false;
    }
    // The key is everything before the first '=', so "a=b=c" gives key "a" and value "b=c". The
    // value is left untrimmed here; FindProfileValue trims it, and SetProfileValue uses only the
    // key.
    size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    key = Trim(trimmed.substr(0, equals));
    value = trimmed.substr(equals + 1);
    return true;
}

// Where a section's lines are: its header line and the first line after its body.
struct SectionRange {
    size_t header;
    size_t end;
};

// The first header with a matching name wins. Its body ends at the next line that parses as any
// header, or at the end of the text, so a repeated section is never searched.
bool FindSection(const std::vector<std::string_view>& lines, std::string_view section, SectionRange& range)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionName(lines[i], name) && EqualCp932NoCase(name, section)) {
            range.header = i;
            range.end = i + 1;
            while (range.end < lines.size() && !SectionName(lines[range.end], name)) {
                ++range.end;
            }
            return true;
        }
    }
    return false;
}

// Searches only between the header and the range end, so a key of the same name in another section
// is not seen; the first matching line wins.
bool FindKey(const std::vector<std::string_view>& lines, const SectionRange& range, std::string_view key,
             size_t& index, std::string_view& value)
{
    for (size_t i = range.header + 1; i < range.end; ++i) {
        std::string_view name;
        if (KeyLine(lines[i], name, value) && EqualCp932NoCase(name, key)) {
            index = i;
            return true;
        }
    }
    return false;
}

// Lets SetProfileValue refuse names or values that would split into extra lines.
bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

bool FindProfileValue(std::string_view text, std::string_view section, std::string_view key, std::string& value)
{
    std::vector<std::string_view> lines = SplitLines(text);
    SectionRange range;
    size_t index = 0;
    std::string_view raw;
    if (!FindSection(lines, section, range) || !FindKey(lines, range, key, index, raw)) {
        return false;
    }
    raw = Trim(raw);
    // Blanks are trimmed before unquoting, so blanks inside the quotes stay. "\"ab\"" gives ab;
    // "'ab\"" has unlike ends and stays as it is; a lone quote is shorter than 2 bytes and stays.
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
        raw = raw.substr(1, raw.size() - 2);
    }
    value.assign(raw);
    return true;
}

std::string ProfileString(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view fallback)
{
    std::string value;
    if (!FindProfileValue(text, section, key, value)) {
        value.assign(fallback);
    }
    // The cut also applies to the fallback, not only to values found in the text.
    if (value.size() > kProfileValueLimit) {
        value.resize(kProfileValueLimit);
    }
    return value;
}

int ProfileInt(std::string_view text, std::string_view section, std::string_view key, int fallback)
{
    // Goes through ProfileString, so digits past kProfileValueLimit bytes are never read, and a
    // value of only blanks trims to empty and gives the fallback.
    std::string value = ProfileString(text, section, key, "");
    if (value.empty()) {
        return fallback;
    }
    size_t i = 0;
    bool negative = false;
    if (value[0] == '-' || value[0] == '+') {
        negative = value[0] == '-';
        i = 1;
    }
    // Held in 64 bits and stopped at the edge of int, so a long run of digits cannot overflow.
    int64_t magnitude = 0;
    // The limit is 2147483648 for a negative value and 2147483647 otherwise. "-99999999999" clamps
    // at 2147483648 and returns INT_MIN; "12ab" gives 12; "+" and "abc" give 0.
    const int64_t limit = negative ? -int64_t{INT_MIN} : INT_MAX;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (value[i] - '0');
        if (magnitude > limit) {
            magnitude = limit;
        }
    }
    // Negating the clamped 2147483648 yields INT_MIN, which fits in int, so the cast is exact.
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool SetProfileValue(std::string& text, std::string_view section, std::string_view key, std::string_view value)
{
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        key.find('=') != std::string_view::npos) {
        return false;
    }
    std::vector<std::string_view> lines = SplitLines(text);
    std::string entry;
    std::string header;
    SectionRange range;
    // Both markers start at lines.size(), an index the loop never reaches; the append after the
    // loop then handles a new section and an entry that belongs at the very end.
    size_t replace = lines.size();
    size_t insertAt = lines.size();
    if (FindSection(lines, section, range)) {
        std::string_view oldKey;
        std::string_view oldValue;
        if (FindKey(lines, range, key, replace, oldValue)) {
            // The matched line is parsed again to keep the key as written: with key "name", the
            // line "  Name = x" becomes "Name=new", keeping the case but dropping the blanks.
            KeyLine(lines[replace], oldKey, oldValue);
            entry.assign(oldKey);
        } else {
            entry.assign(key);
            // After the section's last line that is not blank, so blank lines stay before the
            // next section.
            insertAt = range.end;
            // Example: header at 0, "a=1" at 1, a blank at 2 and "[b]" at 3 give a range end of 3.
            // insertAt steps back to 2, so the entry goes before the blank line.
            while (insertAt > range.header + 1 && Trim(lines[insertAt - 1]).empty()) {
                --insertAt;
            }
        }
    } else {
        entry.assign(key);
        // A new section is set off by one blank line, unless the text is empty or already ends in
        // a blank line.
        if (!lines.empty() && !Trim(lines.back()).empty()) {
            header = "\r\n";
        }
        header.append("[").append(section).append("]\r\n");
    }
    entry.append("=").append(value).append("\r\n");

    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == insertAt) {
            out.append(entry);
        }
        if (i == replace) {
            out.append(entry);
            continue;
        }
        // Every kept line is rewritten with CR LF, so LF-only text becomes CR LF and a text
        // without a final break gains one.
        out.append(lines[i]).append("\r\n");
    }
    // Also covers a new key in the last section when no blank lines trail it; header is then
    // empty, so only the entry is added.
    if (insertAt == lines.size() && replace == lines.size()) {
        out.append(header).append(entry);
    }
    text = std::move(out);
    return true;
}

bool ReadProfileText(std::string_view path, std::string& text)
{
    text.clear();
    PathKind kind = GetPathKind(path);
    if (kind == PathKind::Missing) {
        return true;
    }
    File file;
    // A path that exists but is not a regular file, such as a folder, counts as unreadable.
    if (kind != PathKind::File || !file.Open(path, File::Mode::Read)) {
        return false;
    }
    // Read in pieces until the end, so no size taken from the file decides an allocation.
    char piece[4096];
    for (;;) {
        int64_t got = file.Read(piece, sizeof(piece));
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        text.append(piece, static_cast<size_t>(got));
    }
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    std::string_view path)
{
    std::string text;
    // An unreadable file is read like a missing one, so the fallback is returned.
    if (!ReadProfileText(path, text)) {
        text.clear();
    }
    return ProfileString(text, section, key, fallback);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, std::string_view path)
{
    std::string text;
    if (!ReadProfileText(path, text)) {
        text.clear();
    }
    return ProfileInt(text, section, key, fallback);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view path)
{
    std::string text;
    // A file that exists but cannot be read is never overwritten.
    if (!ReadProfileText(path, text) || !SetProfileValue(text, section, key, value)) {
        return false;
    }
    return WriteWholeFile(path, text.data(), text.size());
}

}  // namespace platform
