// vvstamp FILE                 prints the texts of FILE's version block, one "Name=Value" a line
// vvstamp FILE Name=Value...   replaces those texts (adding missing ones) in place
//
// Arguments and output are UTF-8; the block holds Shift-JIS. The block keeps its size, so a
// stamp whose texts do not fit is refused and the file stays as it was.
#include "platform/files/version_block.h"
#include "platform/text/codepage.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int Print(const std::string& path)
{
    std::vector<uint8_t> block;
    platform::VersionInfo info;
    if (!platform::ReadVersionBlock(path, block) || !platform::ParseVersionBlock(block.data(), block.size(), info)) {
        std::fprintf(stderr, "vvstamp: %s holds no version block\n", path.c_str());
        return 1;
    }
    std::printf("Translation=%04x%04x\n", info.language, info.codePage);
    for (const auto& [name, value] : info.strings) {
        std::string utf8;
        if (!platform::Cp932ToUtf8(value, utf8)) {
            utf8 = "(not convertible)";
        }
        std::printf("%s=%s\n", name.c_str(), utf8.c_str());
    }
    return 0;
}

int Stamp(const std::string& path, int count, char** assignments)
{
    // Held here so the fields' views stay valid.
    std::vector<std::string> names;
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i) {
        std::string assignment = assignments[i];
        size_t equals = assignment.find('=');
        std::string value;
        if (equals == std::string::npos || equals == 0 ||
            !platform::Utf8ToCp932(assignment.substr(equals + 1), value)) {
            std::fprintf(stderr, "vvstamp: '%s' is not Name=Value in UTF-8\n", assignment.c_str());
            return 2;
        }
        names.push_back(assignment.substr(0, equals));
        values.push_back(value);
    }
    std::vector<platform::VersionField> changes;
    for (size_t i = 0; i < names.size(); ++i) {
        changes.push_back({names[i], values[i]});
    }
    std::string error;
    if (!platform::StampVersionFile(path, changes, error)) {
        std::fprintf(stderr, "vvstamp: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vvstamp FILE [Name=Value...]\n");
        return 2;
    }
    return argc == 2 ? Print(argv[1]) : Stamp(argv[1], argc - 2, argv + 2);
}
