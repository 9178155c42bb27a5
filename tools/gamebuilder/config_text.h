#pragma once
// The text of a configuration file: sections in the order they were first named, each with its
// lines in order. Keys and section names match ignoring ASCII case, as the engine reads them.
// Texts are Shift-JIS bytes.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gamebuilder {

class ConfigText {
public:
    // Replaces the value of the section's first line with this key, or appends "key=value".
    ConfigText& Set(std::string_view section, std::string_view key, std::string_view value);
    // Appends "key=value" even when the key is there already (path map rules, actors).
    ConfigText& Add(std::string_view section, std::string_view key, std::string_view value);
    // Appends a line as it stands: the name of an included file, or a line the engine must skip.
    ConfigText& Line(std::string_view section, std::string_view line);
    ConfigText& Include(std::string_view file) { return Line("include", file); }
    // Lays a configuration text over this one: each "key=value" of a section is Set, every other
    // line of a section (includes, comments) appended as it stands; lines before the first
    // header are dropped, as the engine drops them.
    ConfigText& Merge(std::string_view text);

    // The value of the section's first line with this key; "" when there is none.
    std::string Get(std::string_view section, std::string_view key) const;
    bool Has(std::string_view section, std::string_view key) const;

    // "[section]" headers and their lines, every line ended by CR LF.
    std::string Text() const;

private:
    struct Section {
        std::string name;
        // key and value; a line as it stands has no key and the line as its value.
        std::vector<std::pair<std::string, std::string>> lines;
    };
    Section& Find(std::string_view name);
    const std::string* Value(std::string_view section, std::string_view key) const;

    std::vector<Section> sections;
};

}  // namespace gamebuilder
