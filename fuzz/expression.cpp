#include "foundation/expression.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    // Names starting with "v" are known and worth their length, so lookups succeed and fail.
    auto lookup = [](const char* name, int& value) {
        value = static_cast<int>(std::string(name).size());
        return name[0] == 'v';
    };
    int out = 0;
    EvalExpression(out, text.c_str(), lookup);
    return 0;
}
