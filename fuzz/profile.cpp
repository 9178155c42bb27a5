#include "platform/files/profile.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Arbitrary bytes as a settings file: read a few entries, then rewrite one of them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    platform::ProfileString(text, "Option", "Font", "");
    platform::ProfileInt(text, "\x83\x5D", "Volume", 50);
    platform::SetProfileValue(text, "Option", "Volume", "80");
    return 0;
}
