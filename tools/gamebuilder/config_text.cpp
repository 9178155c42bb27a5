#include "tools/gamebuilder/config_text.h"

#include "foundation/str_util.h"

namespace gamebuilder {

namespace {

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
    return sections.emplace_back(Section{std::string(name), {}});
}

ConfigText& ConfigText::Set(std::string_view section, std::string_view key, std::string_view value)
{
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
