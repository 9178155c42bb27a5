#include "platform/text/codepage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Any UTF-8 text must come back byte for byte through CP932, and any CP932 text that converts
// must give UTF-8 that converts again. Any name, UTF-8 or not, must come back byte for byte, and
// a CP932 name that converts must give a name whose CP932 form converts to it again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string converted;
    std::string back;
    if (platform::Utf8ToCp932(text, converted) &&
        (!platform::Cp932ToUtf8(converted, back) || back != text)) {
        __builtin_trap();
    }
    if (platform::Cp932ToUtf8(text, converted) && !platform::Utf8ToCp932(converted, back)) {
        __builtin_trap();
    }
    platform::NameToCp932(text, converted);
    if (!platform::Cp932ToName(converted, back) || back != text) {
        __builtin_trap();
    }
    std::string again;
    if (platform::Cp932ToName(text, converted)) {
        platform::NameToCp932(converted, back);
        if (!platform::Cp932ToName(back, again) || again != converted) {
            __builtin_trap();
        }
    }
    return 0;
}
