#include "foundation/config.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// The bytes are configuration text; every pair is stored and read back as a number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::map<std::string, cConfigData> sections;
    ParseConfigText(
        data, size,
        [&](const std::string& section, const std::string& key, const std::string& value) {
            sections[section].Add(key.c_str(), value.c_str());
            sections[section].GetInt(key.c_str(), 0);
        },
        [](const std::string&) {});
    return 0;
}
