/*
 * Keeps a configuration text in memory as ordered sections of lines and writes it back. Find is
 * where sections are made: Set, Add and Line all go through it and create a missing section at the
 * end, while Value only reads, so Get and Has never add one. Merge parses text into Set and Line
 * calls, and Text writes it all out again.
 */
#include "tools/gamebuilder/config_text.h"

#include "foundation/str_util.h"
#include "foundation/string_list.h"

namespace gamebuilder {

namespace {

// Copies both views, since StrEqualNoCase compares std::string values.
bool SameName(std::string_view a, std::string_view b)
{
    return StrEqualNoCase(std::string(a), std::string(b));
}

}  // namespace

ConfigText::Section& ConfigText::Find(std::string_view name)
{
    for (Section& section : sections) {
        if (SameName(section.name, name)) {
            return section;
        }
    }
    // The reference points into the vector and goes stale when a later call adds a section.
    return sections.emplace_back(Section{std::string(name), {}});
}

ConfigText& ConfigText::Set(std::string_view section, std::string_view key, std::string_view value)
{
    // Lines kept as they stand have an empty key and are skipped, so an empty key never replaces
    // one; it falls through to Add.
    for (auto& [lineKey, lineValue] : Find(section).lines) {
        if (!lineKey.empty() && SameName(lineKey, key)) {
            lineValue = value;
            return *this;
        }
    }
    return Add(section, key, value);
}

ConfigText& ConfigText::Add(std::string_view section, std::string_view key, std::string_view value)
{
    Find(section).lines.emplace_back(std::string(key), std::string(value));
    return *this;
}

ConfigText& ConfigText::Line(std::string_view section, std::string_view line)
{
    Find(section).lines.emplace_back(std::string(), std::string(line));
    return *this;
}

const std::string* ConfigText::Value(std::string_view section, std::string_view key) const
{
    // Reads without Find, so asking about an absent section leaves the text unchanged.
    for (const Section& found : sections) {
        if (!SameName(found.name, section)) {
            continue;
        }
        for (const auto& [lineKey, lineValue] : found.lines) {
            if (!lineKey.empty() && SameName(lineKey, key)) {
                return &lineValue;
            }
        }
    }
    return nullptr;
}

std::string ConfigText::Get(std::string_view section, std::string_view key) const
{
    const std::string* value = Value(section, key);
    return value ? *value : std::string();
}

bool ConfigText::Has(std::string_view section, std::string_view key) const
{
    return Value(section, key) != nullptr;
}

ConfigText& ConfigText::Merge(std::string_view text)
{
    cStringList lines;
    lines.Load(text.data(), text.size());
    std::string section;
    for (int i = 0; i < lines.GetCount(); ++i) {
        const std::string line = lines.GetLine(i);
        if (!line.empty() && line.front() == '[') {
            // The name ends at ']' or ';' and is trimmed: "[ Main ]" gives ']' at 7, substr(1, 6)
            // is " Main ", the section "Main". With neither, the rest of the line is taken.
            section = StrTrim(line.substr(1, line.find_first_of(";]") - 1));
            continue;
        }
        // Lines before the first header and blank lines are dropped, so Text never writes them
        // back.
        if (section.empty() || line.empty()) {
            continue;
        }
        const size_t equals = line.find('=');
        // Lines without '=', comments and every line of an include section stay whole, so a file
        // name is never split at '='.
        if (equals == std::string::npos || line.front() == ';' || StrEqualNoCase(section, std::string("include"))) {
            Line(section, line);
        } else {
            // " Width = 800 " sets Width to "800", replacing the section's first Width line if
            // there is one.
            Set(section, StrTrim(line.substr(0, equals)), StrTrim(line.substr(equals + 1)));
        }
    }
    return *this;
}

std::string ConfigText::Text() const
{
    std::string text;
    for (const Section& section : sections) {
        text += "[" + section.name + "]\r\n";
        for (const auto& [key, value] : section.lines) {
            text += (key.empty() ? value : key + "=" + value) + "\r\n";
        }
    }
    return text;
}

}  // namespace gamebuilder
